#include "stations/equationwindow.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"
#include "widgets/tablewindowframe.h"

#include "core/files/texttable.h"
#include "core/stations/equationtable.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 250;
// Empty rows under the header, ready to type into.
constexpr int kSpareRows = 3;
const QList<int> kColumnWidths{110, 110, 60, 150};

const QStringList kMemoLines{
    QStringLiteral("说明："),
    QStringLiteral("每行一处断链，按里程"),
    QStringLiteral("顺序填写。"),
    QStringLiteral("里程可写米数或K1+050"),
    QStringLiteral("断链后里程大于断链前"),
    QStringLiteral("为短链，小于为长链。"),
    QStringLiteral("长链重复段的里程后加"),
    QStringLiteral("(2)表示第二次经过，"),
    QStringLiteral("或用冠号区分。"),
    QStringLiteral("表为空则不考虑断链。"),
};

} // namespace

EquationWindow::EquationWindow(DialogService &dialogs, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs),
      m_table(new survey::TextTable(survey::EquationColumn::Count, 1 + kSpareRows, this))
{
    setObjectName(QStringLiteral("EquationWindow"));
    setWindowTitle(QStringLiteral("断链表"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    m_table->setRowTexts(0, survey::EquationTableHeader());

    const TableFrame frame = BuildTableFrame(this, {
        .clientSize = {kClientWidth, kClientHeight},
        .clearName = QStringLiteral("Button2"),
        .fileLabelName = QStringLiteral("Label1"),
        .addRow = {8, 12, 75, 25},
        .clear = {96, 12, 75, 25},
        .fileLabel = {190, 16},
        .editSwitch = {370, 16, 80, 17},
        .editSwitchTip = QStringLiteral("选中可以修改表格数据"),
        .openText = QStringLiteral("打开断链表"),
        .saveText = QStringLiteral("保存断链表")
    });
    QWidget *client = frame.client;
    Button1 = frame.addRow;
    Button2 = frame.clear;
    Label1 = frame.fileLabel;
    CheckBox1 = frame.editSwitch;
    N2 = frame.open;
    N3 = frame.save;
    N4 = frame.exit;

    StringGrid1 = new ParameterTable(*m_table, m_dialogs, client);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    form::Place(StringGrid1, 8, 44, 450, 196);
    StringGrid1->setColumnWidths(kColumnWidths);
    StringGrid1->setHeaderColour(form::SkyBlue);
    StringGrid1->setFileLabel(Label1, CheckBox1->x() - Label1->x() - form::kFileLabelMargin);
    StringGrid1->setFileKind(QStringLiteral("txt"), QStringLiteral("断链表"));

    Memo1 = new QPlainTextEdit(kMemoLines.join(QLatin1Char('\n')), client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    form::Place(Memo1, 466, 44, 166, 196);

    form::SetTabOrder({CheckBox1, Button1, Button2, StringGrid1, Memo1});

    connect(Button1, &QPushButton::clicked, this, &EquationWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &EquationWindow::Button2Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &EquationWindow::CheckBox1Click);
    connect(N2, &QAction::triggered, this, &EquationWindow::N2Click);
    connect(N3, &QAction::triggered, this, &EquationWindow::N3Click);
    connect(N4, &QAction::triggered, this, &EquationWindow::N4Click);
}

survey::StationEquations EquationWindow::Equations(const survey::LineExtent &line) const
{
    return survey::ReadStationEquations(*m_table, line);
}

void EquationWindow::Button1Click() { StringGrid1->addRow(); }

void EquationWindow::Button2Click() { StringGrid1->clear(); }

void EquationWindow::CheckBox1Click() { FollowEditSwitch(CheckBox1, Button1, Button2, StringGrid1); }

void EquationWindow::N2Click() { StringGrid1->openFile(); }

void EquationWindow::N3Click() { StringGrid1->saveFile(); }

void EquationWindow::N4Click() { close(); }
