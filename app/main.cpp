// surveycalc: road and tunnel setting-out. Start-up creates every window once,
// the main window first, and runs until the main window closes.
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/workfolder.h"
#include "app/mainwindow.h"
#include "app/windowregistry.h"
#include "office/builtinoffice.h"
#include "office/drawingwindow.h"
#include "office/workbookwindow.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QProxyStyle>
#include <QTranslator>

namespace {

// The platform style, with Alt moving the keyboard into the menu bar on every
// platform, so each menu command is reachable without a mouse.
class KeyboardMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The program's own workbook and drawing windows, reachable from the main
// menu as well as through the commands that fill them; centred on their first
// showing like every other window.
void AddOfficeWindowsMenu(automation::BuiltInOffice &office)
{
    QMenu *menu = Form1->menuBar()->addMenu(QStringLiteral("窗口"));
    menu->setObjectName(QStringLiteral("OfficeWindows"));
    const QList<QPair<QString, QWidget *>> windows{
        {QStringLiteral("工作簿"), &office.workbookWindow()},
        {QStringLiteral("绘图"), &office.drawingWindow()}};
    for (const auto &[text, window] : windows) {
        form::CentreWhenFirstShown(window);
        QObject::connect(menu->addAction(text), &QAction::triggered, window, [window] {
            window->show();
            window->raise();
            window->activateWindow();
        });
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(new KeyboardMenuStyle);
    // The forms' font for the whole program. The framed group boxes carry a
    // style sheet, and a widget under a style sheet takes the application's
    // font instead of its window's: without this the result boxes inside
    // them would use the platform's wider default and cut coordinates off.
    QApplication::setFont(form::FormFont());
    QApplication::setApplicationName(QStringLiteral("surveycalc"));
    // No application display name: Qt would append it to every title bar, and
    // the captions are exactly the windows' own (plain messages carry
    // ApplicationTitle through the dialog service).

    // Qt's own dialog buttons in Chinese ("确定", "是", "否").
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // Numbers keep the point as decimal separator whatever the regional
    // settings: the built-in tables and every parameter file are written with it.
    QtDialogService dialogs(WorkFolder());
    // The program's own workbook and drawing windows stand in for the
    // spreadsheet and CAD programs; they outlive every window that uses them.
    const auto office = automation::CreateOfficeBackends(dialogs);
    CreateWindows(dialogs, office->spreadsheet(), office->cad());
    AddOfficeWindowsMenu(*office);
    office->setAnnouncer([](const QString &line) { Form1->statusBar()->showMessage(line); });
    Form1->adjustSize();
    form::CentreOnScreen(Form1);
    Form1->show();
    const int result = QApplication::exec();
    DestroyWindows();
    return result;
}
