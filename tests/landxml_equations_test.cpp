// Station equations through LandXML: <StaEquation> into the equation table
// (the element and profile rows staying in internal stations), displayed
// stations against a reference worked out by hand, a public railway data set,
// and the round trip through the export.
#include "core/designdata/exampletables.h"
#include "core/designdata/landxml.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/line/elementtable.h"
#include "core/line/inverse.h"
#include "core/profile/profile.h"
#include "core/stations/equationtable.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace survey;

namespace {

constexpr double kMillimetre = 0.001;

std::unique_ptr<TextTable> Table(int columns, const QStringList &header, const QList<QStringList> &rows)
{
    auto t = std::make_unique<TextTable>(columns, 1);
    FillTable(*t, header, rows);
    return t;
}

// The import's three tables, as a window or the command line holds them.
struct Imported {
    std::unique_ptr<TextTable> elements;
    std::unique_ptr<TextTable> profile;
    std::unique_ptr<TextTable> equationTable;
    StationEquations equations;
};

Imported Tables(const LandXmlImport &imp)
{
    Imported t;
    t.elements = Table(ElementColumn::Count, ElementTableHeader(), imp.elementRows);
    t.profile = Table(ProfileColumn::Count, ProfileTableHeader(), imp.profileRows);
    t.equationTable = Table(EquationColumn::Count, EquationTableHeader(), imp.equationRows);
    const Alignment line(*t.elements);
    t.equations = ReadStationEquations(*t.equationTable,
                                       LineExtent{line.element(1).startStation, line.element(line.count()).endStation});
    return t;
}

StakePoint StakeDisplayed(const Imported &t, const QString &station)
{
    const Alignment line(*t.elements);
    const auto p = line.pointAt(t.equations.toInternal(t.equations.read(station)));
    if (!p)
        throw CalcError(QStringLiteral("no point at ") + station);
    return *p;
}

QStringList Texts(const LandXmlWarnings &warnings)
{
    QStringList texts;
    for (const LandXmlWarning &w : warnings)
        texts << LandXmlWarningText(w);
    return texts;
}

// A straight due north (X = northing) from X = 0, station 0 at its start, so
// that the internal station of a point is its X.
QByteArray NorthLine(double length, const QByteArray &equations, const QByteArray &profile = {})
{
    return QByteArray(R"(<?xml version="1.0"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
<Alignments><Alignment name="N" staStart="0"><CoordGeom>
<Line><Start>0 500</Start><End>)") +
           QByteArray::number(length / 2) + R"( 500</End></Line>
<Line><Start>)" + QByteArray::number(length / 2) + " 500</Start><End>" + QByteArray::number(length) +
           R"( 500</End></Line>
</CoordGeom>
)" + equations + profile + "</Alignment></Alignments></LandXML>\n";
}

} // namespace

TEST(LandXmlEquations, EachStaEquationBecomesARowOfTheEquationTable)
{
    // An equation 150 m along a 200 m line from station 1000, as LandXML 1.2
    // writes it (staInternal) and as 1.0 does (staBack alone).
    const struct { const char *equation; QStringList row; double displayedAt1175; } cases[] = {
        {R"(<StaEquation staInternal="1150" staBack="1150" staAhead="1140" desc="改线"/>)", {"1150", "1140", "", "改线"}, 1165},
        {R"(<StaEquation staInternal="1150" staAhead="1165.5"/>)", {"1150", "1165.5", "", ""}, 1190.5},
        {R"(<StaEquation staBack="1150" staAhead="1140"/>)", {"1150", "1140", "", ""}, 1165},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.equation);
        const QByteArray doc = QByteArray(R"(<?xml version="1.0"?>
<LandXML version="1.2"><Alignments><Alignment name="A" staStart="1000"><CoordGeom>
<Line><Start>0 0</Start><End>100 0</End></Line><Line><Start>100 0</Start><End>200 0</End></Line>
</CoordGeom>)") + c.equation + "</Alignment></Alignments></LandXML>";
        const LandXmlImport imp = ImportLandXml(doc);
        // The rows are not cut: they run on in internal stations.
        ASSERT_EQ(imp.elementRows.size(), 2);
        EXPECT_EQ(imp.elementRows[1][ElementColumn::StartStation], QStringLiteral("1100"));
        EXPECT_EQ(imp.elementRows[1][ElementColumn::EndStation], QStringLiteral("1200"));
        ASSERT_EQ(imp.equationRows.size(), 1);
        EXPECT_EQ(imp.equationRows[0], c.row);
        const Imported t = Tables(imp);
        EXPECT_EQ(t.equations.toDisplayed(1175).value, c.displayedAt1175);
        EXPECT_NEAR(StakeDisplayed(t, QString::number(c.displayedAt1175)).X, 175, 1e-9);
    }
}

// A line of 1000 m with a short chain of 50 m at 300 and a long chain of 50 m
// at internal 600 (displayed 650 back to 600), and a profile rising 1 % from
// 10 m at the start. Displayed stations against their internal stations
// reckoned by hand.
TEST(LandXmlEquations, ShortAndLongChainAgainstAHandReckoning)
{
    const QByteArray doc = NorthLine(1000,
                                     R"(<StaEquation staInternal="300" staBack="300" staAhead="350"/>
<StaEquation staInternal="600" staBack="650" staAhead="600"/>
)",
                                     R"(<Profile><ProfAlign name="p"><PVI>0 10</PVI><PVI>1000 20</PVI></ProfAlign></Profile>)");
    const LandXmlImport imp = ImportLandXml(doc);
    EXPECT_EQ(imp.equationRows, (QList<QStringList>{{"300", "350", "", ""}, {"650", "600", "", ""}}));
    const Imported t = Tables(imp);

    const struct { const char *displayed; double internal; } cases[] = {
        {"250", 250},     // before the short chain
        {"360", 310},     // after it: 300 + (360 - 350)
        {"620(1)", 570},  // the first pass over the repeated stretch: 300 + (620 - 350)
        {"620(2)", 620},  // the second: 600 + (620 - 600)
        {"650=600", 600}, // the break itself
        {"1000", 1000},   // the end
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.displayed);
        EXPECT_NEAR(StakeDisplayed(t, QString::fromLatin1(c.displayed)).X, c.internal, 1e-9);
        // The profile's stations are internal ones too.
        const double internal = t.equations.toInternal(t.equations.read(QString::fromLatin1(c.displayed)));
        EXPECT_NEAR(ElevationAtStationOrThrow(*t.profile, internal), 10 + 0.01 * c.internal, 1e-9);
    }
    // A bare station in the repeated stretch names both places; one in the
    // skipped stretch is no station of the line.
    EXPECT_THROW(t.equations.read(QStringLiteral("620")), CalcError);
    EXPECT_THROW(t.equations.read(QStringLiteral("320")), CalcError);
    // Length = displayed end - start + Σ long - Σ short.
    const Alignment line(*t.elements);
    const double length = line.element(line.count()).endStation - line.element(1).startStation;
    EXPECT_NEAR(length, t.equations.toDisplayed(1000).value - 0 + 50 - 50, 1e-9);
    EXPECT_NEAR(t.equations.lengthGain(), 0, 1e-9);
}

// The STN02 test case of buildingSMART's IFC 4.3 implementers' forum
// (github.com/buildingSMART/IFC4.x-IF, tests/STN02/Dataset): a railway axis
// from station -153.1 with one short chain, 876.2721 = 5350, and its profile
// written in internal stations. The fixture is rebuilt from the data set's
// horizontal segment table (see tests/landxml/README.md); the references here
// are the data set's own tables: segment starts by displayed station
// (Alignment_stationing_values_by_segment_type.csv) with their coordinates
// (Alignment_horizontal.csv), and its vertical segments (Alignment_vertical.csv).
TEST(LandXmlEquations, RailwayDataSetWithAShortChain)
{
    const LandXmlImport imp = ImportLandXml(ReadLandXmlFile(QStringLiteral(LANDXML_FIXTURES "/stn02_short_chain.xml")));
    ASSERT_EQ(imp.equationRows.size(), 1);
    const Imported t = Tables(imp);
    EXPECT_NEAR(t.equations.equations()[0].back, 876.2721, 1e-4);
    EXPECT_EQ(t.equations.equations()[0].ahead, 5350);

    const struct { double from; double x, y; } segments[] = {
        {-153.1, 452270.1883, 4539403.9474},   {234.6233, 452634.415, 4539536.8692},
        {274.6233, 452671.898, 4539550.8322},  {468.0878, 452844.4075, 4539637.7367},
        {508.0878, 452877.9371, 4539659.5475}, {547.0693, 452910.4711, 4539681.0207},
        {587.0693, 452944.0007, 4539702.8314}, {696.501, 453039.5298, 4539756.1001},
        {736.501, 453075.7086, 4539773.1600},  {5350.0, 453202.5241, 4539831.9290},
        {5400.5130, 453248.3550, 4539853.1680}, {5460.5130, 453303.2003, 4539877.4820},
        {5633.3354, 453470.4921, 4539918.4100}, {5693.3354, 453530.3680, 4539922.1620},
        {5779.2225, 453616.1646, 4539926.1049}, // the end point
    };
    const Alignment line(*t.elements);
    for (const auto &s : segments) {
        SCOPED_TRACE(s.from);
        // The data set's x is the easting, y the northing: the tables' Y and X.
        const QString station = QString::number(s.from, 'f', 4);
        const StakePoint p = StakeDisplayed(t, station);
        EXPECT_NEAR(p.X, s.y, kMillimetre);
        EXPECT_NEAR(p.Y, s.x, kMillimetre);
        // The inverse search finds the point at its displayed station again;
        // the break itself reads 876.2721 as well as 5350.
        if (s.from == 5350.0)
            continue;
        const InverseResult found = InverseStationValues(line, s.y, s.x);
        EXPECT_NEAR(t.equations.toDisplayed(found.station).value, s.from, kMillimetre);
    }
    // Heights at displayed stations: 5500 on the level V6 (2.000), 5600 on
    // V8, 2.25 + 1 % beyond its start 1256.6451 m along, i.e. internal
    // 1103.5451, reached at internal 876.2721 + 250.
    const struct { const char *station; double elevation; } heights[] = {{"5500", 2.000}, {"5600", 2.477}, {"K5+600", 2.477}};
    for (const auto &h : heights) {
        const double internal = t.equations.toInternal(t.equations.read(QString::fromLatin1(h.station)));
        EXPECT_NEAR(ElevationAtStationOrThrow(*t.profile, internal), h.elevation, 0.0005) << h.station;
    }
}

TEST(LandXmlEquations, ExportWritesTheEquationTableBack)
{
    // Both chains of the hand-reckoned line, with prefixes and a remark.
    const LandXmlImport first = ImportLandXml(NorthLine(1000, R"(<StaEquation staInternal="300" staAhead="350"/>
<StaEquation staInternal="600" staAhead="600"/>
)"));
    Imported t = Tables(first);
    t.equationTable->setCell(1, EquationColumn::Prefix, QStringLiteral("AK"));
    t.equationTable->setCell(2, EquationColumn::Prefix, QStringLiteral("BK"));
    t.equationTable->setCell(2, EquationColumn::Remark, QStringLiteral("改线 2 号"));
    LandXmlExportOptions options{QStringLiteral("N"), QStringLiteral("2026-12-16"), QStringLiteral("03:00:00")};
    options.equations = t.equationTable.get();
    const QByteArray xml = ExportLandXml(*t.elements, nullptr, options);
    const LandXmlImport again = ImportLandXml(xml);
    EXPECT_EQ(again.elementRows, first.elementRows);
    EXPECT_EQ(again.equationRows,
              (QList<QStringList>{{"300", "350", "AK", ""}, {"650", "600", "BK", QStringLiteral("改线 2 号")}}));
    EXPECT_TRUE(xml.contains(R"(staInternal="600" staBack="650" staAhead="600")")) << xml.toStdString();

    // With an equation table the element rows must run on: a jump would be
    // an equation of its own, written nowhere.
    t.elements->setCell(2, ElementColumn::StartStation, QStringLiteral("510"));
    t.elements->setCell(2, ElementColumn::EndStation, QStringLiteral("1010"));
    try {
        ExportLandXml(*t.elements, nullptr, options);
        FAIL();
    } catch (const CalcError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("平曲线第2行起点里程与第1行终点里程相差 10 m"))) << e.message().toStdString();
    }
}

TEST(LandXmlEquations, EquationsThatCannotHoldAreRefusedOrLeftOut)
{
    const struct { const char *what; QByteArray equations; const char *message; } refused[] = {
        {"two at one place", R"(<StaEquation staInternal="300" staAhead="350"/>
<StaEquation staInternal="300" staAhead="360"/>)",
         "第8行：<StaEquation> 与第7行的 <StaEquation> 位置相同（300）"},
        {"a prefix that is none",
         R"(<StaEquation staInternal="300" staAhead="350"><Feature><Property label="prefix" value="K1"/></Feature></StaEquation>)",
         "第7行：<StaEquation> 的冠号 'K1' 不是冠号"},
    };
    for (const auto &c : refused) {
        try {
            ImportLandXml(NorthLine(1000, c.equations));
            ADD_FAILURE() << c.what;
        } catch (const LandXmlError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.message().toStdString();
        }
    }
    // At the line's ends an equation changes no station of it.
    const LandXmlImport imp = ImportLandXml(NorthLine(1000, R"(<StaEquation staInternal="0" staAhead="50"/>
<StaEquation staInternal="1000" staAhead="2000"/>)"));
    EXPECT_TRUE(imp.equationRows.isEmpty());
    EXPECT_EQ(Texts(imp.warnings),
              (QStringList{QStringLiteral("第7行：<StaEquation> 的位置 0 不在线路起终点之间，已忽略"),
                           QStringLiteral("第8行：<StaEquation> 的位置 1000 不在线路起终点之间，已忽略")}));
}

TEST(LandXmlEquations, AProfileInDisplayedStationsIsReported)
{
    // A short chain of 1000 m: displayed stations end at 2000, internal at 1000.
    const QByteArray chain = R"(<StaEquation staInternal="300" staAhead="1300"/>
)";
    const char *internal = R"(<Profile><ProfAlign name="p"><PVI>0 10</PVI><PVI>1001 20</PVI></ProfAlign></Profile>)";
    const char *displayed = R"(<Profile><ProfAlign name="p"><PVI>0 10</PVI><PVI>2000 20</PVI></ProfAlign></Profile>)";
    EXPECT_EQ(Texts(ImportLandXml(NorthLine(1000, chain, internal)).warnings).size(), 1); // the chain alone
    const QStringList texts = Texts(ImportLandXml(NorthLine(1000, chain, displayed)).warnings);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("第8行：纵断面终点里程 2000 超出线路连续里程的终点 1000，却在断链后里程的终点 2000 之内")))
        << texts[1].toStdString();
}
