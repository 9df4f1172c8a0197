#pragma once
// The program's own drawing window, the built-in CAD program: one drawing at
// a time, shown in a DrawingCanvas, with a command line at the bottom, a
// coordinate readout and a user coordinate system set in its tool bar.
// Drawings open from and save to DXF.
//
// getPoint() is what the CAD interface's GetPoint does here: it brings the
// window to the front, shows the prompt in the command line and runs a local
// event loop until the user clicks a point (snapped), types one ("x,y" in the
// user coordinate system), or cancels (Escape, a right click, closing the
// window or the drawing).
#include "automation/drawing.h"

#include <QMainWindow>
#include <optional>

class DialogService;
class QAction;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace automation {

class DrawingCanvas;

class DrawingWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DrawingWindow(DialogService &dialogs, QWidget *parent = nullptr);
    ~DrawingWindow() override;

    // The open drawing, nullptr when none is open. Whoever changes it calls
    // drawingChanged().
    Drawing *drawing() { return m_drawing.get(); }
    QString drawingName() const { return m_name; }
    // Replaces the open drawing (a new empty one by default).
    void newDrawing();
    void setDrawing(Drawing drawing, const QString &name);
    void closeDrawing();
    // Marks the drawing modified and repaints it soon (at most every
    // RepaintInterval while a long command adds entity after entity).
    void drawingChanged();
    // Repaints soon, the same way.
    void refresh();
    void zoomExtents();

    // The user coordinate system of the open drawing; setting it updates the tool bar.
    void setUcs(const UserCoordinateSystem &ucs);

    // Asks the user for a point; its world coordinates, or nothing when the
    // pick is cancelled, no drawing is open or another pick is waiting.
    std::optional<CadPoint> getPoint(const QString &prompt);
    bool isPicking() const { return m_pick != nullptr; }
    // Ends a waiting pick as a click at a world point would (snapped as a
    // click there is), or cancels it. For keyboard entry and tests.
    void clickAt(const CadPoint &world);
    void cancelPick();

    DrawingCanvas *canvas() const { return m_canvas; }
    // The text of the command line's prompt.
    QString prompt() const;

    // File commands, each asking through the dialog service.
    bool openDxfCommand();
    bool saveDxfCommand();
    bool openDxf(const QString &path);
    bool saveDxf(const QString &path);

Q_SIGNALS:
    // A pick started waiting for the user.
    void pointRequested(const QString &prompt);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Pick;
    void finishPick(std::optional<CadPoint> point);
    void commandEntered();
    void applyUcsFields();
    void showUcsFields();
    void showCursor(double x, double y);
    void updateTitle();
    void log(const QString &line);
    bool mayDiscard();

    DialogService &m_dialogs;
    std::unique_ptr<Drawing> m_drawing;
    QString m_name;
    QString m_filePath;
    bool m_modified = false;
    int m_created = 0;
    Pick *m_pick = nullptr;

    DrawingCanvas *m_canvas;
    QPlainTextEdit *m_history;
    QLabel *m_promptLabel;
    QLineEdit *m_commandLine;
    QLabel *m_coordinates;
    QLineEdit *m_ucsX;
    QLineEdit *m_ucsY;
    QLineEdit *m_ucsRotation;
    QAction *m_saveAction;
    QAction *m_closeDrawingAction;
    QTimer *m_repaintTimer;
};

} // namespace automation
