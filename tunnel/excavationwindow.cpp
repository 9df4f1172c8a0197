#include "tunnel/excavationwindow.h"
#include "app/busyguard.h"
#include "app/clicklabel.h"
#include "app/dialogservice.h"
#include "app/formstyle.h"
#include "app/mainwindow.h"
#include "app/parametertable.h"
#include "app/windows.h"
#include "inverse/inversewindow.h"
#include "tunnel/sectiondiagram.h"
#include "tunnel/transformwindow.h"

#include "core/alignment.h"
#include "core/calcerror.h"
#include "core/elementtable.h"
#include "core/exampletables.h"
#include "core/inverse.h"
#include "core/texttable.h"
#include "core/tunnel.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 900;
constexpr int kClientHeight = 300;
const QList<int> kColumnWidths{86, 80, 71, 89, 83, 82, 60, 66, 67};
const QString kInputErrorText = QStringLiteral("输入数据错误");

const QString kMemoText = QStringLiteral(
    "说明：\n"
    "本功能用于判断隧道内实测点是超挖还是欠挖。输入实测点坐标，点击“计算”按钮即可得到结果。\n"
    "计算时把隧道断面看作一条从右侧走向左侧的线路，详细原理见菜单“隧道超欠挖计算”中“手动计算”的说明。\n"
    "注意：计算前请先打开正确的线路平曲线、竖曲线和隧道断面平曲线参数文件。");

// A failure that a driven window has already reported in its own way.
class ChainStopped : public survey::CalcError {
public:
    ChainStopped() : CalcError(kInputErrorText) {}
};

QLineEdit *Field(QWidget *parent, const QString &name, const QString &label, int left, int top, int width,
                 QLabel **labelOut)
{
    *labelOut = form::Label(parent, QStringLiteral("Label") + name.mid(4), label, left, top);
    QLineEdit *edit = form::Edit(parent, name, QString(), left, top + 18, width);
    (*labelOut)->setBuddy(edit);
    return edit;
}

} // namespace

TForm6::TForm6(DialogService &dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs),
      m_table(new survey::TextTable(survey::ElementColumn::Count, 0, this))
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("一键计算隧道超欠挖------表格中数据为隧道标准断面平曲线参数"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    survey::FillTable(*m_table, survey::ElementTableHeader(), survey::ExampleSectionRows());

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    Button1 = new QPushButton(QStringLiteral("增加一行"), client);
    Button1->setObjectName(QStringLiteral("Button1"));
    form::Place(Button1, 8, 10, 75, 25);
    Button2 = new QPushButton(QStringLiteral("清空"), client);
    Button2->setObjectName(QStringLiteral("Button2"));
    form::Place(Button2, 96, 10, 75, 25);
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Label8 = new QLabel(QStringLiteral("当前打开文件：示例"), client);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setFont(form::CaptionLabelFont());
    form::SetTextColour(Label8, form::Maroon);
    Label8->move(190, 14);
    Label8->adjustSize();
    CheckBox1 = new QCheckBox(QStringLiteral("修改"), client);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("选中则可修改表格中数据"));
    form::Place(CheckBox1, 620, 14, 80, 17);
    Label7 = new ClickLabel(QStringLiteral("隧道断面自定义坐标系示意图"), client);
    Label7->setObjectName(QStringLiteral("Label7"));
    form::SetTextColour(Label7, form::Blue);
    Label7->move(710, 14);
    Label7->adjustSize();

    StringGrid1 = new ParameterTable(*m_table, m_dialogs, client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    form::Place(StringGrid1, 8, 42, 706, 169);
    StringGrid1->setColumnWidths(kColumnWidths);
    StringGrid1->setHeaderColour(form::GradientActiveCaption);
    StringGrid1->setFileLabel(Label8, CheckBox1->x() - Label8->x() - form::kFileLabelMargin);
    StringGrid1->setFileKind(QStringLiteral("log"), QStringLiteral("隧道断面平曲线"));
    // Until the edit switch is first used the section table neither resizes its
    // columns nor moves between cells with the Tab key.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    Memo1 = form::NoteMemo(client, QStringLiteral("Memo1"), kMemoText);
    form::Place(Memo1, 722, 42, 170, 169);

    GroupBox1 = form::Group(client, QStringLiteral("GroupBox1"), QStringLiteral("实测点坐标"), 8, 222, 410, 70);
    GroupBox1->setToolTip(QStringLiteral("输入需要计算的超欠挖点坐标"));
    Edit1 = Field(GroupBox1, QStringLiteral("Edit1"), QStringLiteral("Xa"), 12, 18, 120, &Label1);
    Edit2 = Field(GroupBox1, QStringLiteral("Edit2"), QStringLiteral("Ya"), 144, 18, 120, &Label2);
    Edit3 = Field(GroupBox1, QStringLiteral("Edit3"), QStringLiteral("Za"), 276, 18, 120, &Label3);
    Edit1->setText(QStringLiteral("404481.28"));
    Edit2->setText(QStringLiteral("598092.984"));
    Edit3->setText(QStringLiteral("286.575"));
    Button3 = new QPushButton(QStringLiteral("计算"), client);
    Button3->setObjectName(QStringLiteral("Button3"));
    form::Place(Button3, 430, 252, 75, 30);

    Edit4 = Field(client, QStringLiteral("Edit4"), QStringLiteral("超欠挖"), 520, 230, 110, &Label4);
    Edit5 = Field(client, QStringLiteral("Edit5"), QStringLiteral("实测点位置"), 640, 230, 120, &Label5);
    Edit6 = Field(client, QStringLiteral("Edit6"), QStringLiteral("实测点里程"), 770, 230, 120, &Label6);
    Edit5->setToolTip(QStringLiteral("实测点位于大里程方向的位置和距离"));
    Edit6->setToolTip(QStringLiteral("实测点对应的中桩里程"));
    for (QLineEdit *e : {Edit4, Edit5, Edit6})
        e->setReadOnly(true);

    const QList<QWidget *> order{Edit1, Edit2, Edit3, Button3, Edit4, Edit5, Edit6, CheckBox1,
                                 Button1, Button2, StringGrid1, Label7, Memo1};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    QMenu *file = menuBar()->addMenu(QStringLiteral("文件"));
    file->setObjectName(QStringLiteral("N1"));
    N2 = file->addAction(QStringLiteral("打开断面平曲线"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = file->addAction(QStringLiteral("保存断面平曲线"));
    N3->setObjectName(QStringLiteral("N3"));
    N4 = file->addAction(QStringLiteral("退出"));
    N4->setObjectName(QStringLiteral("N4"));

    connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm6::Button3Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm6::CheckBox1Click);
    connect(Label7, &ClickLabel::clicked, this, &TForm6::Label7Click);
    connect(N2, &QAction::triggered, this, &TForm6::N2Click);
    connect(N3, &QAction::triggered, this, &TForm6::N3Click);
    connect(N4, &QAction::triggered, this, &TForm6::N4Click);
}

void TForm6::Button1Click() { StringGrid1->addRow(); }
void TForm6::Button2Click() { StringGrid1->clear(); }

void TForm6::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    Button1->setEnabled(on);
    Button2->setEnabled(on);
    StringGrid1->setEditing(on);
    if (!m_editSwitchUsed) {
        m_editSwitchUsed = true;
        StringGrid1->setTabKeyNavigation(true);
        StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    }
}

void TForm6::N2Click() { StringGrid1->openFile(); }
void TForm6::N3Click() { StringGrid1->saveFile(); }
void TForm6::N4Click() { hide(); }
void TForm6::Label7Click() { ShowWindow(suidaofutu); }

void TForm6::SwapInSectionTable()
{
    survey::TextTable &main = Form1->ElementTable();
    SavedMainTable = main.texts();
    Form1->Button4Click();
    if (m_table->rows() > main.rows())
        main.setRowCount(m_table->rows());
    for (int r = 0; r < m_table->rows(); ++r)
        main.setRowTexts(r, m_table->texts()[r]);
}

void TForm6::RestoreMainTable()
{
    survey::TextTable &main = Form1->ElementTable();
    Form1->Button4Click();
    main.setRowCount(static_cast<int>(SavedMainTable.size()));
    for (int r = 0; r < SavedMainTable.size(); ++r)
        main.setRowTexts(r, SavedMainTable[r]);
}

void TForm6::runChain()
{
    suidao->Edit4->setText(Edit1->text());
    suidao->Edit5->setText(Edit2->text());
    suidao->Edit6->setText(Edit3->text());
    // Each driven step that only reports its failure itself stops the chain
    // here, so no figure of an earlier run is reported as this one's.
    if (!suidao->Button3Click())
        throw ChainStopped(); // the route table is empty
    if (!suidao->Button1Click())
        throw ChainStopped(); // the transform failed (off the route, or input that is no number)
    const QString xn = suidao->Edit7->text();
    const QString yn = suidao->Edit8->text();
    Edit5->setText(Form3->Edit4->text());
    Edit6->setText(Form3->Edit3->text());

    SwapInSectionTable();
    bool restored = false;
    try {
        ShowWindow(Form3);
        Form3->Edit1->setText(xn);
        Form3->Edit2->setText(yn);
        const bool hasElements = Form1->Elements().count() > 0;
        Form3->Button1Click();
        if (!hasElements)
            throw ChainStopped(); // the section table is empty
        const QString t = Form3->Edit4->text();
        Form3->hide();
        Edit4->setText(survey::ExcavationVerdict(t));
        if (t == survey::OutsideLineText) {
            Edit4->setText(survey::OutsideLineText);
            Edit5->setText(survey::OutsideLineText);
            Edit6->setText(survey::OutsideLineText);
        }
        restored = true;
        RestoreMainTable();
    } catch (...) {
        if (!restored)
            RestoreMainTable();
        throw;
    }
}

void TForm6::Button3Click()
{
    bool done = false;
    {
        BusyGuard busy(m_running, Button3);
        if (!busy)
            return;
        try {
            runChain();
            done = true;
        } catch (const survey::CalcError &) {
        }
    }
    m_dialogs.message(done ? QStringLiteral("超欠挖计算完成") : kInputErrorText);
}
