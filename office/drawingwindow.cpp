/*
 * Owns the open Drawing and lets a command wait for a point while the window stays usable.
 * getPoint() keeps a Pick record on its stack, publishes it through m_pick and runs a nested event
 * loop; a canvas click, a typed coordinate or a cancellation ends that loop through finishPick().
 * Picks travel in world coordinates, while the user types and reads them in the drawing's user
 * system. Changes mark the drawing as modified and share one repaint timer. Questions about
 * unsaved changes belong to the menu commands; the methods beneath them act without asking.
 */
#include "office/drawingwindow.h"

#include "widgets/dialogservice.h"
#include "automation/dxffile.h"
#include "office/drawingcanvas.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace automation {

namespace {

// While a command adds entity after entity, the drawing is repainted at most
// this often, so a long run is not spent repainting, ms.
constexpr int RepaintInterval = 40;
// Lines of command history shown above the command line.
constexpr int HistoryLines = 3;
const QString IdlePrompt = QStringLiteral("命令:");

// Three decimals with a point in every locale, since QString::number does not follow the system's
// settings.
QString Number(double value)
{
    return QString::number(value, 'f', 3);
}

QLineEdit *UcsField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFixedWidth(90);
    return field;
}

} // namespace

// The state of one waiting getPoint() call. An empty result with done set means cancelled; done
// also guards against a second answer before the loop has returned.
struct DrawingWindow::Pick {
    QEventLoop loop;
    std::optional<CadPoint> result;
    bool done = false;
};

DrawingWindow::DrawingWindow(DialogService &dialogs, QWidget *parent) : QMainWindow(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("DrawingWindow"));
    resize(960, 680);

    m_canvas = new DrawingCanvas(this);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_history = new QPlainTextEdit(this);
    m_history->setObjectName(QStringLiteral("history"));
    m_history->setReadOnly(true);
    // Keeps clicks on the history from taking the keyboard away from the canvas or the command
    // line.
    m_history->setFocusPolicy(Qt::NoFocus);
    // Older lines drop out beyond this number, so a long session does not grow the history without
    // end.
    m_history->setMaximumBlockCount(200);
    m_history->setFixedHeight(m_history->fontMetrics().lineSpacing() * HistoryLines + 10);
    m_promptLabel = new QLabel(IdlePrompt, this);
    m_promptLabel->setObjectName(QStringLiteral("prompt"));
    m_commandLine = new QLineEdit(this);
    m_commandLine->setObjectName(QStringLiteral("commandLine"));
    m_commandLine->setPlaceholderText(QStringLiteral("拾取点时可输入坐标 x,y（用户坐标系）"));
    m_promptLabel->setBuddy(m_commandLine);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(m_history);
    auto *commandRow = new QHBoxLayout;
    commandRow->setContentsMargins(6, 3, 6, 3);
    commandRow->addWidget(m_promptLabel);
    commandRow->addWidget(m_commandLine, 1);
    layout->addLayout(commandRow);
    setCentralWidget(central);

    m_coordinates = new QLabel(this);
    m_coordinates->setObjectName(QStringLiteral("coordinates"));
    m_coordinates->setMinimumWidth(300);
    statusBar()->addPermanentWidget(m_coordinates);

    // Commands.
    auto *newAction = new QAction(QStringLiteral("新建图形(&N)"), this);
    newAction->setShortcut(QKeySequence::New);
    // newDrawing() replaces the drawing without asking, so the question has to come first.
    connect(newAction, &QAction::triggered, this, [this] {
        if (mayDiscard())
            newDrawing();
    });
    auto *openAction = new QAction(QStringLiteral("打开DXF(&O)..."), this);
    openAction->setShortcut(QKeySequence::Open);
    connect(openAction, &QAction::triggered, this, &DrawingWindow::openDxfCommand);
    m_saveAction = new QAction(QStringLiteral("另存为DXF(&S)..."), this);
    m_saveAction->setShortcut(QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, &DrawingWindow::saveDxfCommand);
    m_closeDrawingAction = new QAction(QStringLiteral("关闭图形(&C)"), this);
    connect(m_closeDrawingAction, &QAction::triggered, this, [this] {
        if (mayDiscard())
            closeDrawing();
    });
    auto *closeWindowAction = new QAction(QStringLiteral("关闭窗口(&X)"), this);
    connect(closeWindowAction, &QAction::triggered, this, &QWidget::close);
    auto *extentsAction = new QAction(QStringLiteral("全部缩放(&E)"), this);
    extentsAction->setShortcut(Qt::Key_Home);
    connect(extentsAction, &QAction::triggered, this, &DrawingWindow::zoomExtents);
    auto *zoomInAction = new QAction(QStringLiteral("放大(&I)"), this);
    zoomInAction->setShortcut(QKeySequence::ZoomIn);
    connect(zoomInAction, &QAction::triggered, this, [this] { m_canvas->zoomBy(2); });
    auto *zoomOutAction = new QAction(QStringLiteral("缩小(&U)"), this);
    zoomOutAction->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOutAction, &QAction::triggered, this, [this] { m_canvas->zoomBy(0.5); });
    auto *cancelAction = new QAction(QStringLiteral("取消拾取"), this);
    cancelAction->setShortcut(Qt::Key_Escape);
    connect(cancelAction, &QAction::triggered, this, &DrawingWindow::cancelPick);
    // The action is in no menu or tool bar; its shortcut works only once it is added to a widget.
    addAction(cancelAction);

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    fileMenu->addActions({newAction, openAction, m_saveAction, m_closeDrawingAction});
    fileMenu->addSeparator();
    fileMenu->addAction(closeWindowAction);
    QMenu *viewMenu = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    viewMenu->addActions({extentsAction, zoomInAction, zoomOutAction});

    QToolBar *tools = addToolBar(QStringLiteral("图形"));
    tools->setObjectName(QStringLiteral("drawingTools"));
    tools->setMovable(false);
    tools->addActions({newAction, openAction, m_saveAction});
    tools->addSeparator();
    tools->addAction(extentsAction);

    // The user coordinate system, on a tool bar row of its own.
    addToolBarBreak();
    QToolBar *ucsBar = addToolBar(QStringLiteral("用户坐标系"));
    ucsBar->setObjectName(QStringLiteral("ucsTools"));
    ucsBar->setMovable(false);
    m_ucsX = UcsField(QStringLiteral("ucsOriginX"), ucsBar);
    m_ucsY = UcsField(QStringLiteral("ucsOriginY"), ucsBar);
    m_ucsRotation = UcsField(QStringLiteral("ucsRotation"), ucsBar);
    m_ucsRotation->setFixedWidth(60);
    auto addField = [&](const QString &caption, QLineEdit *field) {
        auto *label = new QLabel(caption, ucsBar);
        label->setBuddy(field);
        label->setContentsMargins(8, 0, 3, 0);
        ucsBar->addWidget(label);
        ucsBar->addWidget(field);
    };
    ucsBar->addWidget(new QLabel(QStringLiteral(" 用户坐标系 "), ucsBar));
    addField(QStringLiteral("原点&X:"), m_ucsX);
    addField(QStringLiteral("原点&Y:"), m_ucsY);
    addField(QStringLiteral("旋转角(度)&R:"), m_ucsRotation);
    auto *apply = new QPushButton(QStringLiteral("设置(&A)"), ucsBar);
    apply->setObjectName(QStringLiteral("ucsApply"));
    auto *world = new QPushButton(QStringLiteral("世界坐标系(&W)"), ucsBar);
    world->setObjectName(QStringLiteral("ucsWorld"));
    ucsBar->addWidget(apply);
    ucsBar->addWidget(world);
    connect(apply, &QPushButton::clicked, this, &DrawingWindow::applyUcsFields);
    for (QLineEdit *field : {m_ucsX, m_ucsY, m_ucsRotation})
        connect(field, &QLineEdit::returnPressed, this, &DrawingWindow::applyUcsFields);
    connect(world, &QPushButton::clicked, this, [this] { setUcs(UserCoordinateSystem()); });

    m_repaintTimer = new QTimer(this);
    m_repaintTimer->setSingleShot(true);
    m_repaintTimer->setInterval(RepaintInterval);
    // update() has several overloads; this selects the one without arguments, which repaints the
    // whole canvas.
    connect(m_repaintTimer, &QTimer::timeout, m_canvas, qOverload<>(&QWidget::update));

    // The canvas reports every left click, so those made while no command waits are dropped here.
    connect(m_canvas, &DrawingCanvas::clicked, this, [this](const CadPoint &p) {
        if (m_pick)
            finishPick(p);
    });
    connect(m_canvas, &DrawingCanvas::cancelled, this, &DrawingWindow::cancelPick);
    connect(m_canvas, &DrawingCanvas::pointerMoved, this, [this](const QPointF &at) { showCursor(at.x(), at.y()); });
    connect(m_commandLine, &QLineEdit::returnPressed, this, &DrawingWindow::commandEntered);

    // Comes last because it fills the fields, enables the actions and hands the drawing to the
    // canvas, all of which must exist by now.
    newDrawing();
}

DrawingWindow::~DrawingWindow()
{
    // A getPoint() call may still be in its nested loop further up the stack. Ending the loop lets
    // that call return, and it then finds through its QPointer that the window is gone.
    cancelPick();
}

void DrawingWindow::newDrawing()
{
    setDrawing(Drawing(), QStringLiteral("Drawing%1").arg(++m_created));
}

void DrawingWindow::setDrawing(Drawing drawing, const QString &name)
{
    // Frees the previous drawing, leaving the canvas with a stale pointer until the next line;
    // nothing between the two may repaint.
    m_drawing = std::make_unique<Drawing>(std::move(drawing));
    m_canvas->setDrawing(m_drawing.get());
    m_name = name;
    // A fresh drawing belongs to no file. openDxf() therefore sets its path only after calling
    // this method.
    m_filePath.clear();
    m_modified = false;
    showUcsFields();
    updateTitle();
}

void DrawingWindow::closeDrawing()
{
    // The waiting command ends as cancelled; its getPoint() resumes only after this method has
    // returned and tests m_drawing before using it.
    cancelPick();
    // The canvas must let go of the drawing before it is destroyed on the next line.
    m_canvas->setDrawing(nullptr);
    m_drawing.reset();
    m_name.clear();
    m_filePath.clear();
    m_modified = false;
    showUcsFields();
    updateTitle();
}

void DrawingWindow::drawingChanged()
{
    // The title changes only with the first modification, so adding thousands of entities does not
    // set it each time.
    if (!m_modified) {
        m_modified = true;
        updateTitle();
    }
    refresh();
}

void DrawingWindow::refresh()
{
    // A running timer is left alone. Changes arriving every 10 ms thus still lead to a repaint
    // after 40 ms, whereas restarting the timer would put the repaint off until they stopped.
    if (!m_repaintTimer->isActive())
        m_repaintTimer->start();
}

void DrawingWindow::zoomExtents()
{
    m_canvas->zoomExtents();
}

void DrawingWindow::setUcs(const UserCoordinateSystem &ucs)
{
    if (!m_drawing)
        return;
    m_drawing->ucs = ucs;
    showUcsFields();
    // The user system is part of the drawing, so changing it counts as a modification.
    drawingChanged();
}

std::optional<CadPoint> DrawingWindow::getPoint(const QString &prompt)
{
    // There is one m_pick, so only one pick can wait at a time. Both refusals look like a
    // cancellation to the caller, who has to check beforehand to tell them apart.
    if (!m_drawing || m_pick)
        return std::nullopt;
    show();
    raise();
    activateWindow();
    m_canvas->setFocus(Qt::OtherFocusReason);

    Pick pick;
    // Published before the signal below, so that a slot connected to it can already answer with
    // clickAt() or cancelPick().
    m_pick = &pick;
    m_promptLabel->setText(prompt);
    log(prompt);
    m_canvas->setPicking(true);
    Q_EMIT pointRequested(prompt);
    const QPointer<DrawingWindow> alive(this);
    // A slot may have answered during the signal. quit() has no effect on a loop that is not yet
    // running, so entering it now would wait for an answer already given.
    if (!pick.done)
        pick.loop.exec();
    // The window can be destroyed while the loop runs; from then on no member may be touched, and
    // the Pick on this stack frame is all that remains valid.
    if (!alive) // the program is ending
        return std::nullopt;
    // Cleared before returning, because the record it points to ends with this call.
    m_pick = nullptr;
    m_canvas->setPicking(false);
    m_promptLabel->setText(IdlePrompt);

    if (pick.result && m_drawing) {
        // The history shows user coordinates, matching what can be typed; the caller receives the
        // world point.
        const CadPoint user = m_drawing->ucs.toUser(*pick.result);
        log(QStringLiteral("    %1,%2").arg(Number(user.x), Number(user.y)));
    } else {
        log(QStringLiteral("    *取消*"));
    }
    return pick.result;
}

void DrawingWindow::clickAt(const CadPoint &world)
{
    // Goes by way of the screen position so that the point snaps just as a mouse click there
    // would, with a reach that depends on the present zoom.
    if (m_pick)
        finishPick(m_canvas->pickAt(m_canvas->toScreen(world.x, world.y)));
}

void DrawingWindow::cancelPick()
{
    // Does nothing when no pick waits, so callers need not test for one.
    finishPick(std::nullopt);
}

void DrawingWindow::finishPick(std::optional<CadPoint> point)
{
    // The first answer wins. A pick can be finished but still published until the nested loop
    // returns, and a later click or cancellation must not overwrite its result.
    if (!m_pick || m_pick->done)
        return;
    m_pick->done = true;
    m_pick->result = point;
    m_pick->loop.quit();
}

QString DrawingWindow::prompt() const
{
    return m_promptLabel->text();
}

void DrawingWindow::commandEntered()
{
    const QString text = m_commandLine->text().trimmed();
    // Cleared before the text is judged, so an invalid entry has to be typed anew.
    m_commandLine->clear();
    if (text.isEmpty())
        return;
    if (!m_pick || !m_drawing) {
        log(IdlePrompt + u' ' + text);
        log(QStringLiteral("    没有等待输入的命令"));
        return;
    }
    // "x,y" or "x,y,z" in the user coordinate system; with a comma as the
    // decimal separator the coordinates are parted by semicolons.
    const QChar parting = survey::DecimalSeparator() == u',' ? u';' : u',';
    const QStringList parts = text.split(parting);
    double values[3] = {0, 0, 0};
    // A third part is optional, and z stays 0 without it.
    bool ok = parts.size() == 2 || parts.size() == 3;
    for (int i = 0; ok && i < parts.size(); ++i)
        ok = survey::TryParseNumber(parts[i].trimmed(), values[i]);
    if (!ok) {
        log(QStringLiteral("    点无效，请输入 x%1y").arg(parting));
        return;
    }
    // A typed point is exact: it is converted to world coordinates but not snapped.
    finishPick(m_drawing->ucs.toWorld({values[0], values[1], values[2]}));
}

void DrawingWindow::applyUcsFields()
{
    if (!m_drawing)
        return;
    // Read into a separate value, so one invalid field leaves the drawing's present system wholly
    // unchanged.
    UserCoordinateSystem ucs;
    if (!survey::TryParseNumber(m_ucsX->text().trimmed(), ucs.originX)
        || !survey::TryParseNumber(m_ucsY->text().trimmed(), ucs.originY)
        || !survey::TryParseNumber(m_ucsRotation->text().trimmed(), ucs.rotation)) {
        m_dialogs.messageBox(this, QStringLiteral("用户坐标系的原点和旋转角须为数字"), survey::ErrorCaption);
        return;
    }
    setUcs(ucs);
}

void DrawingWindow::showUcsFields()
{
    // Also the place where the save and close actions follow whether a drawing is open, so it must
    // run after every replacement or closing.
    const bool open = m_drawing != nullptr;
    for (QLineEdit *field : {m_ucsX, m_ucsY, m_ucsRotation})
        field->setEnabled(open);
    m_saveAction->setEnabled(open);
    m_closeDrawingAction->setEnabled(open);
    // Without a drawing the disabled fields show the values of a default system.
    const UserCoordinateSystem ucs = open ? m_drawing->ucs : UserCoordinateSystem();
    m_ucsX->setText(survey::FormatGeneral(ucs.originX));
    m_ucsY->setText(survey::FormatGeneral(ucs.originY));
    m_ucsRotation->setText(survey::FormatGeneral(ucs.rotation));
}

void DrawingWindow::showCursor(double x, double y)
{
    if (!m_drawing) {
        m_coordinates->clear();
        return;
    }
    // x and y arrive as world coordinates from the canvas and are shown in the user system, with a
    // note when that differs from the world system.
    const CadPoint user = m_drawing->ucs.toUser({x, y, 0});
    m_coordinates->setText(QStringLiteral("X=%1  Y=%2%3")
                               .arg(Number(user.x), Number(user.y),
                                    m_drawing->ucs.isWorld() ? QString() : QStringLiteral("  (用户坐标系)")));
}

void DrawingWindow::updateTitle()
{
    const QString name = m_drawing ? m_name + (m_modified ? QStringLiteral("*") : QString())
                                   : survey::NoDrawingText;
    setWindowTitle(QStringLiteral("绘图 - %1").arg(name));
}

void DrawingWindow::log(const QString &line)
{
    m_history->appendPlainText(line);
}

bool DrawingWindow::mayDiscard()
{
    // An unmodified drawing, or none, can go without a question.
    if (!m_drawing || !m_modified)
        return true;
    return m_dialogs.question(this, QStringLiteral("图形“%1”已修改，是否放弃修改？").arg(m_name), survey::NoteCaption);
}

bool DrawingWindow::openDxfCommand()
{
    if (!mayDiscard())
        return false;
    FileDialogOptions options;
    options.filter = QStringLiteral("DXF图形|*.dxf");
    options.defaultSuffix = QStringLiteral("dxf");
    options.mustExist = true;
    const QString path = m_dialogs.openFileName(this, options);
    // An empty path means the dialog was cancelled, which counts as not opened but brings no
    // message.
    return !path.isEmpty() && openDxf(path);
}

bool DrawingWindow::saveDxfCommand()
{
    if (!m_drawing)
        return false;
    FileDialogOptions options;
    options.filter = QStringLiteral("DXF图形|*.dxf");
    options.defaultSuffix = QStringLiteral("dxf");
    options.proposedName = m_name;
    options.confirmOverwrite = true;
    const QString path = m_dialogs.saveFileName(this, options);
    return !path.isEmpty() && saveDxf(path);
}

bool DrawingWindow::openDxf(const QString &path)
{
    try {
        // Read completely before the current drawing is touched, so a file that cannot be read
        // leaves that drawing open as it was.
        Drawing drawing = ReadDxf(path);
        // Only the last suffix is removed: "plan.v2.dxf" gives the name "plan.v2".
        setDrawing(std::move(drawing), QFileInfo(path).completeBaseName());
        m_filePath = path;
        zoomExtents();
        log(QStringLiteral("已打开 %1").arg(QFileInfo(path).fileName()));
        return true;
    } catch (const AutomationError &error) {
        m_dialogs.messageBox(this, error.message(), survey::ErrorCaption);
        return false;
    }
}

bool DrawingWindow::saveDxf(const QString &path)
{
    if (!m_drawing)
        return false;
    try {
        // Path, name and the modified mark change only after the write has returned, so a failed
        // save still counts as unsaved.
        WriteDxf(*m_drawing, path);
        m_filePath = path;
        m_name = QFileInfo(path).completeBaseName();
        m_modified = false;
        updateTitle();
        log(survey::SavedFileText(QFileInfo(path).fileName()));
        return true;
    } catch (const AutomationError &error) {
        m_dialogs.messageBox(this, error.message(), survey::ErrorCaption);
        return false;
    }
}

void DrawingWindow::closeEvent(QCloseEvent *event)
{
    // Otherwise the waiting command would stay in its nested loop behind a closed window. The
    // drawing itself is kept and no question is asked.
    cancelPick();
    QMainWindow::closeEvent(event);
}

} // namespace automation
