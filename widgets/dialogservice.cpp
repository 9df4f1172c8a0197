/*
 * Shows messages, questions, file dialogs and text prompts as modal Qt dialogs, so each call
 * returns only once the user has closed the box. Opening and saving share one path: fileName
 * passes the options and the remembered folder to Run, which converts the filter with
 * QtNameFilters, and a chosen file's folder is then remembered for the next dialog of either kind.
 */
#include "widgets/dialogservice.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>

namespace {

// The patterns of a filter pair as Qt reads them: apart by single spaces.
QString Patterns(const QString &patterns)
{
    // A run of semicolons and white space counts as one separator, so "*.dxf; *.png" and "*.dxf
    // *.png" become the same text and can be compared.
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return patterns.split(separators, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

// A description without the "(patterns)" it ends with, when they are the
// pair's own patterns; "CSV文件(逗号分隔)" keeps its brackets.
QString WithoutPatterns(const QString &description, const QString &patterns)
{
    // Splits "DXF图形 (*.dxf)" into "DXF图形" and "*.dxf"; only a bracket at the very end matches.
    static const QRegularExpression bracketed(QStringLiteral("^(.*?)\\s*\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = bracketed.match(description);
    if (m.hasMatch() && Patterns(m.captured(2)) == patterns)
        return m.captured(1).trimmed();
    return description.trimmed();
}

QString Run(QWidget *owner, const FileDialogOptions &o, QFileDialog::AcceptMode mode, const QString &folder)
{
    QFileDialog dialog(owner);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.setAcceptMode(mode);
    dialog.setNameFilters(QtNameFilters(o.filter));
    dialog.setDefaultSuffix(o.defaultSuffix);
    dialog.selectFile(o.proposedName);
    dialog.setFileMode(o.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !o.confirmOverwrite);
    // Cancelling gives an empty text, which fileName takes as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Message texts are never read as rich text.
void ShowPlain(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

QStringList QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Takes the parts two at a time. A last part without a partner is dropped, and an empty filter
    // gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = Patterns(parts[i + 1]);
        const QString description = WithoutPatterns(parts[i], patterns);
        // "*.txt|*.txt" ends up here as "*.txt" alone, while "DXF图形 (*.dxf)|*.dxf" has lost its
        // bracket above and gets it back once below.
        if (description.isEmpty() || Patterns(description) == patterns)
            filters.append(patterns);
        else
            filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters;
}

void QtDialogService::message(const QString &text)
{
    // No owner is passed in, so the active window serves as parent; it is null when no window of
    // the program is active.
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    ShowPlain(box);
}

void QtDialogService::messageBox(QWidget *owner, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    ShowPlain(box);
}

bool QtDialogService::question(QWidget *owner, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    // Closing the box with Esc counts as No.
    return box.exec() == QMessageBox::Yes;
}

void QtDialogService::errorReport(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    ShowPlain(box);
}

QtDialogService::QtDialogService(QString startFolder) : m_folder(std::move(startFolder)) {}

QString QtDialogService::fileName(QWidget *owner, const FileDialogOptions &options, bool save)
{
    const QString chosen = Run(owner, options, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen, m_folder);
    // A cancelled dialog leaves the remembered folder as it was.
    if (!chosen.isEmpty())
        m_folder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString QtDialogService::openFileName(QWidget *owner, const FileDialogOptions &options)
{
    return fileName(owner, options, false);
}

QString QtDialogService::saveFileName(QWidget *owner, const FileDialogOptions &options)
{
    return fileName(owner, options, true);
}

std::optional<QString> QtDialogService::inputText(QWidget *owner, const QString &caption, const QString &prompt,
                                                  const QString &initial)
{
    QInputDialog dialog(owner);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // The prompt's label is reached as a child of the dialog, so this has to come after
    // setLabelText.
    for (QLabel *label : dialog.findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // Keeps Cancel apart from an empty text confirmed with OK, which is returned as an empty
    // string.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
