// Station equations through the command-line tool: a generated line with one
// short and one long chain, stake, elevation and inverse in displayed stations
// against the same runs in internal stations, converted by hand here.
#include "clirunner.h"
#include "../bandsbyhand.h"
#include "../scanfixture.h"

#include "core/base/numberformat.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"
#include "core/line/elementtable.h"
#include "core/stations/equationtable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace survey;

namespace {

// A straight from 0 to 600, a right arc of radius 800 to 1400 and a straight
// to 3000 (internal stations). Short chain 500 = 560 at internal 500, long
// chain 1560 = 1480 at internal 1500, so displayed stations run 0..500,
// 560..1560, 1480..2980 and 1480..1560 is run over twice.
struct GeneratedLine {
    // Declared before the two paths, since members are initialised in this order and both paths
    // are built from the folder. The files vanish with the object, so it must outlive the runs
    // that read them.
    QTemporaryDir dir;
    QString elements = dir.filePath(QStringLiteral("line.txt"));
    QString equations = dir.filePath(QStringLiteral("equations.txt"));

    // Works out where each element starts from the one before it, so that the three join without a
    // gap or a kink, then saves the element table and the equation table.
    GeneratedLine()
    {
        const double a0 = 30;
        const double radius = 800;
        const double turn = 800 / radius; // radians along the arc
        // The arc turns 800 / 800 = 1 radian, so its chord is 2 * 800 * sin(0.5), about 767.08.
        const double chord = 2 * radius * std::sin(turn / 2);
        // The chord points half the turn past the starting azimuth: 30 degrees plus about 28.65.
        // The turn is added because the arc bends right and azimuths grow clockwise, with x along
        // cos and y along sin.
        const double chordAzimuth = a0 * std::numbers::pi / 180 + turn / 2;
        const double x1 = 1000 + 600 * std::cos(a0 * std::numbers::pi / 180);
        const double y1 = 2000 + 600 * std::sin(a0 * std::numbers::pi / 180);
        const double x2 = x1 + chord * std::cos(chordAzimuth);
        const double y2 = y1 + chord * std::sin(chordAzimuth);
        // The last straight leaves along the arc's end tangent, a full turn on: about 87.296
        // degrees.
        const double a2 = a0 + turn * 180 / std::numbers::pi;
        auto n = [](double v) { return FormatGeneral(v); };
        TextTable table(ElementColumn::Count, 4);
        table.setRowTexts(0, ElementTableHeader());
        table.setRowTexts(1, {"直线", "0", "600", "1000", "2000", n(a0), "无", "0", "0"});
        table.setRowTexts(2, {"圆曲线", "600", "1400", n(x1), n(y1), n(a0), "右", "800", "800"});
        table.setRowTexts(3, {"直线", "1400", "3000", n(x2), n(y2), n(a2), "无", "0", "0"});
        SaveGridFile(table, elements);
        auto eq = MakeEquationTable();
        // Row 0 is left to the table's header, so two equations need three rows and are written
        // from row 1.
        eq->setRowCount(3);
        eq->setRowTexts(1, {"500", "560", "", ""});
        // Typed in the K form, where the first equation uses plain numbers, so both notations are
        // read. Its remark turns up again in the batch listing.
        eq->setRowTexts(2, {"K1+560", "K1+480", "", "改线"});
        SaveGridFile(*eq, equations);
    }

    // The hand-written conversion: displayed station of a segment to internal.
    static double Internal(double displayed, int segment)
    {
        // The short chain skips 60 and the long chain repeats 80, so the shifts are 0, -60 and
        // +20. For example 1480 in segment 2 gives 1500, the place of the break, and 2980 gives
        // 3000, the line's end. The segment must be passed in, because 1480 to 1560 exists in two
        // of them.
        return segment == 0 ? displayed : segment == 1 ? displayed - 60 : displayed - 60 + 80;
    }
};

// An equation table of these rows, saved as eq.txt in the folder.
QString SaveEquations(const QTemporaryDir &dir, const QList<QStringList> &rows)
{
    // The name is fixed, so a second call with the same folder replaces the first table.
    const QString file = dir.filePath(QStringLiteral("eq.txt"));
    auto eq = MakeEquationTable();
    // One row more than the equations, for the header in row 0.
    eq->setRowCount(static_cast<int>(rows.size()) + 1);
    for (qsizetype k = 0; k < rows.size(); ++k)
        eq->setRowTexts(static_cast<int>(k) + 1, rows[k]);
    SaveGridFile(*eq, file);
    return file;
}

// Gives a copy of the row without these columns, so that rows which differ only in station text or
// remarks can be compared whole. The columns must be listed in ascending order and exist in the
// row.
QStringList Without(QStringList row, std::initializer_list<int> columns)
{
    // Removing from the back keeps the remaining indexes valid: for {0, 7, 9} column 9 goes first,
    // and 7 and 0 have not moved.
    for (auto c = std::rbegin(columns); c != std::rend(columns); ++c)
        row.removeAt(*c);
    return row;
}

} // namespace

TEST(CliEquations, StakeAndElevationAtDisplayedStationsAreTheInternalOnes)
{
    GeneratedLine line;
    // What is typed, how the tool writes it back, and the same place in internal stations. By hand
    // 700 is 640, 1500(1) is 1440, 1500(2) is 1520 and K2+000 is 2020. A pass number is written
    // only where the displayed station occurs twice.
    const struct { const char *typed; const char *written; double internal; } cases[] = {
        {"300", "300", 300},          {"700", "700", GeneratedLine::Internal(700, 1)},
        {"1500(1)", "1500(1)", GeneratedLine::Internal(1500, 1)},
        {"1500(2)", "1500(2)", GeneratedLine::Internal(1500, 2)},
        {"K2+000", "2000", GeneratedLine::Internal(2000, 2)},
        {"1560=1480", "1480(2)", 1500}, // a break names the place after it
        {"560", "560", 500},
    };
    QStringList displayedArgs = {"stake", "--elements", line.elements, "--equations", line.equations, "--left", "3"};
    QStringList internalArgs = {"stake", "--elements", line.elements, "--left", "3"};
    QStringList elevationDisplayed = {"elevation", "--equations", line.equations};
    QStringList elevationInternal = {"elevation"};
    // All four argument lists grow in the same order, so row k of each output belongs to case k -
    // 1, row 0 being the header.
    for (const auto &c : cases) {
        displayedArgs << "--station" << c.typed;
        elevationDisplayed << "--station" << c.typed;
        internalArgs << "--station" << FormatGeneral(c.internal);
        elevationInternal << "--station" << FormatGeneral(c.internal);
    }
    const CliRun displayed = RunCli(displayedArgs);
    const CliRun internal = RunCli(internalArgs);
    ASSERT_EQ(displayed.exitCode, 0) << displayed.errText().toStdString();
    ASSERT_EQ(internal.exitCode, 0) << internal.errText().toStdString();
    const auto d = displayed.rows();
    const auto i = internal.rows();
    ASSERT_EQ(d.size(), static_cast<qsizetype>(std::size(cases)) + 1);
    // The remarks column comes last and appears only with equations, which is why column 9 is
    // dropped from the displayed rows alone below.
    EXPECT_EQ(d[0].last(), QStringLiteral("备注"));
    for (qsizetype k = 1; k < d.size(); ++k) {
        const auto &c = cases[k - 1];
        EXPECT_EQ(d[k][0], QString::fromUtf8(c.written)) << c.typed;
        EXPECT_EQ(d[k][7], QString::fromUtf8(c.written)) << c.typed;
        // Columns 0 and 7 carry the station text and must differ between the runs. Everything else
        // is compared as printed, so coordinates have to agree to the last digit.
        EXPECT_EQ(Without(d[k], {0, 7, 9}), Without(i[k], {0, 7})) << c.typed;
    }

    const CliRun he = RunCli(elevationDisplayed);
    const CliRun hi = RunCli(elevationInternal);
    ASSERT_EQ(he.exitCode, 0) << he.errText().toStdString();
    const auto e = he.rows();
    const auto ei = hi.rows();
    ASSERT_EQ(e.size(), ei.size());
    for (qsizetype k = 1; k < e.size(); ++k) {
        EXPECT_EQ(e[k][0], QString::fromUtf8(cases[k - 1].written));
        EXPECT_EQ(e[k][1], ei[k][1]) << cases[k - 1].typed;
    }
}

TEST(CliEquations, ABareStationInTheRepeatedStretchIsRefusedNamingBothPlaces)
{
    GeneratedLine line;
    // 1500 and K1+500 lie in the stretch run over twice, so they name two places. 530 lies in the
    // gap from 500 to 560 that the short chain skips, so it names none. All three are refused with
    // exit code 2, a single line of error and no partial table.
    for (const QStringList &args :
         {QStringList{"stake", "--elements", line.elements, "--equations", line.equations, "--station", "1500"},
          QStringList{"elevation", "--equations", line.equations, "--station", "K1+500"},
          QStringList{"stake", "--elements", line.elements, "--equations", line.equations, "--station", "530"}}) {
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.errLines(), 1) << r.errText().toStdString();
    }
    // The message must offer both spellings that would be accepted, so the user can pick one.
    const CliRun r = RunCli({"stake", "--elements", line.elements, "--equations", line.equations, "--station", "1500"});
    EXPECT_TRUE(r.errText().contains(QStringLiteral("1500(1)"))) << r.errText().toStdString();
    EXPECT_TRUE(r.errText().contains(QStringLiteral("1500(2)"))) << r.errText().toStdString();
}

TEST(CliEquations, ABatchListsWholeStationsPerSegmentAndEachBreakOnce)
{
    GeneratedLine line;
    const CliRun r = RunCli({"stake", "--elements", line.elements, "--equations", line.equations, "--interval", "100"});
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    // These three lists grow together, one entry to each expected row: station text, internal
    // station and remark. Rows follow internal stations, not displayed ones.
    QStringList expected;
    QList<double> internal;
    QStringList remarks;
    // Stops at 400 because 500 is the break itself, listed once as "500=560" and not as a whole
    // station of its own.
    for (int v = 0; v <= 400; v += 100)
        expected << QString::number(v), internal << v, remarks << "";
    // The remark's length is the jump: 560 - 500 = 60.
    expected << "500=560", internal << 500, remarks << QStringLiteral("短链60m");
    // 600 is the first multiple of 100 after 560. The multiples are taken in displayed stations,
    // so the internal ones run 540, 640 and so on to 1340.
    for (int v = 600; v <= 1400; v += 100)
        expected << QString::number(v), internal << GeneratedLine::Internal(v, 1), remarks << "";
    expected << "1500(1)", internal << GeneratedLine::Internal(1500, 1), remarks << "";
    // The break falls between the two places called 1500, at internal 1440 and 1520. Its remark
    // gives 1560 - 1480 = 80 and then the equation's own remark.
    expected << "1560=1480", internal << 1500, remarks << QStringLiteral("长链80m，改线");
    expected << "1500(2)", internal << GeneratedLine::Internal(1500, 2), remarks << "";
    // The listing ends at 2900, since the line's end at 2980 is not a multiple of 100.
    for (int v = 1600; v <= 2900; v += 100)
        expected << QString::number(v), internal << GeneratedLine::Internal(v, 2), remarks << "";

    QStringList internalArgs = {"stake", "--elements", line.elements};
    // The reference run is given the converted stations one by one, so it depends on neither the
    // equations nor the interval.
    for (double s : internal)
        internalArgs << "--station" << FormatGeneral(s);
    const auto rows = r.rows();
    const auto reference = RunCli(internalArgs).rows();
    ASSERT_EQ(rows.size(), expected.size() + 1);
    ASSERT_EQ(reference.size(), rows.size());
    for (qsizetype k = 1; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k][0], expected[k - 1]);
        EXPECT_EQ(rows[k][9], remarks[k - 1]) << expected[k - 1].toStdString();
        EXPECT_EQ(Without(rows[k], {0, 7, 9}), Without(reference[k], {0, 7})) << expected[k - 1].toStdString();
    }
    // Length = end - start + Σ长链 - Σ短链: 3000 = 2980 - 0 + 80 - 60, so the
    // last displayed station 2980 is the line's end, internal 3000.
    const CliRun end = RunCli({"stake", "--elements", line.elements, "--equations", line.equations, "--station", "2980"});
    const CliRun lineEnd = RunCli({"stake", "--elements", line.elements, "--station", "3000"});
    ASSERT_EQ(end.exitCode, 0);
    EXPECT_EQ(Without(end.rows()[1], {0, 7, 9}), Without(lineEnd.rows()[1], {0, 7}));
}

TEST(CliEquations, InverseWritesTheDisplayedStationThatReadsBack)
{
    GeneratedLine line;
    // Points 3 m left of the line at internal stations, from the run without equations.
    const struct { double internal; const char *displayed; } cases[] = {
        {250, "250"}, {800, "860"}, {1450, "1510(1)"}, {1510, "1490(2)"}, {2600, "2580"},
    };
    QStringList args = {"stake", "--elements", line.elements, "--left", "3"};
    for (const auto &c : cases)
        args << "--station" << FormatGeneral(c.internal);
    const auto stakes = RunCli(args).rows();
    ASSERT_EQ(stakes.size(), static_cast<qsizetype>(std::size(cases)) + 1);
    QByteArray points;
    // The coordinates are passed on as the printed text of the stake run, so the inverse has to
    // find the station from rounded values.
    for (qsizetype k = 1; k < stakes.size(); ++k)
        points += QStringLiteral("P%1,%2,%3\n").arg(k).arg(stakes[k][1], stakes[k][2]).toUtf8();

    // The "-" makes the tool read its points from standard input, which RunCli fills from the
    // second argument.
    const CliRun r = RunCli({"inverse", "--elements", line.elements, "--equations", line.equations, "--points", "-"}, points);
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), stakes.size());
    for (qsizetype k = 1; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k][3], QString::fromUtf8(cases[k - 1].displayed));
        // The offset comes back as the 3 m to the left that the points were staked with.
        EXPECT_EQ(rows[k][4], QStringLiteral("左边距=3"));
        // The written station reads back to the same place.
        const CliRun back = RunCli({"stake", "--elements", line.elements, "--equations", line.equations, "--left", "3",
                                    "--station", rows[k][3]});
        ASSERT_EQ(back.exitCode, 0) << back.errText().toStdString();
        // Columns 1 and 2 are the coordinates. Matching them closes the circle: the written
        // station, pass number included, leads to the very point that was put in.
        EXPECT_EQ(back.rows()[1][1], stakes[k][1]);
        EXPECT_EQ(back.rows()[1][2], stakes[k][2]);
    }
}

TEST(CliEquations, EquationFilesThatCannotHoldAreRefusedNamingTheRow)
{
    GeneratedLine line;
    // The first row has a break before the line's start at 0, the second a text that is no
    // station. Both messages count table rows from the first one under the header.
    const struct { QStringList row; const char *said; } cases[] = {
        {{"-10", "20"}, "断链表第1行：断链前里程 -K0+010.000 不在线路起点 K0+000.000 之后"},
        {{"500", "abc"}, "断链表第1行“断链后里程”：'abc' 不是有效的里程"},
    };
    for (const auto &c : cases) {
        auto eq = MakeEquationTable();
        eq->setRowCount(2);
        eq->setRowTexts(1, c.row);
        const QString file = line.dir.filePath(QStringLiteral("bad.txt"));
        SaveGridFile(*eq, file);
        // Station 100 is on the line and far from any break, so the refusal can only come from the
        // table.
        const CliRun r = RunCli({"stake", "--elements", line.elements, "--equations", file, "--station", "100"});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.errText().contains(QString::fromUtf8(c.said))) << r.errText().toStdString();
    }
}

TEST(CliEquations, ExcavationWritesTheRouteStationAsDisplayed)
{
    // A long chain on the example route: 110 = 100 at internal 110, so from
    // there displayed = internal - 10 and 100..110 is run over twice.
    QTemporaryDir dir;
    const QString equations = SaveEquations(dir, {{"110", "100"}});
    const CliRun plain = RunCli({"excavation", "--points", Fixture("scan.csv")});
    const CliRun displayed = RunCli({"excavation", "--points", Fixture("scan.csv"), "--equations", equations});
    // Compared with the plain run and not with 0, since only the equations' effect matters here.
    ASSERT_EQ(displayed.exitCode, plain.exitCode) << displayed.errText().toStdString();
    const auto p = plain.rows();
    const auto d = displayed.rows();
    ASSERT_EQ(d.size(), p.size());
    for (qsizetype k = 1; k < d.size(); ++k) {
        bool isNumber = false;
        // Column 6 is the route station. The plain run gives it in internal stations, from which
        // the displayed text is worked out below.
        const double x = p[k][6].toDouble(&isNumber);
        if (!isNumber) { // a point off the line keeps its text
            EXPECT_EQ(d[k], p[k]);
            continue;
        }
        QString expected = FormatGeneral(x < 110 ? x : x - 10);
        // Both passes of 100 to 110 are named: internal 105 becomes "105(1)", 115 becomes "105(2)"
        // and 125 plain "115". The first test leaves out 110 because the break belongs to the
        // second pass, as "100(2)". The second includes internal 120, which shows the repeated
        // 110.
        if (x >= 100 && x < 110)
            expected += QStringLiteral("(1)");
        else if (x >= 110 && x - 10 <= 110)
            expected += QStringLiteral("(2)");
        EXPECT_EQ(d[k][6], expected) << p[k][6].toStdString();
        EXPECT_EQ(Without(d[k], {6}), Without(p[k], {6}));
    }
}

// --summary with --equations: the bands cut in displayed stations on each
// chain segment of the example route, against the bands worked out by hand
// from the points' own stations (tests/bandsbyhand.h).
TEST(CliEquations, SummaryBandsAreCutInDisplayedStations)
{
    QTemporaryDir dir;
    // The short chain adds 50 from internal 100 on. Displayed 250.4 is then internal 200.4, where
    // the long chain takes off 20.4 and leaves a shift of 29.6.
    const QString equations = SaveEquations(dir, {{"100", "150"}, {"K0+250.400", "K0+230"}});
    // Three points on the outline at each station, kept off the bands' ends,
    // where the chain's station might fall either side.
    const double widths[] = {1.0, 7.3};
    std::vector<double> stations;
    std::vector<scanfixture::KnownPoint> points;
    // Runs from before the first break to beyond internal 200.4, so there are points on all three
    // segments.
    for (double s = 94.137; s < 216; s += 0.613) {
        // Band ends lie half a width off the multiples of the width, counted in displayed
        // stations. With width 1 a displayed 150.5 gives a remainder of 0 and is skipped, as is
        // anything closer than 0.002 to an end. Both widths are checked together because one scan
        // serves both.
        bool nearAnEnd = false;
        for (const bandsbyhand::Piece &p : bandsbyhand::kPieces)
            for (double w : widths)
                if (s >= p.internalFrom && s < p.internalTo)
                    nearAnEnd = nearAnEnd || std::fabs(std::remainder((s + p.shift) / w - 0.5, 1.0)) * w < 0.002;
        if (nearAnEnd)
            continue;
        stations.push_back(s);
        for (scanfixture::KnownPoint k : scanfixture::MakeScan(s, 1, 1, 3)) {
            // Renumbered across the whole scan, since each call of MakeScan only knows its own
            // station's points.
            k.name = QStringLiteral("P%1").arg(points.size() + 1);
            points.push_back(k);
        }
    }
    // One entry a point, not one a station, because the bands count points.
    std::vector<double> pointStations;
    for (const auto &k : points)
        pointStations.push_back(k.station);
    const QString file = dir.filePath(QStringLiteral("scan.csv"));
    {
        // The inner block closes the file, so its bytes are on disk before the tool reads them.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(scanfixture::ToCsv(points));
    }
    for (double w : widths) {
        const QStringList args = {"excavation", "--points", file, "--summary", "--band", FormatGeneral(w)};
        const CliRun r = RunCli(args + QStringList{"--equations", equations});
        ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
        const auto rows = r.rows();
        const std::vector<bandsbyhand::HandBand> hand = bandsbyhand::BandsByHand(pointStations, w);
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(hand.size()) + 5) << w; // header, bands, 全部 and three counts
        for (size_t i = 0; i < hand.size(); ++i) {
            const bandsbyhand::HandBand &h = hand[i];
            // The pass is named where the long chain repeats 230 .. 250.4.
            const auto text = [&](double v) {
                // Both ends count as repeated, so 230 and 250.4 get a pass too. The gap the short
                // chain leaves needs none, as no station occurs twice there.
                const QString pass = v >= 230 && v <= 250.4 ? QStringLiteral("(%1)").arg(h.segment) : QString();
                return FormatGeneral(Round3(v)) + pass;
            };
            const QStringList &row = rows[static_cast<qsizetype>(i) + 1];
            EXPECT_EQ(row[0], text(h.from)) << w << " band " << i;
            EXPECT_EQ(row[1], text(h.to)) << w << " band " << i;
            EXPECT_EQ(row[2], QString::number(h.count)) << w << " band " << i;
        }
        // The whole scan counts the same points as without equations.
        const auto plain = RunCli(args).rows();
        // The last four rows are the total and the three counts, which do not depend on where
        // bands are cut.
        EXPECT_EQ(rows.mid(rows.size() - 4), plain.mid(plain.size() - 4)) << w;
        // Guards against equations that are quietly ignored, which would let the totals agree for
        // the wrong reason.
        EXPECT_NE(rows, plain) << w;
    }
}

TEST(CliEquations, AnEmptyEquationTableChangesNoText)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("none.txt"));
    // The table is saved as it is made, with no equation added to it.
    SaveGridFile(*MakeEquationTable(), empty);
    // Covers each subcommand, with K notation, a pass number and summary bands among them, since
    // station text is handled in all of these.
    const QList<QStringList> runs = {
        {"stake", "--interval", "10", "--stations", "k"},
        {"stake", "--station", "120", "--station", "81.018", "--station", "400"},
        {"stake", "--station", "120(1)"},
        {"elevation", "--from", "2000", "--to", "2100", "--interval", "7"},
        {"inverse", "--points", Fixture("points.csv"), "--elements", Fixture("straight.txt")},
        {"excavation", "--points", Fixture("scan.csv")},
        {"excavation", "--points", Fixture("scan.csv"), "--summary", "--band", "0.37"},
    };
    for (const QStringList &args : runs) {
        const CliRun without = RunCli(args);
        const CliRun with = RunCli(args + QStringList{"--equations", empty});
        EXPECT_EQ(with.exitCode, without.exitCode) << args.join(' ').toStdString();
        // Output and errors are compared byte for byte whatever the exit code, so a run that is
        // refused must also be refused in the same words.
        EXPECT_EQ(with.out, without.out) << args.join(' ').toStdString();
        EXPECT_EQ(with.err, without.err) << args.join(' ').toStdString();
    }
}
