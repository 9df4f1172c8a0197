/*
 * Collects points picked in the CAD program under station names and writes them to a spreadsheet.
 * Button1Click enters each point in four places, the list box and three string lists, and N1Click
 * takes it out of all four, so one index means the same point everywhere. Button2Click reads the
 * string lists, not the list box. The window's own messages and the station question run under a
 * TopmostPause, whose lifetime marks how long the window is out of the topmost layer.
 */
#include "tools/shiqu.h"
#include "widgets/cancelkey.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "tools/topmost.h"

#include "widgets/officecalls.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/files/pointlist.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

using survey::FormatGeneral;

namespace {

const QString kCaption = QStringLiteral("批量拾取坐标到excel_6.1");

QPushButton *Button(QWidget *parent, const QString &name, const QString &text, int left, int top, int width)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    form::Place(b, left, top, width, 25);
    return b;
}

} // namespace

TFormshiqu::TFormshiqu(DialogService &dialogs, automation::Spreadsheet &excel, automation::Cad &cad,
                       QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_excel(excel), m_cad(cad)
{
    setObjectName(QStringLiteral("Formshiqu"));
    setWindowTitle(kCaption);
    form::CentreWhenFirstShown(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFont(form::FormFont());
    setFixedSize(412, 330);

    Edit1 = form::LabelledEdit(this, Label1, QStringLiteral("Label1"), QStringLiteral("点坐标X"), 8, 8, QStringLiteral("Edit1"),
                               QStringLiteral("0"));
    Edit2 = form::LabelledEdit(this, Label2, QStringLiteral("Label2"), QStringLiteral("Y"), 140, 8, QStringLiteral("Edit2"),
                               QStringLiteral("0"));
    Edit1->setReadOnly(true);
    Edit2->setReadOnly(true);
    Edit3 = form::LabelledEdit(this, Label3, QStringLiteral("Label3"), QStringLiteral("桩号前缀，如K0+"), 8, 56,
                               QStringLiteral("Edit3"), QStringLiteral("K0+"));
    Edit4 = form::LabelledEdit(this, Label4, QStringLiteral("Label4"), QStringLiteral("桩号"), 140, 56, QStringLiteral("Edit4"),
                               QStringLiteral("100"));

    CheckBox1 = new QCheckBox(QStringLiteral("XY互换"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    form::Place(CheckBox1, 276, 26, 120, 17);
    Button1 = Button(this, QStringLiteral("Button1"), QStringLiteral("批量拾取点..."), 276, 70, 128);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    form::Place(ListBox1, 8, 106, 396, 166);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("删除选中记录"));
    N1->setObjectName(QStringLiteral("N1"));
    // The Delete key reaches the same command from the keyboard.
    N1->setShortcut(QKeySequence::Delete);
    // The shortcut works only while the list has the focus, so Delete in Edit3 or Edit4 still
    // erases text. For this the action has to be added to the list as well as to the menu.
    N1->setShortcutContext(Qt::WidgetShortcut);
    ListBox1->addAction(N1);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

    Button2 = Button(this, QStringLiteral("Button2"), QStringLiteral("输出到excel"), 276, 280, 128);
    Label5 = form::Label(this, QStringLiteral("Label5"), QStringLiteral("拾取坐标时，按ESC键结束。"), 8, 280);
    Label7 = new ClickLabel(QStringLiteral("帮助及捐赠"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    form::SetTextColour(Label7, form::Blue);
    Label7->move(8, 304);
    Label7->adjustSize();

    form::SetTabOrder({Edit3, Edit4, CheckBox1, Button1, ListBox1, Button2, Label7, Edit1, Edit2});

    // The two long commands go through RunReported, the others are connected directly. An
    // exception from Button1Click, as after a start station that is no number, thus meets
    // RunReported before it could leave the slot.
    connect(Button1, &QPushButton::clicked, this, [this] { RunReported(m_dialogs, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { RunReported(m_dialogs, [this] { Button2Click(); }); });
    connect(N1, &QAction::triggered, this, &TFormshiqu::N1Click);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, &TFormshiqu::ListBox1ContextPopup);
    connect(Label7, &ClickLabel::clicked, this, &TFormshiqu::Label7Click);
}

void TFormshiqu::message(const QString &text)
{
    form::TopmostPause below(this);
    m_dialogs.message(text);
}

void TFormshiqu::Button1Click()
{
    for (;;) {
        // Counted anew in each round, and carried on from points already listed: with two in the
        // list the prompt asks for the third, and prefix K0+ with start station 100 suggests
        // K0+103.
        const int n = int(StationList.size());
        const automation::CadPick pick = automation::PickCadPoint(
            m_cad, QStringLiteral("Quorvel请你拾取第") + QString::number(n + 1) + QStringLiteral("点:"));
        if (!pick.ok) {
            message(QStringLiteral("拾取点失败,请检查是否打开AutoCAD或者你已取消拾取点"));
            return;
        }
        double x = pick.x;
        double y = pick.y;
        // Swapped before anything is shown or stored, so the boxes, the list and the sheet agree.
        // Lines already listed keep their order.
        if (CheckBox1->isChecked())
            std::swap(x, y);
        Edit1->setText(FormatGeneral(x));
        Edit2->setText(FormatGeneral(y));

        QString station;
        {
            // Out of the topmost layer while asking, back in however the
            // question ends (a start station that is no number included).
            form::TopmostPause below(this);
            // If this throws because Edit4 holds no number, nothing has been added yet and the
            // four lists stay parallel; Edit1 and Edit2 already show the new point.
            const QString suggestion = survey::SuggestedStation(Edit3->text(), Edit4->text(), n);
            // When the dialog gives back no text, the suggestion is used, so the picked point is
            // recorded either way.
            station = m_dialogs
                          .inputText(this, QStringLiteral("请输入拾取点的桩号"), QStringLiteral("请输入桩号"),
                                     suggestion)
                          .value_or(suggestion);
        }

        ListBox1->insertItem(0, survey::PickedPointLine(station, Edit1->text(), Edit2->text()));
        setWindowTitle(station + QStringLiteral("拾取成功"));
        StationList.insert(0, station);
        XList.insert(0, Edit1->text());
        YList.insert(0, Edit2->text());
    }
}

bool TFormshiqu::ExcelOpenWorkbook()
{
    automation::ExcelOpenWorkbook(m_excel);
    return true;
}

void TFormshiqu::ExcelPutCell(const QString &text, int row, int column)
{
    automation::ExcelPutCell(m_excel, m_dialogs, text, row, column, this);
}

void TFormshiqu::Button2Click()
{
    ExcelOpenWorkbook();
    ExcelPutCell(QStringLiteral("桩号"), 1, 1);
    ExcelPutCell(QStringLiteral("X坐标"), 1, 2);
    ExcelPutCell(QStringLiteral("Y坐标"), 1, 3);
    const int n = int(StationList.size());
    // Rows go out one at a time, pending events between them; Esc stops the
    // list there, the rows written staying in the sheet.
    const CancelKey cancel;
    // k counts the sheet rows below the header, i runs through the lists from their end. With
    // three points k = 1 takes i = 2, the first one picked, into row 2, and k = 3 takes i = 0 into
    // row 4. With no points only the headers are written.
    for (int k = 1; k <= n; ++k) {
        QCoreApplication::processEvents();
        // Asked once per point, before its three cells, so Esc does not leave a row half written.
        if (cancel.pressed()) {
            message(CancelledText);
            return;
        }
        const int i = n - k; // oldest first
        ExcelPutCell(StationList[i], k + 1, 1);
        ExcelPutCell(XList[i], k + 1, 2);
        ExcelPutCell(YList[i], k + 1, 3);
    }
    message(QStringLiteral("坐标输出完成！！！"));
}

void TFormshiqu::N1Click()
{
    // currentRow is -1 in an empty list, and the current line need not be selected, so both are
    // checked.
    const int i = ListBox1->currentRow();
    if (i < 0 || !ListBox1->item(i)->isSelected())
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete ListBox1->takeItem(i);
    StationList.removeAt(i);
    XList.removeAt(i);
    YList.removeAt(i);
}

void TFormshiqu::ListBox1ContextPopup(const QPoint &at)
{
    // popup takes a screen position and returns at once; the deletion runs later, through the
    // action's triggered signal.
    PopupMenu1->popup(ListBox1->mapToGlobal(at));
}

void TFormshiqu::Label7Click() { message(QStringLiteral("限于软件内容不提供帮助，请参考相关资料")); }
