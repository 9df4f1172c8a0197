// The Qt dialog service: the filters its file dialogs offer, the folder they
// open in, and message texts shown as they are written.
#include "widgets/dialogservice.h"
#include "widgets/workfolder.h"

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `inside` on the modal dialog the next call opens, then closes it.
void OnNextModal(std::function<void(QDialog &dialog)> inside)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [inside = std::move(inside)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inside(*dialog);
        dialog->reject();
    });
}

// What assistive technology reads of the label showing `text` (rich text read
// as plain, as it is drawn), or nothing when no label shows it.
QString ShownText(const QDialog &dialog, const QString &text)
{
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->text() == text)
            return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    return {};
}

} // namespace

TEST(QtNameFilters, EachDescriptionNamesItsPatternsOnce)
{
    const struct {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"DXF图形 (*.dxf)|*.dxf|PNG图片 (*.png)|*.png|PDF图纸 (*.pdf)|*.pdf",
         {"DXF图形 (*.dxf)", "PNG图片 (*.png)", "PDF图纸 (*.pdf)"}},
        {"LandXML|*.xml", {"LandXML (*.xml)"}},
        {"*.txt|*.txt", {"*.txt"}},
        {"工作簿|*.xlsx *.csv|Excel工作簿|*.xlsx", {"工作簿 (*.xlsx *.csv)", "Excel工作簿 (*.xlsx)"}},
        // Semicolons apart patterns as in a Windows filter; Qt wants spaces.
        {"点文件 (*.csv *.txt)|*.csv;*.txt|所有文件|*.*", {"点文件 (*.csv *.txt)", "所有文件 (*.*)"}},
        // Brackets that are no patterns stay in the description.
        {"CSV文件(逗号分隔)|*.csv", {"CSV文件(逗号分隔) (*.csv)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST(QtDialogService, SaveDialogOffersEachFilterOnce)
{
    QtDialogService dialogs;
    QStringList offered;
    OnNextModal([&](QDialog &dialog) { offered = qobject_cast<QFileDialog *>(&dialog)->nameFilters(); });
    FileDialogOptions options;
    options.filter = QStringLiteral("DXF图形 (*.dxf)|*.dxf|PDF图纸 (*.pdf)|*.pdf");
    EXPECT_TRUE(dialogs.saveFileName(nullptr, options).isEmpty()); // cancelled
    EXPECT_EQ(offered, QStringList({QStringLiteral("DXF图形 (*.dxf)"), QStringLiteral("PDF图纸 (*.pdf)")}));
}

TEST(QtDialogService, MessagesQuotingTagsShowTheTags)
{
    const QString text = QStringLiteral("第2行: 根元素是 <html>，不是 <LandXML>");
    QtDialogService dialogs;
    const std::function<void()> shows[] = {
        [&] { dialogs.message(text); },
        [&] { dialogs.messageBox(nullptr, text, QStringLiteral("错误")); },
        [&] { dialogs.question(nullptr, text, QStringLiteral("提示")); },
        [&] { dialogs.errorReport(text); },
        [&] { dialogs.inputText(nullptr, QStringLiteral("提示"), text, QString()); },
    };
    int i = 0;
    for (const std::function<void()> &show : shows) {
        QString shown;
        OnNextModal([&](QDialog &dialog) { shown = ShownText(dialog, text); });
        show();
        EXPECT_EQ(shown, text) << "dialog " << i;
        ++i;
    }
}

TEST(QtDialogService, FileDialogsOpenInTheStartFolderThenInTheLastChosenOne)
{
    QTemporaryDir start, other;
    QtDialogService dialogs(start.path());
    QString shownFolder;
    OnNextModal([&](QDialog &dialog) { shownFolder = qobject_cast<QFileDialog *>(&dialog)->directory().absolutePath(); });
    EXPECT_TRUE(dialogs.openFileName(nullptr, FileDialogOptions{}).isEmpty()); // cancelled
    EXPECT_EQ(shownFolder, QDir(start.path()).absolutePath());

    // A cancelled dialog leaves the folder; a chosen file moves it.
    const QString chosen = QDir(other.path()).filePath(QStringLiteral("平曲线参数.txt"));
    QTimer::singleShot(0, QCoreApplication::instance(), [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(chosen);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept is protected
    });
    EXPECT_EQ(QFileInfo(dialogs.saveFileName(nullptr, FileDialogOptions{})).absoluteFilePath(),
              QFileInfo(chosen).absoluteFilePath());
    OnNextModal([&](QDialog &dialog) { shownFolder = qobject_cast<QFileDialog *>(&dialog)->directory().absolutePath(); });
    dialogs.openFileName(nullptr, FileDialogOptions{});
    EXPECT_EQ(shownFolder, QDir(other.path()).absolutePath());
}

TEST(WorkFolder, TheProgramFolderWhenAFileCanBeMadeThereElseTheDocuments)
{
    QTemporaryDir program, documents;
    const QString missing = QDir(program.path()).filePath(QStringLiteral("没有这个文件夹"));
    const QString aFile = QDir(program.path()).filePath(QStringLiteral("表.txt"));
    QFile(aFile).open(QIODevice::WriteOnly);

    EXPECT_TRUE(IsWritableFolder(program.path()));
    EXPECT_FALSE(IsWritableFolder(missing));
    EXPECT_FALSE(IsWritableFolder(aFile));
    EXPECT_FALSE(IsWritableFolder(QString()));
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), QStringList({QStringLiteral("表.txt")}));

    EXPECT_EQ(ChooseWorkFolder(program.path(), documents.path()), program.path());
    EXPECT_EQ(ChooseWorkFolder(missing, documents.path()), documents.path());
    EXPECT_EQ(ChooseWorkFolder(missing, missing), QDir::homePath());
}
