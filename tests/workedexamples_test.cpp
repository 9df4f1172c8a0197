// The worked examples at the top of the main core headers, line for line, so
// that they keep compiling and keep saying what they say.
#include "scanfixture.h"

#include "core/designdata/exampletables.h"
#include "core/designdata/jdmethod.h"
#include "core/designdata/landxml.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/line/inverse.h"
#include "core/tunnel/scanbatch.h"

#include <QDebug>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace survey;

namespace {
constexpr double kMillimetre = 0.001;
}

TEST(WorkedExample, Alignment)
{
    TextTable table(ElementColumn::Count, 2); // the header row and one element row
    table.setRowTexts(1, {"直线", "0", "100", "1000", "2000", "0", "无", "0", "0"});
    const Alignment line(table);
    const std::optional<StakePoint> p = line.pointAt(50); // nothing where no row holds the station
    // p->X 1050, p->Y 2000, p->azimuth 0; line.find(50) == 1

    ASSERT_TRUE(p);
    EXPECT_NEAR(p->X, 1050, kMillimetre);
    EXPECT_NEAR(p->Y, 2000, kMillimetre);
    EXPECT_NEAR(p->azimuth, 0, 1e-9);
    EXPECT_EQ(line.find(50), 1);
    EXPECT_FALSE(line.pointAt(100.5));
}

TEST(WorkedExample, Inverse)
{
    TextTable table(ElementColumn::Count, 2);
    table.setRowTexts(1, {"直线", "0", "100", "1000", "2000", "0", "无", "0", "0"});
    const Alignment line(table);
    const InverseResult r = InverseStation(line, 1050, 1990);
    // r.station 50, r.side LineSide::Left, r.signedOffset -10; r.texts.offset "左边距=10"

    EXPECT_NEAR(r.station, 50, kMillimetre);
    EXPECT_EQ(r.side, LineSide::Left);
    EXPECT_NEAR(r.signedOffset, -10, kMillimetre);
    EXPECT_EQ(r.texts.offset, QStringLiteral("左边距=10"));
}

TEST(WorkedExample, LandXml)
{
    // A straight, then a right-hand arc of R 100 over a quarter circle.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("主线.xml"));
    QFile out(fileName);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(R"(<?xml version="1.0"?>
<LandXML version="1.2"><Alignments><Alignment name="A" staStart="0"><CoordGeom>
<Line length="101"><Start>0 0</Start><End>100 0</End></Line>
<Curve rot="cw" radius="100"><Start>100 0</Start><Center>100 100</Center><End>200 100</End></Curve>
</CoordGeom></Alignment></Alignments></LandXML>)");
    out.close();

    const LandXmlImport imp = ImportLandXml(OpenLandXmlFile(fileName));
    TextTable elements(ElementColumn::Count, 1);
    FillTable(elements, ElementTableHeader(), imp.elementRows); // profileRows likewise, when not empty
    for (const LandXmlWarning &w : imp.warnings)
        qWarning().noquote() << LandXmlWarningText(w);

    ASSERT_EQ(CountElements(elements), 2);
    const Tinput arc = ReadElement(elements, 2);
    EXPECT_EQ(arc.turn, TurnDirection::Right);
    EXPECT_NEAR(arc.endStation - arc.startStation, 100 * std::numbers::pi / 2, kMillimetre);
    ASSERT_EQ(imp.warnings.size(), 1); // the declared 101 m against the points' 100 m
    EXPECT_EQ(imp.warnings[0].kind, LandXmlWarningKind::DeclaredLength);
    EXPECT_EQ(imp.warnings[0].line, 3);
}

TEST(WorkedExample, JdMethod)
{
    JdLine line{0, 0, 1000, {}, 0, 1000};                  // start X, Y, station; JDs; end X, Y
    line.points.push_back({"JD1", 500, 500, 300, 60, 60}); // name, X, Y, R, Ls1, Ls2
    const JdResult result = ComputeJdLine(line); // throws CalcError naming the JD at fault
    const JdCurve &jd1 = result.curves.front();  // deflection 90, t1 = t2 330.490, zh, hz, ...
    // result.elementRows: straight, transition, arc, transition, straight, as element table rows

    // The textbook series of the shifts, p = Ls²/24R - Ls⁴/2688R³ and
    // q = Ls/2 - Ls³/240R², give T = (R + p) tan(α/2) + q.
    const double R = 300, Ls = 60;
    const double p = Ls * Ls / (24 * R) - std::pow(Ls, 4) / (2688 * std::pow(R, 3));
    const double q = Ls / 2 - std::pow(Ls, 3) / (240 * R * R);
    EXPECT_NEAR(jd1.deflection, 90, 1e-9);
    EXPECT_NEAR(jd1.t1, (R + p) * std::tan(std::numbers::pi / 4) + q, kMillimetre / 10);
    EXPECT_NEAR(jd1.t1, 330.490, kMillimetre);
    EXPECT_NEAR(jd1.t2, jd1.t1, 1e-9);
    ASSERT_EQ(result.elementRows.size(), 5);
    EXPECT_EQ(result.elementRows[2][ElementColumn::Turn], QStringLiteral("右"));
}

TEST(WorkedExample, ScanBatch)
{
    const auto known = scanfixture::MakeScan(60, 40, 3, 5);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("scan.csv"));
    QFile out(fileName);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(scanfixture::ToCsv(known));
    out.close();
    const auto routeTable = MakeExampleElementTable();
    const auto profileTable = MakeExampleProfileTable();
    const auto sectionTable = MakeExampleSectionTable();
    const TextTable &route = *routeTable, &profile = *profileTable, &section = *sectionTable;

    const ScanTables tables{route.texts(), profile.texts(), section.texts()};
    const QByteArray bytes = ReadPointFileBytes(fileName);
    const ScanPointFile file = ParseScanPoints(bytes, GuessScanFormat(PreviewLines(bytes, 20)));
    const std::vector<ScanResult> results = CheckScanPoints(tables, file.points);
    // results[i] is file.points[i]'s verdict, amount (+ over-, - under-break) and station

    ASSERT_EQ(results.size(), known.size());
    for (std::size_t i = 0; i < known.size(); ++i) {
        EXPECT_NEAR(results[i].amount, known[i].amount, kMillimetre + 1e-9) << known[i].name.toStdString();
        EXPECT_NEAR(results[i].station, known[i].station, kMillimetre) << known[i].name.toStdString();
    }
}
