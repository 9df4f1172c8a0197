#pragma once
// Every message box, question, file dialog and input dialog of the program goes
// through one DialogService, handed to each window when it is built. The Qt
// implementation shows real dialogs; tests use a scripted fake
// (tests/gui/fakedialogservice.h) and run without a screen.
#include "core/base/calcerror.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The application's title: the main window's caption and the caption of the
// plain messages. It is not the application's display name, which Qt would
// append to every other window's title bar ("提示 — Velmorav8.0").
inline const QString ApplicationTitle = QStringLiteral("Velmorav8.0");

struct FileDialogOptions {
    // "DXF图形|*.dxf|PNG图片|*.png": pairs of description and patterns (several
    // patterns apart by spaces or semicolons); a description may already end
    // with its patterns in brackets, "DXF图形 (*.dxf)".
    QString filter;
    QString defaultSuffix;   // "txt", appended when the user types a name without one
    QString proposedName;    // "平曲线参数"
    bool mustExist = false;  // open: only existing files
    bool confirmOverwrite = false; // save: ask before replacing a file
};

class DialogService {
public:
    virtual ~DialogService() = default;

    // A plain message: the application's title as caption, one OK button.
    virtual void message(const QString &text) = 0;
    // A box owned by a window, with the caption its command names ("提示", "错误"), one OK button.
    virtual void messageBox(QWidget *owner, const QString &text, const QString &caption) = 0;
    // A Yes/No question without icon; true for Yes.
    virtual bool question(QWidget *owner, const QString &text, const QString &caption) = 0;
    // The general error report: a failure no command caught, shown with its own text.
    virtual void errorReport(const QString &text) = 0;

    // The chosen file's path, or an empty text when cancelled.
    virtual QString openFileName(QWidget *owner, const FileDialogOptions &options) = 0;
    virtual QString saveFileName(QWidget *owner, const FileDialogOptions &options) = 0;

    // The typed text on OK, nothing on Cancel.
    virtual std::optional<QString> inputText(QWidget *owner, const QString &caption, const QString &prompt,
                                             const QString &initial) = 0;
};

// A filter of FileDialogOptions as the name filters of a Qt file dialog, each
// "description (patterns)" once: "DXF图形 (*.dxf)", or the patterns alone
// where the description is nothing else ("*.txt").
QStringList QtNameFilters(const QString &filter);

// Shows Qt's own dialogs. Every text is shown as plain text: a message that
// quotes "<html>" or "<LandXML>" shows those words. The file dialogs open
// first in `startFolder`, then where the user last chose a file.
class QtDialogService : public DialogService {
public:
    explicit QtDialogService(QString startFolder = QString());
    void message(const QString &text) override;
    void messageBox(QWidget *owner, const QString &text, const QString &caption) override;
    bool question(QWidget *owner, const QString &text, const QString &caption) override;
    void errorReport(const QString &text) override;
    QString openFileName(QWidget *owner, const FileDialogOptions &options) override;
    QString saveFileName(QWidget *owner, const FileDialogOptions &options) override;
    std::optional<QString> inputText(QWidget *owner, const QString &caption, const QString &prompt,
                                     const QString &initial) override;

private:
    QString fileName(QWidget *owner, const FileDialogOptions &options, bool save);

    QString m_folder;
};

// Runs a command that guards nothing itself: a failure ends it and reaches
// the general error report, and the program runs on.
template <typename Command>
void RunReported(DialogService &dialogs, Command &&command)
{
    try {
        command();
    } catch (const survey::CalcError &e) {
        dialogs.errorReport(e.message());
    }
}
