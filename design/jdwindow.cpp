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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
const QList<int> kJdColumnWidths{70, 110, 110, 80, 90, 90};
// Result columns: JD, deflection, R, Ls1, Ls2, T1, T2, L, E, then the five K-stations.
const QList<int> kCurveColumnWidths{46, 86, 66, 40, 40, 62, 62, 62, 52, 80, 80, 80, 80, 80};
constexpr int kSpareRows = 3;
} // namespace

TFormjiaodian::TFormjiaodian(DialogService &dialogs, survey::TextTable &elements, QWidget *parent)
    : QWidget(parent), m_dialogs(dialogs), m_elements(elements),
      m_table(new survey::TextTable(survey::JdColumn::Count, 0, this))
{
    setObjectName(QStringLiteral("Formjiaodian"));
    setWindowTitle(QStringLiteral("交点法计算平曲线"));
    form::CentreWhenFirstShown(this);
    setFont(form::FormFont());
    setFixedSize(940, 470);
    survey::FillTable(*m_table, survey::JdTableHeader(), survey::ExampleJdRows(), kSpareRows);

    CheckBox1 = new QCheckBox(QStringLiteral("修改"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("选中则可以修改表中数据"));
    form::Place(CheckBox1, 8, 12, 60, 17);
    Button1 = new QPushButton(QStringLiteral("增加一行"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setEnabled(false);
    form::Place(Button1, 72, 8, 75, 25);
    auto *note = form::Label(this, QStringLiteral("Label2"),
                             QStringLiteral("第一行为起点，最后一行为终点，中间各行为交点"), 160, 13);
    form::SetTextColour(note, form::Maroon);

    StringGrid1 = new ParameterTable(*m_table, m_dialogs, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    form::Place(StringGrid1, 8, 40, 924, 170);
    StringGrid1->setColumnWidths(kJdColumnWidths);
    StringGrid1->setHeaderColour(form::GradientActiveCaption);

    Edit1 = form::LabelledEdit(this, Label1, QStringLiteral("Label1"), QStringLiteral("起点桩号(&S)"), 8, 216,
                               QStringLiteral("Edit1"), QStringLiteral("K0+000"), 120);
    Button2 = new QPushButton(QStringLiteral("计算(&C)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    form::Place(Button2, 150, 231, 90, 25);
    Button3 = new QPushButton(QStringLiteral("写入平曲线表(&W)"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    form::Place(Button3, 250, 231, 120, 25);

    StringGrid2 = new QTableWidget(0, survey::JdCurveHeader().size(), this);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setHorizontalHeaderLabels(survey::JdCurveHeader());
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid2->verticalHeader()->hide();
    for (int c = 0; c < kCurveColumnWidths.size(); ++c)
        StringGrid2->setColumnWidth(c, kCurveColumnWidths[c]);
    form::Place(StringGrid2, 8, 264, 924, 198);

    connect(CheckBox1, &QCheckBox::clicked, this, &TFormjiaodian::CheckBox1Click);
    connect(Button1, &QPushButton::clicked, this, &TFormjiaodian::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormjiaodian::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormjiaodian::Button3Click);
}

void TFormjiaodian::CheckBox1Click()
{
    StringGrid1->setEditing(CheckBox1->isChecked());
    Button1->setEnabled(CheckBox1->isChecked());
}

void TFormjiaodian::Button1Click() { StringGrid1->addRow(); }

bool TFormjiaodian::compute(survey::JdResult &result)
{
    // The results shown belong to the table as it was; after a failure they
    // would pass for the answer to the table as it is.
    StringGrid2->setRowCount(0);
    double start = 0;
    try {
        start = survey::ParseStation(Edit1->text());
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

void TFormjiaodian::Button2Click()
{
    survey::JdResult result;
    if (!compute(result))
        return;
    const QString prefix = survey::JdStationPrefix(Edit1->text());
    StringGrid2->setRowCount(static_cast<int>(result.curves.size()));
    for (int r = 0; r < StringGrid2->rowCount(); ++r) {
        const QStringList texts = survey::JdCurveTexts(result.curves[static_cast<size_t>(r)], prefix);
        for (int c = 0; c < texts.size(); ++c)
            StringGrid2->setItem(r, c, new QTableWidgetItem(texts[c]));
    }
}

void TFormjiaodian::Button3Click()
{
    survey::JdResult result;
    if (!compute(result))
        return;
    survey::FillTable(m_elements, survey::ElementTableHeader(), result.elementRows, kSpareRows);
    Button2Click();
    m_dialogs.messageBox(this,
                         QStringLiteral("已写入平曲线表：%1 个线元，终点桩号 %2")
                             .arg(result.elementRows.size())
                             .arg(survey::FormatKStation(result.endStation, survey::JdStationPrefix(Edit1->text()))),
                         survey::NoteCaption);
}
