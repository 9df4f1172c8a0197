// The elevation windows (whole line and single curve) across station
// equations: displayed stations typed and written, checked against the same
// windows without equations at the internal stations worked out by hand
// (tests/gui/equationchains.h).
#include "tests/gui/equationchains.h"
#include "tests/gui/windowsfixture.h"
#include "app/mainwindow.h"
#include "profile/profilewindow.h"
#include "profile/singlecurvewindow.h"

#include "core/base/numberformat.h"
#include "core/designdata/exampletables.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using ElevationEquationsTest = WindowsTest;

// A crest curve over both chains: grade-change point at internal 200, tangent
// 2000 * 0.09 / 2 = 90, so the curve runs from internal 110 to 290.
void SetCurveOverTheChains()
{
    // The 200 in this row is an internal station and stays as it is when the chains are loaded.
    // Read as a displayed station it would be internal 150, and the curve would shift by 50.
    survey::FillTable(Form4->ProfileTable(), survey::ProfileTableHeader(),
                      {{QStringLiteral("竖曲线"), "0.05", "-0.04", "2000", "200", "100"}}, 0);
}

QString SinglePoint(const QString &station)
{
    // Emptying the result first means a refused calculation returns an empty text and not the
    // elevation of the previous call.
    Form4->Edit2->clear();
    Form4->Edit1->setText(station);
    Form4->Button3Click();
    return Form4->Edit2->text();
}

// The workbook's rows below the header, each as its cell texts.
QList<QStringList> SheetRows(const FakeSpreadsheet &s, int columns)
{
    QList<QStringList> rows;
    // The first empty cell in column 1 ends the list, so the rows must follow each other without a
    // gap.
    for (int r = 2; !s.cell(r, 1).isEmpty(); ++r) {
        QStringList row;
        for (int c = 1; c <= columns; ++c)
            row << s.cell(r, c);
        rows << row;
    }
    return rows;
}

TEST_F(ElevationEquationsTest, SinglePointIsTheElevationAtItsInternalStation)
{
    SetCurveOverTheChains();
    // The offset is 50 between the breaks and 30 after the second one: 240(1) is 240 - 50 = 190,
    // 240(2) is 240 - 30 = 210 and K0+245.5(2) is 215.5. The cases cover the straight grades on
    // both sides of the curve, its start at 110 and its inside.
    const struct {
        const char *displayed;
        double internal; // by hand from the two chains
    } cases[] = {
        {"80", 80},         {"K0+080", 80},     {"160", 110},         {"K0+100=K0+150", 100},
        {"240(1)", 190},    {"240(2)", 210},    {"K0+245.5(2)", 215.5}, {"300", 270},
        {"387.14", 357.14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.displayed);
        // The chains are loaded again in each round because the second half of the round clears
        // them.
        SetEquationChains(*equationWindow);
        dialogs.clear();
        const QString across = SinglePoint(QString::fromUtf8(c.displayed));
        EXPECT_EQ(dialogs.texts(), QStringList{"单点高程计算完成"});
        // With an empty table displayed and internal stations are the same, so the same window
        // supplies its own reference value.
        equationWindow->EquationTable().clearData();
        EXPECT_EQ(across, SinglePoint(survey::FormatGeneral(c.internal)));
        // Two failed calculations would both be empty and compare equal, so this check gives the
        // one above its meaning.
        EXPECT_FALSE(across.isEmpty());
    }
}

TEST_F(ElevationEquationsTest, AmbiguousOrSkippedStationsAreRefusedThroughTheDialogs)
{
    SetEquationChains(*equationWindow);
    const survey::StationEquations equations = Form1->LineEquations().value();
    // The long chain runs 240 and 235 twice, so without a pass number they are ambiguous.
    // Displayed 120 lies in the stretch from 100 to 150 that the short chain skips.
    for (const char *text : {"240", "K0+235", "120"}) {
        SCOPED_TRACE(text);
        const QString expected = RefusalOf(equations, QString::fromUtf8(text));
        ASSERT_FALSE(expected.isEmpty());
        // The single point, and the batch by its first or its last station.
        for (QLineEdit *edit : {Form4->Edit1, Form4->Edit3, Form4->Edit4}) {
            // The three fields are set to valid stations in each round and one is then
            // overwritten, so the refusal can be traced to that field.
            Form4->Edit1->setText(QStringLiteral("80"));
            Form4->Edit3->setText(QStringLiteral("0"));
            Form4->Edit4->setText(QStringLiteral("300"));
            edit->setText(QString::fromUtf8(text));
            // The dash is a marker: a refused press must leave the result field as it was.
            Form4->Edit2->setText(QStringLiteral("-"));
            dialogs.clear();
            (edit == Form4->Edit1 ? Form4->Button3 : Form4->Button4)->click();
            EXPECT_EQ(dialogs.texts(), QStringList{expected});
            EXPECT_EQ(Form4->Edit2->text(), QStringLiteral("-"));
        }
    }
    // The batch checks both its ends before it creates a workbook, so a refusal leaves no empty
    // sheet behind.
    EXPECT_EQ(spreadsheet.workbooksAdded, 0);
    // A table that does not read names its row and column.
    equationWindow->EquationTable().setCell(2, survey::EquationColumn::Ahead, QStringLiteral("abc"));
    // The table error comes first, even for the batch, whose last station still holds the refused
    // 120.
    for (QPushButton *button : {Form4->Button3, Form4->Button4}) {
        dialogs.clear();
        button->click();
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("断链表第2行"))) << dialogs.texts()[0].toStdString();
    }
}

TEST_F(ElevationEquationsTest, BatchListsDisplayedStationsAndEachBreakOnce)
{
    SetCurveOverTheChains();
    // The reference: internal 0, 10, .. 350 without equations.
    Form4->Edit3->setText(QStringLiteral("0"));
    // Internal 350 is displayed 380, the end of the second run, so both runs cover the same
    // stretch: 36 stations at a spacing of 10.
    Form4->Edit4->setText(QStringLiteral("350"));
    Form4->Button4->click();
    QMap<double, QString> plain;
    for (const QStringList &row : SheetRows(spreadsheet, 2))
        plain[survey::ParseNumber(row[0])] = row[1];
    // Looking up a missing key in a QMap quietly gives an empty text, so the size is checked
    // before the elevations are used as a reference.
    ASSERT_EQ(plain.size(), 36);

    SetEquationChains(*equationWindow);
    Form4->Edit4->setText(QStringLiteral("K0+380"));
    dialogs.clear();
    Form4->Button4->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"批量计算高程完成"});
    EXPECT_EQ(spreadsheet.cell(1, 1), QStringLiteral("里程"));
    EXPECT_EQ(spreadsheet.cell(1, 2), QStringLiteral("高程"));
    EXPECT_EQ(spreadsheet.cell(1, 3), QStringLiteral("备注"));

    QList<QStringList> expected;
    // Up to the first break both stations agree. The break then gets one row carrying both of its
    // stations, and the elevation at internal 100.
    for (int s = 0; s <= 90; s += 10)
        expected.append({QString::number(s), plain[s], {}});
    expected.append({QStringLiteral("100=150"), plain[100], QStringLiteral("短链50m")});
    // Displayed 160 to 240 is internal 110 to 190. From 230 on the stations occur again after the
    // long chain, so they carry the pass number (1).
    for (int s = 160; s <= 240; s += 10)
        expected.append({QString::number(s) + (s >= 230 ? QStringLiteral("(1)") : QString()), plain[s - 50], {}});
    expected.append({QStringLiteral("250=230"), plain[200], QStringLiteral("长链20m，改线")});
    // After the second break the offset is 30, so 240 to 380 is internal 210 to 350, and the pass
    // number (2) ends with 250. With the two break rows this makes 36 rows again.
    for (int s = 240; s <= 380; s += 10)
        expected.append({QString::number(s) + (s <= 250 ? QStringLiteral("(2)") : QString()), plain[s - 30], {}});
    EXPECT_EQ(SheetRows(spreadsheet, 3), expected);
}

TEST_F(ElevationEquationsTest, SingleCurveToolTakesAndGivesDisplayedStations)
{
    TFormshuquxian *f = Formshuquxian;
    // The grade-change point typed as its displayed station 240(1), internal
    // 190: the curve runs from internal 100 (the short chain's break,
    // displayed 150) to 280 (displayed 310).
    const auto run = [&](const QString &point, const QString &wanted) {
        // With the box ticked the tool works out the one station in Edit6. Unticked, as in the
        // list below, it takes the same field as the spacing.
        f->Edit1->setText(point);
        f->CheckBox1->setChecked(true);
        f->Edit6->setText(wanted);
        dialogs.clear();
        f->Button2Click();
        return dialogs.texts().value(0);
    };
    const QString plainPoint = run(QStringLiteral("190"), QStringLiteral("215.5"));
    ASSERT_TRUE(plainPoint.startsWith(QStringLiteral("里程：215.5 高程为："))) << plainPoint.toStdString();
    EXPECT_EQ(f->Label21->text(), QStringLiteral("曲线起止：100---280"));

    SetEquationChains(*equationWindow);
    // The elevation must be identical and just the station text may differ, so the expected
    // message is the plain one with 215.5 replaced. The copy is needed because replace() changes
    // the string it is called on.
    EXPECT_EQ(run(QStringLiteral("240(1)"), QStringLiteral("K0+245.5(2)")),
              QString(plainPoint).replace(QStringLiteral("215.5"), QStringLiteral("245.5(2)")));
    EXPECT_EQ(f->Label21->text(), QStringLiteral("曲线起止：150---310"));
    EXPECT_EQ(dialogs.texts().value(1), QStringLiteral("坐标计算完成"));

    // A bare repeated station goes to the error report in the core's words.
    const QString refusal = RefusalOf(Form1->LineEquations().value(), QStringLiteral("240"));
    f->Edit1->setText(QStringLiteral("240"));
    dialogs.clear();
    f->Button1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{refusal});

    // The list over the curve, against the one without equations.
    const auto list = [&](const QString &point) {
        f->Edit1->setText(point);
        f->CheckBox1->setChecked(false);
        f->Edit6->setText(QStringLiteral("10"));
        f->Button2Click();
        return SheetRows(spreadsheet, 3);
    };
    // The reference list has to be made without equations, so the chains are cleared and loaded
    // again afterwards.
    equationWindow->EquationTable().clearData();
    QMap<double, QString> plain;
    for (const QStringList &row : list(QStringLiteral("190"))) {
        EXPECT_TRUE(row[2].isEmpty());
        plain[survey::ParseNumber(row[0])] = row[1];
    }
    ASSERT_EQ(plain.size(), 19); // 100 .. 280
    SetEquationChains(*equationWindow);
    // The curve starts exactly on the short chain's break, so the list opens with the break row
    // and not with a plain 150 as the label shows it.
    QList<QStringList> expected{{QStringLiteral("100=150"), plain[100], QStringLiteral("短链50m")}};
    for (int s = 160; s <= 240; s += 10)
        expected.append({QString::number(s) + (s >= 230 ? QStringLiteral("(1)") : QString()), plain[s - 50], {}});
    expected.append({QStringLiteral("250=230"), plain[200], QStringLiteral("长链20m，改线")});
    // The list ends at displayed 310, which is internal 280, the end of the curve. That gives 1 +
    // 9 + 1 + 8 = 19 rows, as many as in the reference.
    for (int s = 240; s <= 310; s += 10)
        expected.append({QString::number(s) + (s <= 250 ? QStringLiteral("(2)") : QString()), plain[s - 30], {}});
    EXPECT_EQ(list(QStringLiteral("240(1)")), expected);
    EXPECT_EQ(spreadsheet.cell(1, 3), QStringLiteral("备注"));
}

} // namespace
