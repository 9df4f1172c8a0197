// The equation table window and the main window's stake-out in displayed
// stations: a short chain (50 m skipped) and a long chain (20 m repeated) on
// the example line, checked against the stake-out at the internal stations
// worked out by hand, and the same texts as ever with an empty table.
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "inverse/inversewindow.h"
#include "stations/equationwindow.h"

#include "core/base/calcerror.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using EquationsTest = WindowsTest;

// Example line 0 .. 357.14 (internal). Short chain at internal 100: displayed
// 100 jumps to 150. Long chain at internal 200 (displayed 250 on the second
// segment): back to 230, so displayed 230 .. 250 is run twice.
void SetChains()
{
    survey::TextTable &t = equationWindow->EquationTable();
    t.setRowTexts(1, {QStringLiteral("100"), QStringLiteral("K0+150"), QString(), QString()});
    t.setRowTexts(2, {QStringLiteral("250"), QStringLiteral("230"), QString(), QStringLiteral("改线")});
}

// The single-point results: side stakes, tangent angle, elevation.
QStringList SinglePoint(const QString &station)
{
    Form1->Edit1->setText(QStringLiteral("5"));
    Form1->Edit2->setText(QStringLiteral("7"));
    Form1->Edit5->setText(station);
    Form1->Button3Click();
    return {Form1->Edit6->text(), Form1->Edit7->text(), Form1->Edit8->text(),
            Form1->Edit9->text(), Form1->Edit10->text(), Form1->Edit11->text()};
}

TEST_F(EquationsTest, WindowOpensFromTheMenuEmptyAndKeepsItsFile)
{
    Form1->Equations1->trigger();
    EXPECT_TRUE(equationWindow->isVisible());
    EXPECT_EQ(equationWindow->windowTitle(), QStringLiteral("断链表"));
    EXPECT_EQ(equationWindow->EquationTable().texts()[0], survey::EquationTableHeader());
    EXPECT_FALSE(Form1->LineEquations().has_value());
    // No example stands behind the empty table, and the label says so.
    EXPECT_EQ(equationWindow->FileLabel->text(), QStringLiteral("当前打开文件：无"));

    SetChains();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("断链表.txt"));
    const QList<QStringList> before = equationWindow->EquationTable().texts();
    dialogs.files = {file};
    equationWindow->SaveAction->trigger();
    equationWindow->ClearClick();
    EXPECT_FALSE(Form1->LineEquations().has_value());
    dialogs.files = {file};
    equationWindow->OpenAction->trigger();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("*.txt|*.txt"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("断链表"));
    // Empty cells come back as single spaces, as in every parameter file.
    QList<QStringList> expected = before.mid(0, 3);
    expected[1][survey::EquationColumn::Prefix] = expected[2][survey::EquationColumn::Prefix] = QStringLiteral(" ");
    expected[1][survey::EquationColumn::Remark] = QStringLiteral(" ");
    EXPECT_EQ(equationWindow->EquationTable().texts().mid(0, 3), expected);
    ASSERT_TRUE(Form1->LineEquations().has_value());
    EXPECT_EQ(Form1->LineEquations()->equations().size(), 2u);
}

TEST_F(EquationsTest, SingleStationIsStakedAtItsInternalStation)
{
    const struct {
        const char *displayed;
        double internal; // by hand from the two chains
    } cases[] = {
        {"80", 80},           {"K0+080", 80},        {"160", 110},    {"K0+160.000", 110},
        {"240(1)", 190},      {"240(2)", 210},       {"K0+240(2)", 210}, {"260", 230},
        {"387.14", 357.14},   {"K0+100=K0+150", 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.displayed);
        SetChains();
        dialogs.shown.clear();
        const QStringList across = SinglePoint(QString::fromUtf8(c.displayed));
        EXPECT_EQ(dialogs.texts(), QStringList{"计算完成"});
        equationWindow->EquationTable().clearData();
        const QStringList plain = SinglePoint(QString::number(c.internal, 'f', 3));
        EXPECT_EQ(across, plain);
    }
}

TEST_F(EquationsTest, RefusalsComeFromTheCoreThroughTheDialogs)
{
    SetChains();
    const survey::StationEquations equations = Form1->LineEquations().value();
    // A bare station the long chain repeats, one in the skipped stretch.
    for (const char *text : {"240", "K0+235", "120"}) {
        SCOPED_TRACE(text);
        QString expected;
        try {
            equations.read(QString::fromUtf8(text));
        } catch (const survey::CalcError &e) {
            expected = e.message();
        }
        ASSERT_FALSE(expected.isEmpty());
        dialogs.shown.clear();
        Form1->Edit6->setText(QStringLiteral("0"));
        Form1->Edit5->setText(QString::fromUtf8(text));
        Form1->Button3Click();
        EXPECT_EQ(dialogs.texts(), QStringList{expected});
        EXPECT_EQ(Form1->Edit6->text(), QStringLiteral("0"));
    }
    // A table that does not read names its row and column, for one point and the batch.
    equationWindow->EquationTable().setCell(2, survey::EquationColumn::Ahead, QStringLiteral("abc"));
    for (QPushButton *button : {Form1->Button3, Form1->Button2}) {
        dialogs.shown.clear();
        button->click();
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("断链表第2行"))) << dialogs.texts()[0].toStdString();
    }
    EXPECT_EQ(spreadsheet.workbooksAdded, 0);
}

TEST_F(EquationsTest, BatchListsDisplayedStationsAndEachBreakOnce)
{
    // Displayed 230 .. 250 is run twice (250 is also where the first pass
    // ends), so those stations name their pass.
    // The reference: the sheet without equations, by internal station 0, 10, .. 350.
    Form1->Button2->click();
    const QMap<FakeSpreadsheet::Cell, QString> plain = spreadsheet.cells;

    SetChains();
    dialogs.shown.clear();
    Form1->Button2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"坐标计算完成"});
    EXPECT_EQ(spreadsheet.cell(1, 10), QStringLiteral("备注"));
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(spreadsheet.cell(1, c), plain.value({1, c})) << c;

    struct Row {
        QString station;
        double internal;
        QString remark;
    };
    QList<Row> rows;
    for (int s = 0; s <= 90; s += 10)
        rows.append({QStringLiteral("K0+%1.000").arg(s, 3, 10, QLatin1Char('0')), double(s), {}});
    rows.append({QStringLiteral("K0+100.000=K0+150.000"), 100, QStringLiteral("短链50m")});
    for (int s = 160; s <= 240; s += 10)
        rows.append({QStringLiteral("K0+%1.000%2").arg(s).arg(s >= 230 ? QStringLiteral("(1)") : QString()),
                     s - 50.0, {}});
    rows.append({QStringLiteral("K0+250.000=K0+230.000"), 200, QStringLiteral("长链20m，改线")});
    for (int s = 240; s <= 380; s += 10)
        rows.append({QStringLiteral("K0+%1.000%2").arg(s).arg(s <= 250 ? QStringLiteral("(2)") : QString()),
                     s - 30.0, {}});

    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        const int sheetRow = i + 2;
        const int plainRow = static_cast<int>(r.internal / 10) + 2;
        SCOPED_TRACE(r.station.toStdString());
        EXPECT_EQ(spreadsheet.cell(sheetRow, 1), r.station);
        EXPECT_EQ(spreadsheet.cell(sheetRow, 8), r.station);
        EXPECT_EQ(spreadsheet.cell(sheetRow, 10), r.remark);
        for (int c = 2; c <= 7; ++c)
            EXPECT_EQ(spreadsheet.cell(sheetRow, c), plain.value({plainRow, c})) << c;
        EXPECT_EQ(spreadsheet.cell(sheetRow, 9), plain.value({plainRow, 9}));
    }
    EXPECT_TRUE(spreadsheet.cell(int(rows.size()) + 2, 1).isEmpty());
}

TEST_F(EquationsTest, InverseWritesTheDisplayedStationThatReadsBack)
{
    const struct {
        double internal;
        const char *displayed; // by hand; the plain text without equations
        const char *plain;
    } cases[] = {{80, "80", "80"}, {110, "160", "110"}, {190, "240(1)", "190"}, {210, "240(2)", "210"},
                 {300, "330", "300"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.displayed);
        const std::optional<survey::StakePoint> p = Form1->PointAtStation(c.internal);
        ASSERT_TRUE(p.has_value());
        Form3->Edit1->setText(QString::number(p->X, 'f', 4));
        Form3->Edit2->setText(QString::number(p->Y, 'f', 4));
        equationWindow->EquationTable().clearData();
        Form3->Button1Click();
        EXPECT_EQ(Form3->Edit3->text(), QString::fromUtf8(c.plain));
        SetChains();
        Form3->Button1Click();
        EXPECT_EQ(Form3->Edit3->text(), QString::fromUtf8(c.displayed));
        EXPECT_EQ(Form1->LineEquations()->toInternal(Form1->LineEquations()->read(Form3->Edit3->text())), c.internal);
    }
}

} // namespace
