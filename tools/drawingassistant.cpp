/*
 * Draws a polyline of separate CAD lines through points listed in a running Excel sheet, with an
 * optional text at each point. The check boxes pick the start cell, count the rows and pick the
 * remark cell; they leave their results in the spin edits and the remark fields, which the draw
 * button reads. Drawing counts the rows again before it starts. The long loops process events so
 * that Esc can stop them, which means other slots may run in between. The form also pulls the main
 * window along when it is moved.
 */
#include "tools/drawingassistant.h"
#include "widgets/cancelkey.h"
#include "widgets/busyguard.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "tools/spinedit.h"

#include "widgets/officecalls.h"
#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/files/pointlist.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using automation::Attach;
using automation::CadPoint;
using automation::CoordinateSystem;
using automation::ExcelCellValue;
using automation::Require;

namespace {

// Spin edit ranges.
constexpr int kMaxRowOrColumn = 65536;
// One line needs two points; with n = 2 the drawing loop runs once.
constexpr int kMinPoints = 2;
constexpr int kMaxTextHeight = 90000;
// The first two move notifications come from creating and placing the window.
constexpr int kFirstUserMove = 3;

const QString kSearchCaption = QStringLiteral("自动搜索坐标数");
const QString kPickCaption = QStringLiteral("鼠标拾取X位置");
const QString kRemarkCaption = QStringLiteral("拾取Excel备注并输出");
// Ends in a comma because the callers append what happens next: the count is replaced, or the
// drawing is given up.
const QString kTooMany = QStringLiteral("输入坐标数大于自动搜索坐标数，");
const QString kNoExcel = QStringLiteral("错误--未打开Excel");
const QString kDrawFailed = QStringLiteral("意外错误:请将AutoCAD设置为画图状态，请重新操作");
const QColor kLightGreen{0xcc, 0xff, 0xcc};

const QString kInstructions = QStringLiteral(
    "操作说明：\n"
    "1. 打开Excel工作簿，使其当前工作表中含有X、Y坐标数据（X在一列，Y在其右侧一列）。\n"
    "2. 在“原点X”“原点Y”下的方框中输入平移后的原点坐标，各点坐标减去原点后画出。\n"
    "3. 输入Excel中起始X坐标所在的行和列。\n"
    "4. 单击“画图”，程序打开CAD并按表中坐标在用户坐标系中依次连线。");

QLabel *BuddyLabel(QWidget *parent, const QString &name, const QString &text, int left, int top, QWidget *buddy)
{
    QLabel *l = form::Label(parent, name, text, left, top);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// The services are kept as references and must outlive the form. mainWindow may be null, in which
// case moving the form moves nothing else.
TForm8::TForm8(DialogService &dialogs, automation::Spreadsheet &excel, automation::Cad &cad, QWidget *mainWindow,
               QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_excel(excel), m_cad(cad), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("KorvidPlotwise3.4(客户坐标系绘图版)"));
    form::CentreWhenFirstShown(this);
    // CustomizeWindowHint switches off the default title bar hints, so only the title and the
    // close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFont(form::FormFont());
    setFixedSize(484, 334);

    SpinEdit1 = new SpinEdit(this, QStringLiteral("SpinEdit1"), 0);
    form::Place(SpinEdit1, 64, 10, 132, 21);
    Label1 = BuddyLabel(this, QStringLiteral("Label1"), QStringLiteral("原点X："), 12, 14, SpinEdit1);
    SpinEdit2 = new SpinEdit(this, QStringLiteral("SpinEdit2"), 0);
    form::Place(SpinEdit2, 64, 38, 132, 21);
    Label2 = BuddyLabel(this, QStringLiteral("Label2"), QStringLiteral("原点Y："), 12, 42, SpinEdit2);

    SpinEdit3 = new SpinEdit(this, QStringLiteral("SpinEdit3"), 1, kMaxRowOrColumn, 2);
    form::Place(SpinEdit3, 30, 88, 68, 21);
    SpinEdit4 = new SpinEdit(this, QStringLiteral("SpinEdit4"), 1, kMaxRowOrColumn, 1);
    form::Place(SpinEdit4, 128, 88, 68, 21);
    Label3 = BuddyLabel(this, QStringLiteral("Label3"), QStringLiteral("Excel中起始X位置：  "), 12, 70, SpinEdit3);
    Label4 = BuddyLabel(this, QStringLiteral("Label4"), QStringLiteral("行"), 12, 92, SpinEdit3);
    Label5 = BuddyLabel(this, QStringLiteral("Label5"), QStringLiteral("列"), 110, 92, SpinEdit4);

    SpinEdit5 = new SpinEdit(this, QStringLiteral("SpinEdit5"), kMinPoints, kMaxRowOrColumn, 2);
    form::Place(SpinEdit5, 116, 118, 80, 21);
    Label6 = BuddyLabel(this, QStringLiteral("Label6"), QStringLiteral("导入坐标个数：    "), 12, 122, SpinEdit5);

    CheckBox1 = new QCheckBox(kSearchCaption, this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    form::Place(CheckBox1, 12, 148, 190, 17);
    CheckBox2 = new QCheckBox(kPickCaption, this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    form::Place(CheckBox2, 12, 170, 190, 17);

    GroupBox1 = form::Group(this, QStringLiteral("GroupBox1"), QStringLiteral("备注"), 8, 194, 196, 98);
    CheckBox3 = new QCheckBox(kRemarkCaption, GroupBox1);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    form::Place(CheckBox3, 8, 20, 180, 17);
    // These two labels have no buddy: they show the remark position, and CheckBox3Click writes the
    // picked row and column into them.
    Label7 = form::Label(GroupBox1, QStringLiteral("Label7"), QStringLiteral("行"), 12, 44);
    Label8 = form::Label(GroupBox1, QStringLiteral("Label8"), QStringLiteral("列"), 96, 44);
    SpinEdit6 = new SpinEdit(GroupBox1, QStringLiteral("SpinEdit6"), 1, kMaxTextHeight, 5);
    form::Place(SpinEdit6, 64, 66, 80, 21);
    Label9 = BuddyLabel(GroupBox1, QStringLiteral("Label9"), QStringLiteral("字体宽度"), 12, 70, SpinEdit6);

    Button1 = new QPushButton(QStringLiteral("画图"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    form::Place(Button1, 8, 302, 90, 25);
    Gauge1 = form::Gauge(this, QStringLiteral("Gauge1"));
    form::Place(Gauge1, 108, 306, 366, 17);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->show();

    GroupBox2 = form::Group(this, QStringLiteral("GroupBox2"), QStringLiteral("操作说明"), 214, 8, 262, 284);
    Memo1 = new QPlainTextEdit(kInstructions, GroupBox2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    form::Place(Memo1, 8, 20, 246, 256);
    QPalette memo = Memo1->palette();
    memo.setColor(QPalette::Base, kLightGreen);
    Memo1->setPalette(memo);

    form::SetTabOrder({SpinEdit1, SpinEdit2, SpinEdit3, SpinEdit4, SpinEdit5, CheckBox1, CheckBox2, CheckBox3,
                       SpinEdit6, Button1, Memo1});

    // The check boxes are connected by toggled, which also fires when code changes the state.
    // CheckBox2Click relies on this to start a search through CheckBox1, and CheckBox1Click has to
    // block the signal when it unchecks its own box.
    connect(Button1, &QPushButton::clicked, this, &TForm8::Button1Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm8::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm8::CheckBox2Click);
    connect(CheckBox3, &QCheckBox::toggled, this, &TForm8::CheckBox3Click);
    // FormCreate: the one handler of the program's deactivation.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TForm8::applicationStateChanged);
}

// Docks the main window to the right edge of this form with the tops level. The frame geometry is
// used so that the borders count: a form at x 100 with a frame 490 wide puts the main window at x
// 590. The counter rises before the test, so the third move is the first to act.
void TForm8::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    ++MoveCount;
    if (MoveCount < kFirstUserMove || !m_mainWindow)
        return;
    const QRect me = frameGeometry();
    m_mainWindow->move(me.left() + me.width(), me.top());
}

// Works with ApplicationDeactivate, which sets the flag when the program loses the focus; the flag
// is used up here when the program becomes active again.
void TForm8::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationInactive) {
        ApplicationDeactivate();
    } else if (state == Qt::ApplicationActive && m_activateOnReturn) {
        // Cleared before the conditions are tested, so a return blocked by a modal dialog drops
        // the request instead of keeping it for a later activation.
        m_activateOnReturn = false;
        // Activation only moves within the program, and never past a modal dialog.
        if (isVisible() && !isMinimized() && !QApplication::activeModalWidget())
            activateWindow();
    }
}

// Lifts the form above the others at once but leaves its activation to the program's return. A
// hidden or minimised form is left alone and sets no flag.
void TForm8::ApplicationDeactivate()
{
    if (!isVisible() || isMinimized())
        return;
    raise();
    m_activateOnReturn = true;
}

void TForm8::box(const QString &text, const QString &caption) { m_dialogs.messageBox(this, text, caption); }

void TForm8::excelMissing() { box(kNoExcel, survey::ErrorCaption); }

// Counts downwards from the start cell until a cell's whole number is 0. With 120, 135 and 150 in
// rows 2 to 4 and 0 in row 5 the count is 3. After a cancel or a failure it returns the cells
// counted so far, so a caller that passes a cancel key must ask it before using the number.
int TForm8::CountXCells(const CancelKey *cancel)
{
    int count = 0;
    try {
        Require(m_excel.attach(Attach::RunningOnly), m_excel);
        Require(m_excel.setVisible(), m_excel);
        // Read once before the loop, because the events processed inside it could change the boxes
        // while the column is being counted.
        const int row = SpinEdit3->Value();
        const int column = SpinEdit4->Value();
        int value = survey::WholeCellNumber(ExcelCellValue(m_excel, row, column).toNumber());
        while (value != 0) {
            QCoreApplication::processEvents();
            if (cancel && cancel->pressed())
                break;
            ++count;
            // count has already been raised, so row + count is the next cell not yet looked at.
            value = survey::WholeCellNumber(ExcelCellValue(m_excel, row + count, column).toNumber());
        }
    } catch (const survey::CalcError &) {
        excelMissing();
    }
    return count;
}

// Copies Excel's active cell into the start row and column boxes. Both are written only after each
// Excel call has succeeded, so a failure leaves the old position in place.
void TForm8::PickXPosition()
{
    try {
        Require(m_excel.attach(Attach::RunningOnly), m_excel);
        Require(m_excel.setVisible(), m_excel);
        const automation::CellPosition active = Require(m_excel.activeCell(), m_excel);
        SpinEdit3->setValue(active.row);
        SpinEdit4->setValue(active.column);
    } catch (const survey::CalcError &) {
        excelMissing();
    }
}

// Checking the box fills the point count from the sheet and locks it against typing; unchecking
// unlocks it and keeps the number.
void TForm8::CheckBox1Click()
{
    if (CheckBox1->isChecked()) {
        SpinEdit5->setEnabled(false);
        const CancelKey cancel;
        const int count = CountXCells(&cancel);
        if (cancel.pressed()) {
            // The search did not finish: no count is taken, the box stays as it was.
            const QSignalBlocker quiet(CheckBox1);
            // With the signal blocked the unchecking branch below does not run, so the count box
            // has to be enabled here by hand.
            CheckBox1->setChecked(false);
            SpinEdit5->setEnabled(true);
            box(CancelledText, survey::NoteCaption);
            return;
        }
        SpinEdit5->setValue(count);
        CheckBox1->setText(QStringLiteral("搜索坐标数完毕"));
    } else {
        SpinEdit5->setEnabled(true);
        CheckBox1->setText(kSearchCaption);
    }
}

// Checking the box takes the start cell from Excel and locks the two position boxes, then counts
// the cells from there to see whether the wanted number of points still fits.
void TForm8::CheckBox2Click()
{
    if (!CheckBox2->isChecked()) {
        SpinEdit3->setEnabled(true);
        SpinEdit4->setEnabled(true);
        CheckBox2->setText(QStringLiteral("自动拾取X位置"));
        return;
    }
    SpinEdit3->setEnabled(false);
    SpinEdit4->setEnabled(false);
    PickXPosition();
    CheckBox2->setText(QStringLiteral("拾取X位置完毕"));
    const CancelKey cancel;
    const int count = CountXCells(&cancel);
    if (cancel.pressed()) {
        box(CancelledText, survey::NoteCaption); // the position picked stays
        return;
    }
    // With 10 points wanted and 7 counted, the note is shown and CheckBox1 takes over the count.
    // Setting a box that is already checked emits no toggled, hence the direct call in that case.
    if (SpinEdit5->Value() > count) {
        box(kTooMany + QStringLiteral("\r\n坐标数自动改为自动搜索个数"), survey::NoteCaption);
        if (CheckBox1->isChecked())
            CheckBox1Click(); // already checked: search again
        else
            CheckBox1->setChecked(true);
    }
}

// Borrows PickXPosition, which can only write to the start position boxes. Their values are saved
// first and put back afterwards, so picking the remark cell leaves the start of the coordinates
// unchanged.
void TForm8::CheckBox3Click()
{
    if (!CheckBox3->isChecked()) {
        CheckBox3->setText(kRemarkCaption);
        return;
    }
    const int row = SpinEdit3->Value();
    const int column = SpinEdit4->Value();
    PickXPosition();
    // Kept in members because Button1Click needs them later, when the boxes hold the coordinate
    // position again.
    RemarkRow = SpinEdit3->Value();
    RemarkColumn = SpinEdit4->Value();
    Label7->setText(QStringLiteral("行:") + QString::number(RemarkRow));
    Label8->setText(QStringLiteral("列:") + QString::number(RemarkColumn));
    // The labels were sized for a single character and must grow to show the number.
    Label7->adjustSize();
    Label8->adjustSize();
    SpinEdit3->setValue(row);
    SpinEdit4->setValue(column);
    CheckBox3->setText(QStringLiteral("拾取Excel备注完毕"));
}

// Stops at the first field in list order that holds a fraction, names it in the message and gives
// it the focus, so the user corrects one field at a time.
bool TForm8::WholeNumbersTyped()
{
    const QList<QPair<SpinEdit *, QString>> fields{
        {SpinEdit1, QStringLiteral("原点X")},          {SpinEdit2, QStringLiteral("原点Y")},
        {SpinEdit3, QStringLiteral("起始X位置的行")},  {SpinEdit4, QStringLiteral("起始X位置的列")},
        {SpinEdit5, QStringLiteral("导入坐标个数")},   {SpinEdit6, QStringLiteral("字体宽度")}};
    for (const auto &[field, name] : fields) {
        if (field->HoldsNumberThatIsNotWhole()) {
            box(QStringLiteral("%1须为整数：%2").arg(name, field->text()), survey::ErrorCaption);
            field->setFocus();
            return false;
        }
    }
    return true;
}

// Shared by both drawing loops. It returns void, which lets Button1Click leave with a single
// return statement.
void TForm8::stopDrawing()
{
    Gauge1->setValue(0);
    box(CancelledText, survey::NoteCaption);
}

void TForm8::Button1Click()
{
    // Events are processed while drawing, so a second click can arrive before the first has
    // finished; the guard turns it away.
    BusyGuard busy(m_drawing, Button1);
    if (!busy)
        return;
    // A typed text that is no whole number is refused before anything is drawn.
    if (!WholeNumbersTyped())
        return;
    // Read before the search, whose event processing could let the box change.
    const int n = SpinEdit5->Value();
    // Esc stops the search or the drawing; what was drawn stays in the drawing.
    const CancelKey cancel;
    // Counted afresh whatever CheckBox1 says, as the sheet or the start cell may have changed
    // since. If Excel can't be reached at the start, the count is 0 and the comparison below ends
    // the run.
    const int available = CountXCells(&cancel);
    if (cancel.pressed()) {
        box(CancelledText, survey::NoteCaption);
        return;
    }
    if (n > available) {
        box(kTooMany + QStringLiteral("\r\n程序自动退出计算"), survey::NoteCaption);
        return;
    }
    try {
        Require(m_excel.attach(Attach::RunningOnly), m_excel);
        Require(m_excel.setVisible(), m_excel);
        if (n < kMinPoints) {
            box(QStringLiteral("Excel中的数据可能过少"), survey::ErrorCaption);
            return;
        }
        // A gauge whose maximum equals its minimum would show a busy bar.
        Gauge1->setRange(0, qMax(n - 2, 1));
        // Position and origin are copied before the loops, so edits made while events are
        // processed can't shift points halfway through a drawing.
        const int r0 = SpinEdit3->Value();
        const int c0 = SpinEdit4->Value();
        const double ox = SpinEdit1->Value();
        const double oy = SpinEdit2->Value();
        // Unlike Excel, which must already be running with the data, CAD may be started here.
        Require(m_cad.attach(Attach::RunningOrStart), m_cad);
        Require(m_cad.setVisible(), m_cad);
        Require(m_cad.hasActiveDocument(), m_cad);

        // Row r of the list as a user-system point, shifted by the origin.
        auto point = [&](int r) {
            // X is in the start column and Y in the one to its right. With the origin 1000, 2000 a
            // row holding 1050, 2030 becomes 50, 30.
            return CadPoint{ExcelCellValue(m_excel, r, c0).toNumber() - ox,
                            ExcelCellValue(m_excel, r, c0 + 1).toNumber() - oy, 0};
        };
        // The sheet's numbers are meant in the user coordinate system, while the line and text
        // calls below are given world points, so each point passes through here first.
        auto toWorld = [&](const CadPoint &user) {
            return Require(m_cad.translateCoordinates(user, CoordinateSystem::User, CoordinateSystem::World), m_cad);
        };

        // n points give n - 1 lines: for n = 4, i runs over 0, 1, 2 and joins rows r0 to r0 + 3.
        // The last i equals n - 2, the gauge's maximum.
        for (int i = 0; i <= n - 2; ++i) {
            const CadPoint p = point(r0 + i);
            const CadPoint q = point(r0 + i + 1);
            QCoreApplication::processEvents();
            // Tested before the line is added, so a cancel leaves only whole earlier segments.
            if (cancel.pressed())
                return stopDrawing();
            Require(m_cad.addLine(toWorld(p), toWorld(q)), m_cad);
            Require(m_cad.update(), m_cad);
            Gauge1->setValue(i);
        }
        Gauge1->setValue(0);

        if (CheckBox3->isChecked()) {
            // One text for each point, so this loop runs once more than the line loop. Remark rows
            // advance in step with coordinate rows: the remark at RemarkRow + i belongs to the
            // point at r0 + i.
            for (int i = 0; i <= n - 1; ++i) {
                const CadPoint p = point(r0 + i);
                const QString text = ExcelCellValue(m_excel, RemarkRow + i, RemarkColumn).toText();
                Require(m_cad.addText(text, toWorld(p), SpinEdit6->Value()), m_cad);
                QCoreApplication::processEvents();
                Require(m_cad.update(), m_cad);
                if (cancel.pressed())
                    return stopDrawing();
                // The last i is n - 1, which can pass the gauge's maximum of n - 2: for n = 4 the
                // value 3 is held at 2.
                Gauge1->setValue(qMin(i, Gauge1->maximum()));
            }
        }
        Require(m_cad.zoomExtents(), m_cad);
        box(QStringLiteral("绘图完毕"), survey::NoteCaption);
        Gauge1->setValue(0);
    } catch (const survey::CalcError &) {
        // Excel failures inside the block end here as well as CAD ones, with the same message;
        // lines already added stay in the drawing.
        box(kDrawFailed, survey::ErrorCaption);
    }
}
