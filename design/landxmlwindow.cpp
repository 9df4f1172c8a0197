#include "design/landxmlwindow.h"
#include "widgets/busyguard.h"
#include "widgets/cancelkey.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"

#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/designdata/landxml.h"
#include "core/base/messages.h"
#include "core/files/texttable.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Empty rows left below imported rows, so the user can extend the table.
constexpr int kSpareRows = 3;
} // namespace

TFormlandxml::TFormlandxml(DialogService &dialogs, survey::TextTable &elements, survey::TextTable &profile,
                           SourceNamed sourceNamed, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_elements(elements), m_profile(profile),
      m_sourceNamed(std::move(sourceNamed))
{
    setObjectName(QStringLiteral("Formlandxml"));
    setWindowTitle(QStringLiteral("LandXML导入/导出"));
    form::CentreWhenFirstShown(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(form::FormFont());
    setFixedSize(420, 330);

    Button1 = new QPushButton(QStringLiteral("打开LandXML文件(&O)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    form::Place(Button1, 8, 8, 130, 25);
    Label1 = form::Label(this, QStringLiteral("Label1"), QStringLiteral("未打开文件"), 150, 13);
    Label1->resize(260, Label1->height());
    form::SetTextColour(Label1, form::Maroon);

    Label2 = form::Label(this, QStringLiteral("Label2"), QStringLiteral("线路(&L)"), 8, 42);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    form::Place(ListBox1, 8, 58, 404, 90);
    Label2->setBuddy(ListBox1);
    // A list view takes no name from its buddy label; screen readers need one.
    ListBox1->setAccessibleName(QStringLiteral("线路"));

    Button2 = new QPushButton(QStringLiteral("导入到平曲线表和竖曲线表(&I)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    form::Place(Button2, 8, 156, 200, 25);
    Button3 = new QPushButton(QStringLiteral("导出LandXML文件(&E)"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    form::Place(Button3, 282, 156, 130, 25);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    form::Place(Memo1, 8, 190, 404, 132);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setAccessibleName(QStringLiteral("读取进度（Esc 停止）"));
    form::Place(Gauge1, 150, 30, 262, 10);
    Gauge1->setTextVisible(false);
    Gauge1->hide();

    connect(Button1, &QPushButton::clicked, this, &TFormlandxml::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormlandxml::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormlandxml::Button3Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TFormlandxml::Button2Click);
}

void TFormlandxml::Button1Click()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("LandXML|*.xml");
    options.defaultSuffix = QStringLiteral("xml");
    options.mustExist = true;
    const QString file = m_dialogs.openFileName(this, options);
    if (file.isEmpty())
        return;
    BusyGuard busy(m_reading, Button1);
    if (!busy)
        return;
    // The file is read as it streams in; Esc stops the reading, and the
    // previous file stays the one to import from.
    const CancelKey cancel;
    survey::LandXmlReadHooks hooks;
    hooks.progress = [this, &cancel](qint64 done, qint64 total) {
        if (total > 0) {
            Gauge1->setRange(0, 1000);
            Gauge1->setValue(static_cast<int>(done * 1000 / total));
        } else {
            Gauge1->setRange(0, 0);
        }
        Gauge1->show();
        QCoreApplication::processEvents();
        cancel.throwIfPressed();
    };
    struct HideGauge {
        QProgressBar *gauge;
        ~HideGauge() { gauge->hide(); }
    } hideGauge{Gauge1};
    try {
        survey::LandXmlDocument document = survey::OpenLandXmlFile(file, hooks);
        const auto list = survey::ListLandXmlAlignments(document);
        m_document = std::move(document);
        m_fileName = QFileInfo(file).fileName();
        ListBox1->clear();
        QHash<QString, int> uses;
        for (const auto &a : list)
            ++uses[a.name];
        for (const auto &a : list) {
            // Alignments of one name are told apart by their line in the file.
            const QString where = uses.value(a.name) > 1 ? QStringLiteral("第%1行，").arg(a.line) : QString();
            new QListWidgetItem(QStringLiteral("%1（%2%3个线元%4）")
                                    .arg(a.name, where)
                                    .arg(a.elements)
                                    .arg(a.hasProfile ? QStringLiteral("，有纵断面") : QString()),
                                ListBox1);
        }
        if (ListBox1->count() > 0)
            ListBox1->setCurrentRow(0);
        Label1->setText(QFileInfo(file).fileName());
        Memo1->setPlainText(list.isEmpty() ? QStringLiteral("文件中没有线路。")
                                           : QStringLiteral("文件中有 %1 条线路，选中一条后导入。").arg(list.size()));
    } catch (const survey::CalcError &e) {
        if (cancel.pressed()) {
            Memo1->setPlainText(QStringLiteral("已停止读取 %1。").arg(QFileInfo(file).fileName()));
            return;
        }
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}

void TFormlandxml::Button2Click()
{
    if (m_document.isEmpty() || !ListBox1->currentItem()) {
        m_dialogs.messageBox(this, QStringLiteral("请先打开LandXML文件并选中一条线路"), survey::NoteCaption);
        return;
    }
    try {
        const survey::LandXmlImport imp = survey::ImportLandXmlAlignment(m_document, ListBox1->currentRow());
        survey::FillTable(m_elements, survey::ElementTableHeader(), imp.elementRows, kSpareRows);
        if (!imp.profileRows.isEmpty())
            survey::FillTable(m_profile, survey::ProfileTableHeader(), imp.profileRows, kSpareRows);
        QStringList lines;
        lines << QStringLiteral("已导入线路“%1”：%2 个线元%3。")
                     .arg(imp.alignmentName)
                     .arg(imp.elementRows.size())
                     .arg(imp.profileRows.isEmpty() ? QStringLiteral("，无纵断面，竖曲线表未改动")
                                                    : QStringLiteral("，%1 个变坡点").arg(imp.profileRows.size()));
        for (const survey::LandXmlWarning &w : imp.warnings)
            lines << QStringLiteral("注意：") + survey::LandXmlWarningText(w);
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
        if (m_sourceNamed)
            m_sourceNamed(m_fileName);
        m_dialogs.messageBox(this, QStringLiteral("导入完成"), survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}

void TFormlandxml::Button3Click()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("LandXML|*.xml");
    options.defaultSuffix = QStringLiteral("xml");
    options.proposedName = QStringLiteral("平曲线");
    options.confirmOverwrite = true;
    const QString file = m_dialogs.saveFileName(this, options);
    if (file.isEmpty())
        return;
    try {
        survey::LandXmlExportOptions o;
        o.alignmentName = QFileInfo(file).completeBaseName();
        QStringList warnings;
        survey::SaveLandXmlFile(survey::ExportLandXml(m_elements, &m_profile, o, &warnings), file);
        QStringList lines{QStringLiteral("已导出到 %1。").arg(QFileInfo(file).fileName())};
        for (const QString &w : warnings)
            lines << QStringLiteral("注意：") + w;
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
        m_dialogs.messageBox(this, QStringLiteral("导出完成"), survey::NoteCaption);
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
    }
}
