// LandXML import of files written by design programs, refusals of bad files,
// station equations, and the export round trip.
#include "core/line/alignment.h"
#include "core/line/elementjoints.h"
#include "core/designdata/exampletables.h"
#include "core/line/geometry.h"
#include "core/designdata/jdmethod.h"
#include "core/designdata/landxml.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace survey;

namespace {

// Tolerance for points compared with coordinates that other programs wrote, in the file's own
// length unit.
constexpr double kMillimetre = 0.001;
// Tighter, for the program's own export read back.
constexpr double kTenthMillimetre = 0.0001;

// LANDXML_FIXTURES has to be defined as a string literal by the build, because it is joined to the
// slash at compile time.
QByteArray Fixture(const char *name)
{
    return ReadLandXmlFile(QStringLiteral(LANDXML_FIXTURES "/") + QString::fromLatin1(name));
}

// Row 0 holds the header, so the first element is row 1 for ReadElement, while the same element is
// index 0 in the imported rows.
std::unique_ptr<TextTable> ElementTable(const QList<QStringList> &rows)
{
    auto t = std::make_unique<TextTable>(ElementColumn::Count, 1);
    FillTable(*t, ElementTableHeader(), rows);
    return t;
}

std::unique_ptr<TextTable> ProfileTable(const QList<QStringList> &rows)
{
    auto t = std::make_unique<TextTable>(ProfileColumn::Count, 1);
    FillTable(*t, ProfileTableHeader(), rows);
    return t;
}

QStringList Texts(const LandXmlWarnings &warnings)
{
    QStringList texts;
    for (const LandXmlWarning &w : warnings)
        texts << LandXmlWarningText(w);
    return texts;
}

// An empty list gives false, so a test that expects a warning fails when there are none.
bool AnyContains(const QStringList &list, const QString &part)
{
    return std::any_of(list.begin(), list.end(), [&](const QString &s) { return s.contains(part); });
}

// Each element of the file staked at its own start and end station lands on
// the file's Start and End.
void ExpectStakesOnFileEnds(const LandXmlImport &imp)
{
    const auto table = ElementTable(imp.elementRows);
    // An element of the file may take more than one table row. Its start is therefore staked from
    // its first row and its end from its last.
    for (const LandXmlElementSource &src : imp.sources) {
        SCOPED_TRACE("element on line " + std::to_string(src.line));
        const Tinput first = ReadElement(*table, src.firstRow);
        const Tinput last = ReadElement(*table, src.lastRow);
        const StakePoint s = ElementPoint(first, first.startStation);
        const StakePoint e = ElementPoint(last, last.endStation);
        EXPECT_NEAR(s.X, src.startX, kMillimetre);
        EXPECT_NEAR(s.Y, src.startY, kMillimetre);
        EXPECT_NEAR(e.X, src.endX, kMillimetre);
        EXPECT_NEAR(e.Y, src.endY, kMillimetre);
    }
}

} // namespace

TEST(LandXmlImport, FilesOfDesignProgramsStakeOnTheirOwnPoints)
{
    // The first two files can be imported without a name. The spirals file holds five alignments,
    // so each case has to name one.
    const struct { const char *file; const char *alignment; int rows; } cases[] = {
        {"civil3d_main_road.xml", "", 8},
        {"openroads_twin_branch.xml", "", 3},
        {"civil3d_spirals.xml", "arc-arc cw 504.7-550", 1},
        {"civil3d_spirals.xml", "arc-arc cw 404.7-800", 1},
        {"civil3d_spirals.xml", "INF-500 cw", 1},
        {"civil3d_spirals.xml", "INF-500 ccw", 1},
        {"civil3d_spirals.xml", "367-INF ccw", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.alignment);
        const LandXmlImport imp = ImportLandXml(Fixture(c.file), QString::fromUtf8(c.alignment));
        EXPECT_EQ(imp.elementRows.size(), c.rows);
        // This checks the ends of each entry in imp.sources and would assert nothing if there were
        // none. The row count above shows that elements did come in.
        ExpectStakesOnFileEnds(imp);
        // Each spiral's derived start tangent points at the file's PI.
        EXPECT_FALSE(AnyContains(Texts(imp.warnings), QStringLiteral("<PI>"))) << Texts(imp.warnings).join('\n').toStdString();
    }
}

TEST(LandXmlImport, Civil3dRowsProfileAndReportedKinks)
{
    const LandXmlImport imp = ImportLandXml(Fixture("civil3d_main_road.xml"));
    EXPECT_EQ(imp.alignmentName, QStringLiteral("Main Road"));
    const auto table = ElementTable(imp.elementRows);
    const Tinput arc = ReadElement(*table, 2);
    EXPECT_EQ(arc.turn, TurnDirection::Left); // rot="ccw"
    EXPECT_NEAR(arc.startRadius, 1454.959355253642, 1e-6);
    // The arc starts where the first line ends, and the next check adds the arc's length of
    // 479.168 to that station.
    EXPECT_NEAR(arc.startStation, 554.894999032248, 1e-6);
    EXPECT_NEAR(arc.endStation, 554.894999032248 + 479.167891331903, 1e-6);
    // dir="285.1346231626" counts counter-clockwise from east; the table's
    // azimuth counts clockwise from north.
    EXPECT_NEAR(ReadElement(*table, 1).startAzimuth, 90 - 285.1346231626 + 360, 1e-8);
    // The tutorial drawing's first arc leaves the first line 6.36° off its
    // direction, the second line leaves that arc 0.0385° off, and the last two
    // lines meet at a bend: all are reported, none smoothed.
    EXPECT_TRUE(AnyContains(Texts(imp.warnings), QStringLiteral("第1行终点与第2行起点相距 0 m，切线方向相差 -22903″")));
    EXPECT_TRUE(AnyContains(Texts(imp.warnings), QStringLiteral("第2行终点与第3行起点"))) << Texts(imp.warnings).join('\n').toStdString();
    EXPECT_TRUE(AnyContains(Texts(imp.warnings), QStringLiteral("第7行终点与第8行起点")));
    // The file is in feet. The figures are taken over unchanged, so the unit has to be reported.
    EXPECT_TRUE(AnyContains(Texts(imp.warnings), QStringLiteral("foot")));

    // Four vertical curves between the first and last PVI; the ground profile is not read.
    ASSERT_EQ(imp.profileRows.size(), 5);
    const auto profile = ProfileTable(imp.profileRows);
    EXPECT_NEAR(ElevationAtStationOrThrow(*profile, 0), 349.55483486561, 1e-9);
    EXPECT_NEAR(ElevationAtStationOrThrow(*profile, 2455.497573251083), 354.566078557551, 1e-9);
    // Between two curves the line runs straight from PVI to PVI.
    const double s = 700, s1 = 458.2832708594, z1 = 347.203698864483, s2 = 1048.214679610554, z2 = 352.844318087674;
    // Station 700 lies clear of both curves, where the tangent alone counts: the grade is 5.6406 /
    // 589.9314 = 0.009561, and 241.7167 beyond the first PVI this gives about 349.515.
    EXPECT_NEAR(ElevationAtStationOrThrow(*profile, s), z1 + (z2 - z1) * (s - s1) / (s2 - s1), 1e-9);
    // A 150 ft ParaCurve has its length back from the table's radius.
    const Tnewinput first = ReadProfileRow(*profile, 1);
    // The table keeps a radius instead of a length. The length is the grade difference times the
    // radius, and the sign of that difference depends on whether the curve is a crest or a sag.
    EXPECT_NEAR(std::fabs((first.gradeIn - first.gradeOut) * first.radius), 150, 1e-9);
}

TEST(LandXmlImport, SeveralAlignmentsArePickedByName)
{
    const QByteArray bytes = Fixture("civil3d_spirals.xml");
    const auto list = ListLandXmlAlignments(bytes);
    // Fatal, because the entries are indexed below.
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[2].name, QStringLiteral("INF-500 cw"));
    EXPECT_EQ(list[2].elements, 1);
    try {
        // With several alignments and no name the import must not pick one for the caller. The
        // refusal gives their number and their names, so that one can be chosen.
        ImportLandXml(bytes);
        FAIL();
    } catch (const LandXmlError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("5 条线路"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("367-INF ccw")));
    }
    EXPECT_THROW(ImportLandXml(bytes, QStringLiteral("nope")), LandXmlError);
    const LandXmlImport imp = ImportLandXml(bytes, QStringLiteral("INF-500 cw"));
    const Tinput t = ReadElement(*ElementTable(imp.elementRows), 1);
    EXPECT_EQ(t.turn, TurnDirection::Right);
    // A radius of 0 stands for the straight end of the spiral, which the file writes as INF.
    EXPECT_EQ(t.startRadius, 0);
    EXPECT_EQ(t.endRadius, 500);
    EXPECT_NEAR(t.startStation, 302.319042, 1e-9);
}

TEST(LandXmlImport, DeclaredChineseEncodingIsRead)
{
    // Chinese design programs write GB2312, GBK or GB18030; the reader follows
    // the declaration on every system, with or without ICU in Qt. 堃 is GBK
    // only, 𠀀 one of GB18030's four-byte characters.
    const struct { const char *declaration; QByteArray name; QString expected; } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"GB2312\"?>", "\xd6\xf7\xcf\xdf", QStringLiteral("主线")},
        {"<?xml version='1.0' encoding='gbk'?>", "\x88\xd2\xcf\xdf", QStringLiteral("堃线")},
        {"<?xml version=\"1.0\" encoding=\"GB18030\" standalone=\"yes\"?>", "\x95\x32\x82\x36",
         QStringLiteral("\U00020000")},
    };
    for (const auto &c : cases) {
        const QByteArray doc = QByteArray(c.declaration) + "\n<LandXML version=\"1.2\"><Alignments>\n<Alignment name=\"" +
                               c.name + "\" staStart=\"0\"><CoordGeom><Line><Start>0 0</Start>"
                                        "<End>100 0</End></Line></CoordGeom></Alignment></Alignments></LandXML>";
        const QList<LandXmlAlignmentSummary> found = ListLandXmlAlignments(doc);
        // value(0) gives an empty summary if nothing was found, so the failure shows as a wrong
        // name instead of an index out of range.
        EXPECT_EQ(found.value(0).name, c.expected) << c.declaration;
        EXPECT_EQ(found.value(0).line, 3) << c.declaration; // line numbers are the file's
        // The alignment is picked by its decoded name, so the import has to decode the bytes just
        // as the listing does.
        EXPECT_EQ(ImportLandXml(doc, c.expected).elementRows.size(), 1) << c.declaration;
    }
}

TEST(LandXmlImport, BadFilesNameWhatAndWhere)
{
    const QByteArray good = Fixture("civil3d_main_road.xml");
    QByteArray missingStart = good;
    // The texts to replace must match the fixture byte for byte. Without a match the file stays
    // good, the import succeeds and the case is reported as a failure. No line break is removed,
    // so the line numbers hold.
    missingStart.replace("<Start>4527.711328536108 5309.380972723453</Start>", "");
    QByteArray bloss = Fixture("civil3d_spirals.xml");
    bloss.replace("spiType=\"clothoid\" constant=\"223.607095\"", "spiType=\"bloss\" constant=\"223.607095\"");
    QByteArray irregular = good;
    // The unsupported element goes in before a plain Line start tag on the same line. The document
    // stays well formed, and the refusal is about the element and not about the XML.
    irregular.replace("<Line dir=\"310.327519789054\" length=\"508.617904150903\">",
                      "<IrregularLine><PntList2D>1 2 3 4</PntList2D></IrregularLine><Line>");
    const struct { const char *what; QByteArray bytes; const char *alignment; const char *message; } cases[] = {
        {"not XML", "this is not xml at all", "", "不是有效的 XML"},
        {"wrong root", "<?xml version=\"1.0\"?>\n<kml><Document/></kml>", "", "第2行：根元素是 <kml>"},
        {"missing Start", missingStart, "", "第21行：<Line> 缺少 <Start>"},
        {"unknown spiral type", bloss, "INF-500 cw", "第31行：<Spiral> 的线型 spiType='bloss' 不支持"},
        {"truncated", good.left(good.size() / 2), "", "文件不完整"},
        {"irregular line", irregular, "", "第21行：不支持的线元 <IrregularLine>"},
        {"no alignment", "<LandXML version=\"1.2\"><Surfaces/></LandXML>", "", "没有线路"},
    };
    for (const auto &c : cases) {
        try {
            // Each case has to be refused with LandXmlError, and its text must contain the given
            // part.
            ImportLandXml(c.bytes, QString::fromUtf8(c.alignment));
            ADD_FAILURE() << c.what;
        } catch (const LandXmlError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.message().toStdString();
        }
    }
}

// One file that sets off every warning the import gives. The sentences are
// those the import wrote before its warnings were typed, taken from its
// output; kinds, lines and figures are what a caller works with.
TEST(LandXmlImport, WarningsAreTypedWithTheirSentences)
{
    const QByteArray doc = R"(<?xml version="1.0"?>
<LandXML version="1.2"><Units><Imperial linearUnit="USSurveyFoot" angularUnit="decimal degrees"/></Units>
<Alignments>
<Alignment name="W" staStart="1000"><CoordGeom>
<Line length="100.5"><Start>0 0</Start><End>100 0</End></Line>
<Line><Start>100 0</Start><End>100 0</End></Line>
<Curve rot="cw" radius="100.5" length="150"><Start>100.000 0.000</Start><Center>100.000 100.000</Center><End>200.010 100.000</End><PI>200 5</PI></Curve>
<Spiral length="50" radiusStart="INF" radiusEnd="200" rot="cw" spiType="clothoid"><Start>200.01 100</Start><End>200.01 160</End></Spiral>
</CoordGeom>
<StaEquation staInternal="1050" staBack="1049" staAhead="1060"/>
<StaEquation staInternal="1200" staAhead="1195"/>
<StaEquation staInternal="5000" staAhead="5000"/>
<Profile name="P">
<ProfAlign name="设计线"><PVI>1000 100</PVI><CircCurve length="60" radius="3000">1100 102</CircCurve><ParaCurve length="40">1200 101</ParaCurve><PVI>1300 100</PVI></ProfAlign>
<ProfAlign name="备选"><PVI>1000 100</PVI><PVI>1300 100</PVI></ProfAlign>
</Profile>
</Alignment>
<Alignment name="短" staStart="0"><CoordGeom>
<Line><Start>0 0</Start><End>100 0</End></Line>
</CoordGeom>
<Profile name="Q"><ProfAlign name="一点"><PVI>0 100</PVI></ProfAlign></Profile>
</Alignment>
</Alignments></LandXML>)";
    using K = LandXmlWarningKind;
    const struct { K kind; qint64 line; const char *text; } expected[] = {
        {K::LengthUnit, 0, "文件的长度单位为 USSurveyFoot，数值按原样导入，未换算为米"},
        {K::DeclaredLength, 5, "第5行：<Line> 标注长度 100.5 与起终点距离 100 不符，按起终点导入"},
        {K::ZeroLengthSkipped, 6, "第6行：长度为0的 <Line> 已略去"},
        {K::CentreDistances, 7, "第7行：<Curve> 圆心到起点 100 m、到终点 100.01 m，不等"},
        {K::DeclaredRadius, 7, "第7行：<Curve> 标注半径 100.5 与圆心到起点的距离 100 不符，按几何导入"},
        {K::DeclaredLength, 7, "第7行：<Curve> 标注长度 150 与圆心、起终点算得的 157.08 不符，按几何导入"},
        {K::TangentOffPi, 7, "第7行：<Curve> 起点切线按几何算得 0°，与指向 <PI> 的方向相差 10304.7″"},
        {K::SpiralChord, 8, "第8行：<Spiral> 的起终点相距 60 m，而长度 50 m 的回旋线弦长为 49.965 m"},
        {K::StationBack, 10, "第10行：<StaEquation> 的 staBack 1049 与前面的里程推算值 1050 不符，按 staInternal 处理"},
        {K::ShortChain, 10, "第10行：断链（短链）10 m：1050=1060，已写入断链表"},
        {K::LongChain, 11, "第11行：断链（长链）15 m：1210=1195，里程 1195 至 1210 经过两次，已写入断链表"},
        {K::EquationOffLine, 12, "第12行：<StaEquation> 的位置 5000 不在线路起终点之间，已忽略"},
        {K::JointGap, 0, "第2行终点与第3行起点相距 0.01 m，切线方向相差 -8593.2″"},
        {K::OtherProfiles, 0, "纵断面有多条设计线，只导入第一条；未导入：备选"},
        {K::CircularAsParabola, 14, "第14行：圆形竖曲线 <CircCurve> 按同半径的抛物线导入"},
        {K::FlatVerticalCurve, 14, "第14行：<ParaCurve> 两侧坡度相同，竖曲线已略去"},
    };
    const LandXmlImport imp = ImportLandXml(doc, QStringLiteral("W"));
    // Fatal, because the loop indexes the expected array by the number of warnings. std::ssize is
    // signed, like the list's size.
    ASSERT_EQ(imp.warnings.size(), std::ssize(expected)) << Texts(imp.warnings).join('\n').toStdString();
    for (qsizetype i = 0; i < imp.warnings.size(); ++i) {
        const LandXmlWarning &w = imp.warnings[i];
        EXPECT_EQ(w.kind, expected[i].kind) << i;
        EXPECT_EQ(w.line, expected[i].line) << i;
        EXPECT_EQ(LandXmlWarningText(w), QString::fromUtf8(expected[i].text)) << i;
    }
    // The figures behind the texts, unrounded.
    EXPECT_EQ(imp.warnings[1].declared, 100.5);
    EXPECT_EQ(imp.warnings[1].derived, 100);
    // A quarter circle of radius 100: 100 × π / 2 = 157.0796, which the sentence rounds to 157.08.
    EXPECT_NEAR(imp.warnings[5].derived, 50 * std::numbers::pi, 1e-9);
    // The PI lies 100 along and 5 across from the arc's start, so its direction is atan(5 / 100) =
    // 2.8624°, or 10304.7 seconds. The arc's own tangent there is 0°, and the whole angle is
    // reported.
    EXPECT_NEAR(imp.warnings[6].other, std::atan2(5, 100) * 180 / std::numbers::pi * 3600, 1e-6);
    EXPECT_EQ(imp.warnings[9].declared, 1060); // staAhead
    // The figure kept is the station reckoned from the line, not the 1049 that the file declares
    // as staBack.
    EXPECT_EQ(imp.warnings[9].derived, 1050);  // staBack reckoned
    EXPECT_EQ(imp.warnings[12].joint.row, 2); // rows are no longer cut at the equations
    EXPECT_EQ(imp.warnings[13].names, QStringList{QStringLiteral("备选")});

    const LandXmlImport shortProfile = ImportLandXml(doc, QStringLiteral("短"));
    // The first of the two is the unit, which belongs to the whole file and is reported whichever
    // alignment is chosen. A profile with one point is left out with a warning, and the alignment
    // is still imported.
    ASSERT_EQ(shortProfile.warnings.size(), 2);
    EXPECT_EQ(shortProfile.warnings[1].kind, K::ProfileTooShort);
    EXPECT_EQ(LandXmlWarningText(shortProfile.warnings[1]), QStringLiteral("纵断面设计线少于两个点，未导入"));
    QByteArray unnamedUnit = doc;
    // Without a linearUnit the sentence falls back to a general word for imperial units.
    unnamedUnit.replace(R"(<Imperial linearUnit="USSurveyFoot" angularUnit="decimal degrees"/>)", "<Imperial/>");
    EXPECT_EQ(LandXmlWarningText(ImportLandXml(unnamedUnit, QStringLiteral("短")).warnings.value(0)),
              QStringLiteral("文件的长度单位为 英制，数值按原样导入，未换算为米"));
}

TEST(LandXmlExport, RoundTripReproducesEveryStation)
{
    JdLine jd;
    jd.startX = 3404474.517;
    jd.startY = 38598085.063;
    jd.startStation = 12000;
    jd.points = {{QStringLiteral("JD1"), 3404800, 38598300, 300, 80, 40},
                 {QStringLiteral("JD2"), 3405000, 38598800, 450, 0, 60}};
    jd.endX = 3405400;
    jd.endY = 38598950;
    // A copy of the computed rows, so that the chain below changes only the third table.
    QList<QStringList> withChain = ComputeJdLine(jd).elementRows;
    // A long chain of 5 m before the last row.
    QStringList &lastRow = withChain.last();
    // Both stations of the row move back by 5, so its length is unchanged while its start lies 5 m
    // before the end of the row above. The 17 digits keep the double exact through the text.
    lastRow[1] = QString::number(lastRow[1].toDouble() - 5, 'g', 17);
    lastRow[2] = QString::number(lastRow[2].toDouble() - 5, 'g', 17);

    // Three lines: the example, the JD line with running stations, and the same line with the long
    // chain. The chain has to stay last, because the check on equations below recognises it by
    // position.
    const std::vector<QList<QStringList>> tables = {ExampleElementRows(), ComputeJdLine(jd).elementRows, withChain};
    for (const auto &rows : tables) {
        const auto before = ElementTable(rows);
        const auto profile = MakeExampleProfileTable();
        QStringList warnings;
        // Name, date and time are given as fixed texts, so the written file does not depend on the
        // clock.
        const QByteArray xml = ExportLandXml(*before, profile.get(), {QStringLiteral("测试线"), QStringLiteral("2026-12-16"), QStringLiteral("03:00:00")}, &warnings);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        const LandXmlImport imp = ImportLandXml(xml);
        EXPECT_EQ(imp.alignmentName, QStringLiteral("测试线"));
        const auto after = ElementTable(imp.elementRows);
        // Fatal, because the loop below takes the row numbers of the first table and reads both.
        ASSERT_EQ(CountElements(*after), CountElements(*before));
        // A jump of stations between rows comes back as an equation, the rows
        // in the line's continuous stations.
        auto equationTable = MakeEquationTable();
        FillTable(*equationTable, EquationTableHeader(), imp.equationRows);
        const StationEquations equations = ReadStationEquations(*equationTable);
        // The addresses are compared, which works because the loop variable refers to the table
        // inside the vector. Only the table with the chain may bring back an equation.
        EXPECT_EQ(imp.equationRows.size(), &rows == &tables.back() ? 1 : 0);
        Alignment a(*before), b(*after);
        for (int r = 1; r <= a.count(); ++r) {
            const Tinput e = a.element(r);
            // The imported rows run on without the jump. The shift is therefore 0 up to the chain
            // and 5 m in the last row, and adding it lets both tables be staked at the same
            // physical point.
            const double shift = b.element(r).startStation - e.startStation;
            // Passing the continuous station through the equations has to give back the station
            // that the row had before the export.
            EXPECT_NEAR(equations.toDisplayed(b.element(r).startStation).value, e.startStation, 1e-9);
            for (double s = e.startStation; s <= e.endStation; s += 1.0) {
                const StakePoint p = ElementPoint(e, s);
                const StakePoint q = ElementPoint(b.element(r), s + shift);
                // Fatal, so that one wrong element stops at its first bad metre instead of
                // reporting each metre after it.
                ASSERT_NEAR(p.X, q.X, kTenthMillimetre) << "row " << r << " station " << s;
                ASSERT_NEAR(p.Y, q.Y, kTenthMillimetre) << "row " << r << " station " << s;
                // Azimuths are in degrees: the tolerance is a tenth of a second.
                ASSERT_NEAR(p.azimuth, q.azimuth, 0.1 / 3600) << "row " << r << " station " << s;
            }
        }
        const auto profileAfter = ProfileTable(imp.profileRows);
        // The profile is the same for all three tables, and it is compared at stations without any
        // shift.
        for (double s = 2500; s <= 5500; s += 7.5)
            ASSERT_NEAR(ElevationAtStationOrThrow(*profileAfter, s), ElevationAtStationOrThrow(*profile, s), kTenthMillimetre) << s;
    }
}

namespace {

// A one-alignment file: line 3 opens the alignment, line 4 holds the first
// element, line 5 the second (or nothing), line 6 the profile.
QByteArray OneAlignment(const char *first, const char *second = "", const char *profile = "",
                     const char *staStart = "0")
{
    return QByteArray("<?xml version=\"1.0\"?>\n<LandXML version=\"1.2\"><Units><Metric linearUnit=\"meter\"/></Units>\n"
                      "<Alignments><Alignment name=\"A\" staStart=\"") +
           staStart + "\"><CoordGeom>\n" + first + "\n" + second + "\n</CoordGeom>" + profile +
           "</Alignment></Alignments></LandXML>\n";
}

// Runs 100 m due north, so a second element can start at 100 0.
const char *const kLine = R"(<Line><Start>0 0</Start><End>100 0</End></Line>)";

} // namespace

TEST(LandXmlImport, GeometryTheEngineCannotTakeIsRefusedByLine)
{
    const QByteArray deep = "<?xml version=\"1.0\"?>\n<LandXML>" + QByteArray("<Alignments>").repeated(10000) +
                            QByteArray("</Alignments>").repeated(10000) + "</LandXML>\n";
    // The two alignments differ in geometry and share a name, so the name given to the import
    // cannot decide between them.
    const QByteArray twoOfOneName = R"(<?xml version="1.0"?>
<LandXML version="1.2"><Alignments>
<Alignment name="A"><CoordGeom><Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment>
<Alignment name="A"><CoordGeom><Line><Start>0 0</Start><End>0 500</End></Line></CoordGeom></Alignment>
</Alignments></LandXML>)";
    // The limits work in stages. Coordinates are checked before any distance: from -1e308 to 1e308
    // the difference would overflow to infinity. 900000000 passes as a coordinate and fails as a
    // length. The spiral turns by length / (2 × radius) = 1000 / 20 = 50 radians, far more than
    // one turn.
    const struct { const char *what; QByteArray bytes; const char *message; } cases[] = {
        {"negative spiral length",
         OneAlignment(kLine, R"(<Spiral length="-50" radiusStart="INF" radiusEnd="100" rot="cw"><Start>100 0</Start><End>150 0</End></Spiral>)"),
         "第5行：<Spiral> 的 length 为负数（-50）"},
        {"negative end radius",
         OneAlignment(kLine, R"(<Spiral length="50" radiusStart="INF" radiusEnd="-100" rot="cw"><Start>100 0</Start><End>150 0</End></Spiral>)"),
         "第5行：<Spiral> 的 radiusEnd 为负数"},
        {"negative arc radius",
         OneAlignment(kLine, R"(<Curve rot="cw" radius="-500"><Start>100 0</Start><Center>100 500</Center><End>200 10.102</End></Curve>)"),
         "第5行：<Curve> 的 radius 为负数"},
        {"negative vertical radius",
         OneAlignment(kLine, "", R"(<Profile><ProfAlign name="p"><PVI>0 10</PVI><CircCurve radius="-500" length="20">50 11</CircCurve><PVI>100 11</PVI></ProfAlign></Profile>)"),
         "第6行：<CircCurve> 的 radius 为负数"},
        {"PVIs out of station order",
         OneAlignment(kLine, "", R"(<Profile><ProfAlign name="p"><PVI>0 10</PVI><PVI>200 12</PVI><ParaCurve length="20">100 11</ParaCurve><PVI>300 11</PVI></ProfAlign></Profile>)"),
         "第6行：<ParaCurve> 的里程 100 小于前一点"},
        {"a line of 1e300 m", OneAlignment(R"(<Line><Start>0 0</Start><End>1e300 0</End></Line>)"),
         "第4行：<End> 的坐标 '1e300' 超出范围"},
        {"coordinates of 1e308", OneAlignment(R"(<Line><Start>-1e308 0</Start><End>1e308 0</End></Line>)"),
         "第4行：<Start> 的坐标 '-1e308' 超出范围"},
        {"a line longer than any road", OneAlignment(R"(<Line><Start>0 0</Start><End>900000000 0</End></Line>)"),
         "第4行：<Line> 长 900000000 m，超过 1000000 m"},
        {"a spiral turning 50 radians",
         OneAlignment(R"(<Spiral length="1000" radiusStart="INF" radiusEnd="10" rot="cw"><Start>0 0</Start><End>10 10</End></Spiral>)"),
         "第4行：<Spiral> 的切线转角超过一周"},
        {"a start station of 1e308", OneAlignment(kLine, "", "", "1e308"), "第3行：<Alignment> 的 staStart '1e308' 超出范围"},
        {"two alignments of one name", twoOfOneName, "2 条线路都名为“A”（第3行、第4行）"},
        {"nested 10000 deep", deep, "第2行：<Alignments> 嵌套超过 64 层"},
    };
    for (const auto &c : cases) {
        try {
            // The name is given in each case, although only the file with two alignments of that
            // name depends on it.
            ImportLandXml(c.bytes, QStringLiteral("A"));
            ADD_FAILURE() << c.what;
        } catch (const LandXmlError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.message().toStdString();
        }
    }
}

TEST(LandXmlImport, PointsInsideCgPointsAreFound)
{
    // Start and End have no coordinates of their own and refer by name to points defined outside
    // the alignment.
    const QByteArray doc = R"(<?xml version="1.0"?>
<LandXML version="1.2"><CgPoints><CgPoint name="p1">3404474.517 38598085.063</CgPoint><CgPoint name="p2">3404574.517 38598085.063</CgPoint></CgPoints>
<Alignments><Alignment name="A" staStart="0"><CoordGeom>
<Line><Start pntRef="p1"/><End pntRef="p2"/></Line></CoordGeom></Alignment></Alignments></LandXML>)";
    const LandXmlImport imp = ImportLandXml(doc);
    ASSERT_EQ(imp.elementRows.size(), 1);
    EXPECT_EQ(imp.elementRows[0][ElementColumn::StartX], QStringLiteral("3404474.517"));
    // The station comes from subtracting two coordinates of seven digits before the point, where a
    // double leaves a small remainder. The cell must still read 100.
    EXPECT_EQ(imp.elementRows[0][ElementColumn::EndStation], QStringLiteral("100"));
}

TEST(LandXmlImport, CellsCarryThePrecisionTheFileWrote)
{
    // A line written to 5 decimals whose points give 30.0000001084°, and an
    // arc written to millimetres whose centre lies 249.99993 m from its ends,
    // declared radius 250.
    const QByteArray doc = OneAlignment(R"(<Line><Start>1000 2000</Start><End>1086.60254 2050.00000</End></Line>)",
                                     R"(<Curve rot="cw" radius="250"><Start>1000.000 2000.000</Start><Center>1204.788 2143.394</Center><End>1061.394 1938.606</End></Curve>)");
    const LandXmlImport imp = ImportLandXml(doc);
    ASSERT_EQ(imp.elementRows.size(), 2);
    // The direction is rounded to what coordinates of five decimals can support, so the cell does
    // not show the trailing digits of the computed angle.
    EXPECT_EQ(imp.elementRows[0][ElementColumn::StartAzimuth], QStringLiteral("30"));
    EXPECT_EQ(imp.elementRows[0][ElementColumn::EndStation], QStringLiteral("100"));
    // The declared radius is used because it agrees with the measured 249.99993 within the
    // millimetres the file was written to.
    EXPECT_EQ(imp.elementRows[1][ElementColumn::StartRadius], QStringLiteral("250"));
    EXPECT_EQ(imp.elementRows[1][ElementColumn::EndRadius], QStringLiteral("250"));
    // The rounded cells still have to stake within a millimetre of the points in the file.
    ExpectStakesOnFileEnds(imp);
}

TEST(LandXmlExport, ShortStraightKeepsItsDirection)
{
    // The JD method leaves straights of a fraction of a millimetre between
    // curves; their two written points cannot carry a direction to a second.
    const QList<QStringList> rows = {
        {"1直线", "0", "100", "3404474.517", "38598085.063", "30.123456789", "无", "0", "0"},
        {"2直线", "100", "100.0005", "3404561.011603", "38598135.249489", "30.123456789", "无", "0", "0"},
        {"3直线", "100.0005", "200", "3404561.012036", "38598135.249740", "30.123456789", "无", "0", "0"},
    };
    const auto before = ElementTable(rows);
    // Row 2 is half a millimetre long. Its direction from the points alone would be atan(0.000251
    // / 0.000433), about 30.100°, some 84 seconds away from the 30.1235° in the table.
    const Tinput shortBefore = ReadElement(*before, 2);
    const QByteArray xml = ExportLandXml(*before, nullptr, {QStringLiteral("A"), QStringLiteral("2026-12-16"), QStringLiteral("03:00:00")});
    const auto after = ElementTable(ImportLandXml(xml).elementRows);
    // The tolerance is a hundredth of a second, so the direction has to come through the export by
    // more than the two points.
    EXPECT_NEAR(ReadElement(*after, 2).startAzimuth, shortBefore.startAzimuth, 0.01 / 3600);
    EXPECT_NEAR(ReadElement(*after, 1).startAzimuth, 30.123456789, 0.01 / 3600);
}

TEST(LandXmlExport, OverlappingVerticalCurvesAreRefused)
{
    // Tangents of 30 m each side of PVIs 50 m apart.
    const auto elements = MakeExampleElementTable();
    // The tangent length is the radius times half the grade difference: 1200 × 0.05 / 2 = 30 and
    // 1500 × 0.04 / 2 = 30. The first curve ends at 130 and the second begins at 120, which is the
    // overlap of 10 m in the message. The elevations agree with the common grade: 10 + 0.03 × 50 =
    // 11.5.
    const auto profile = ProfileTable({{"变坡点1", "-0.02", "0.03", "1200", "100", "10"},
                                       {"变坡点2", "0.03", "-0.01", "1500", "150", "11.5"}});
    try {
        // The refusal has to come from the profile check, so the elements are the example's and
        // the options are left at their defaults.
        ExportLandXml(*elements, profile.get(), {});
        FAIL();
    } catch (const CalcError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("竖曲线第1行与第2行的竖曲线重叠 10 m"))) << e.message().toStdString();
    }
}
