#include "design/jdwindow.h"
#include "widgets/dialogservice.h"
#include "widgets/formstyle.h"
#include "widgets/parametertable.h"

#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/designdata/jdtable.h"
#include "core/base/kstation.h"
#include "core/base/messages.h"
#include "core/files/texttable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QList<int> kJdColumnWidths{70, 110, 110, 80, 90, 90};
// Result columns: JD, deflection, R, Ls1, Ls2, T1, T2, L, E, then the five K-stations.
const QList<int> kCurveColumnWidths{46, 86, 66, 40, 40, 62, 62, 62, 52, 80, 80, 80, 80, 80};
constexpr int kSpareRows = 3;
// The window's size on opening, pixels: every result column in view.
constexpr int kOpeningWidth = 940;
constexpr int kOpeningHeight = 470;
// Width of the start station box, pixels: "DK123+456.789" with room to spare.
constexpr int kStationEditWidth = 120;
// Rows each table keeps in view however small the window.
constexpr int kLeastRowsInView = 3;

// Keeps the header, `rows` rows and a horizontal scroll bar of a table in view.
void KeepRowsInView(QTableView *table, int rows)
{
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height()
                            + rows * table->verticalHeader()->defaultSectionSize()
                            + table->horizontalScrollBar()->sizeHint().height() + 2 * table->frameWidth());
}

QPushButton *Button(const QString &name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}
} // namespace

JdMethodWindow::JdMethodWindow(DialogService &dialogs, survey::TextTable &elements, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_elements(elements),
      m_table(new survey::TextTable(survey::JdColumn::Count, 0, this))
{
    setObjectName(QStringLiteral("Formjiaodian"));
    setWindowTitle(QStringLiteral("交点法计算平曲线"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    survey::FillTable(*m_table, survey::JdTableHeader(), survey::ExampleJdRows(), kSpareRows);

    auto *all = new QVBoxLayout(this);
    all->addLayout(createEditRow());
    all->addWidget(createJdGrid(), 1);
    all->addLayout(createCommandRow());
    all->addWidget(createCurveTable(), 1);
    resize(kOpeningWidth, kOpeningHeight);

    connect(EditingCheck, &QCheckBox::clicked, this, &JdMethodWindow::EditingClick);
    connect(AddRowButton, &QPushButton::clicked, this, &JdMethodWindow::AddRowClick);
    connect(ComputeButton, &QPushButton::clicked, this, &JdMethodWindow::ComputeClick);
    connect(WriteElementsButton, &QPushButton::clicked, this, &JdMethodWindow::WriteElementsClick);
}

// The edit switch and add-row command of the JD table, and what its rows mean.
QLayout *JdMethodWindow::createEditRow()
{
    EditingCheck = new QCheckBox(QStringLiteral("修改"));
    EditingCheck->setObjectName(QStringLiteral("CheckBox1"));
    EditingCheck->setToolTip(QStringLiteral("选中则可以修改表中数据"));
    AddRowButton = Button(QStringLiteral("Button1"), QStringLiteral("增加一行"));
    AddRowButton->setEnabled(false);
    auto *note = new QLabel(QStringLiteral("第一行为起点，最后一行为终点，中间各行为交点"));
    note->setObjectName(QStringLiteral("Label2"));
    form::SetTextColour(note, form::Maroon);
    auto *row = new QHBoxLayout;
    row->addWidget(EditingCheck);
    row->addWidget(AddRowButton);
    row->addWidget(note);
    row->addStretch(1);
    return row;
}

ParameterTable *JdMethodWindow::createJdGrid()
{
    JdGrid = new ParameterTable(*m_table, m_dialogs);
    JdGrid->setObjectName(QStringLiteral("StringGrid1"));
    JdGrid->setColumnWidths(kJdColumnWidths);
    JdGrid->setHeaderColour(form::GradientActiveCaption);
    KeepRowsInView(JdGrid, kLeastRowsInView);
    return JdGrid;
}

// The start station and the two commands that compute from the table.
QLayout *JdMethodWindow::createCommandRow()
{
    auto *label = new QLabel(QStringLiteral("起点桩号(&S)"));
    label->setObjectName(QStringLiteral("Label1"));
    StartStationEdit = new QLineEdit(QStringLiteral("K0+000"));
    StartStationEdit->setObjectName(QStringLiteral("Edit1"));
    StartStationEdit->setFixedWidth(kStationEditWidth);
    label->setBuddy(StartStationEdit);
    ComputeButton = Button(QStringLiteral("Button2"), QStringLiteral("计算(&C)"));
    WriteElementsButton = Button(QStringLiteral("Button3"), QStringLiteral("写入平曲线表(&W)"));
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(StartStationEdit);
    row->addWidget(ComputeButton);
    row->addWidget(WriteElementsButton);
    row->addStretch(1);
    return row;
}

// The curves of the last computation: read-only, one row per JD.
QTableWidget *JdMethodWindow::createCurveTable()
{
    CurveTable = new QTableWidget(0, survey::JdCurveHeader().size());
    CurveTable->setObjectName(QStringLiteral("StringGrid2"));
    CurveTable->setHorizontalHeaderLabels(survey::JdCurveHeader());
    CurveTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CurveTable->verticalHeader()->hide();
    for (int c = 0; c < kCurveColumnWidths.size(); ++c)
        CurveTable->setColumnWidth(c, kCurveColumnWidths[c]);
    KeepRowsInView(CurveTable, kLeastRowsInView);
    return CurveTable;
}

void JdMethodWindow::EditingClick()
{
    JdGrid->setEditing(EditingCheck->isChecked());
    AddRowButton->setEnabled(EditingCheck->isChecked());
}

void JdMethodWindow::AddRowClick() { JdGrid->addRow(); }

bool JdMethodWindow::compute(survey::JdResult &result)
{
    // The results shown belong to the table as it was; after a failure they
    // would pass for the answer to the table as it is.
    CurveTable->setRowCount(0);
    double start = 0;
    try {
        start = survey::ParseStation(StartStationEdit->text());
    } catch (const survey::CalcError &e) {
        // The reading's own reason: not a station, or one beyond any route.
        m_dialogs.messageBox(this, QStringLiteral("起点桩号：") + e.message(), survey::ErrorCaption);
        return false;
    }
    try {
        result = survey::ComputeJdLine(survey::ReadJdTable(*m_table, start));
        return true;
    } catch (const survey::CalcError &e) {
        m_dialogs.messageBox(this, e.message(), survey::ErrorCaption);
        return false;
    }
}

void JdMethodWindow::ComputeClick()
{
    survey::JdResult result;
    if (!compute(result))
        return;
    const QString prefix = survey::JdStationPrefix(StartStationEdit->text());
    CurveTable->setRowCount(static_cast<int>(result.curves.size()));
    for (int r = 0; r < CurveTable->rowCount(); ++r) {
        const QStringList texts = survey::JdCurveTexts(result.curves[static_cast<size_t>(r)], prefix);
        for (int c = 0; c < texts.size(); ++c)
            CurveTable->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
}

void JdMethodWindow::WriteElementsClick()
{
    survey::JdResult result;
    if (!compute(result))
        return;
    survey::FillTable(m_elements, survey::ElementTableHeader(), result.elementRows, kSpareRows);
    ComputeClick();
    const QString prefix = survey::JdStationPrefix(StartStationEdit->text());
    m_dialogs.messageBox(this,
                         QStringLiteral("已写入平曲线表：%1 个线元，终点桩号 %2")
                             .arg(result.elementRows.size())
                             .arg(survey::FormatKStation(result.endStation, prefix)),
                         survey::NoteCaption);
}
