// LandXML designed cross-sections and superelevation into the road tables.
// The coded points of every imported section are read here on their own
// (QXmlStreamReader) and must come back from the tables through the road
// core at their station and offset within the file's rounding: the top's
// points as the design height, the layer bottoms' (codes with "Base") as a
// layer top. The fixture tests/landxml/road_sections.xml is ours, in the
// structure of a design suite's corridor export (stacked pavement, kerb,
// footway, open links to the ground, relative and absolute heights, a
// section with a gap, a superelevated section, <Superelevation> both ways).
// Set SURVEYCALC_GSG_CORRIDORS to a copy of GSG_corridors.xml to run the same
// comparison on that file.
#include "core/designdata/exampletables.h"
#include "core/designdata/landxml.h"
#include "core/designdata/landxmlroad.h"
#include "core/files/texttable.h"
#include "core/profile/profile.h"
#include "core/road/crosssection.h"
#include "core/road/roaddesign.h"
#include "core/road/roadpoint.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace survey;

namespace {

struct CodedPoint {
    double station = 0;
    double offset = 0;
    double height = 0;
    double rounding = 0; // half the last decimal written
    bool bottom = false;
    QString code;
    qint64 sectionLine = 0;
};

std::vector<CodedPoint> ReadCodedPoints(const QByteArray &bytes)
{
    std::vector<CodedPoint> out;
    QXmlStreamReader r(bytes);
    double sta = 0;
    qint64 line = 0;
    bool closed = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("CrossSect")) {
            sta = r.attributes().value(QLatin1String("sta")).toDouble();
            line = r.lineNumber();
        } else if (r.name() == QLatin1String("DesignCrossSectSurf")) {
            closed = r.attributes().value(QLatin1String("closedArea")) == QLatin1String("true");
        } else if (r.name() == QLatin1String("CrossSectPnt") && closed) {
            const QString code = r.attributes().value(QLatin1String("code")).toString();
            const QStringList xy = r.readElementText().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (code.isEmpty())
                continue;
            CodedPoint p;
            p.station = sta;
            p.offset = xy[0].toDouble();
            p.height = xy[1].toDouble();
            const qsizetype dot = xy[1].indexOf(QLatin1Char('.'));
            p.rounding = 0.5 * std::pow(10.0, -(dot < 0 ? 0 : xy[1].size() - dot - 1));
            p.bottom = code.contains(QLatin1String("Base"));
            p.code = code;
            p.sectionLine = line;
            out.push_back(p);
        }
    }
    return out;
}

struct Imported {
    LandXmlImport alignment;
    LandXmlRoadImport road;
    std::unique_ptr<TextTable> profile, section, super;
};

Imported Import(const QByteArray &bytes)
{
    Imported i;
    const LandXmlDocument doc = ReadLandXml(bytes);
    i.alignment = ImportLandXml(doc);
    i.road = ImportLandXmlRoad(doc, i.alignment);
    i.profile = std::make_unique<TextTable>(6, 1);
    FillTable(*i.profile, ProfileTableHeader(), i.alignment.profileRows);
    i.section = MakeExampleSectionTemplateTable();
    FillTable(*i.section, SectionTableHeader(), i.road.sectionRows);
    i.super = MakeSuperelevationTable();
    return i;
}

struct Comparison {
    int compared = 0;
    double worst = 0;      // the largest difference, file units
    double worstSlack = 1; // the largest difference over the point's rounding
};

// Every coded point of the imported sections against the road core.
Comparison Compare(const QByteArray &bytes, const Imported &imp)
{
    QSet<qint64> skipped;
    for (const LandXmlWarning &w : imp.road.warnings)
        if (w.kind == LandXmlWarningKind::CrossSectSkipped)
            skipped.insert(w.line);
    // Sections whose centre stands at the profile's height give absolute heights.
    const RoadDesign road = ReadRoadDesign(*imp.section, *imp.super, *MakeWideningTable(), StationEquations());
    Comparison c;
    c.worstSlack = 0;
    const std::vector<CodedPoint> points = ReadCodedPoints(bytes);
    QHash<qint64, double> centre;
    for (const CodedPoint &p : points)
        if (p.offset == 0 && !p.bottom && !centre.contains(p.sectionLine))
            centre.insert(p.sectionLine, p.height);
    for (const CodedPoint &p : points) {
        if (skipped.contains(p.sectionLine))
            continue;
        const double grade = ElevationAtStation(*imp.profile, p.station).value;
        const double expected = std::fabs(centre.value(p.sectionLine)) < 0.005 ? grade + p.height : p.height;
        const RoadSectionAt s = SectionAt(road, grade, p.station);
        const RoadPoint at = RoadPointOf(s, p.offset, road);
        double difference = std::fabs(at.designHeight - expected);
        if (p.bottom) {
            difference = 1e9;
            for (double top : at.layerTops)
                difference = std::min(difference, std::fabs(top - expected));
        }
        EXPECT_LE(difference, p.rounding + 1e-6)
            << p.code.toStdString() << " at " << p.station << ", " << p.offset << " (line " << p.sectionLine << ")";
        c.worst = std::max(c.worst, difference);
        c.worstSlack = std::max(c.worstSlack, difference / p.rounding);
        ++c.compared;
    }
    return c;
}

QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(LANDXML_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

int Count(const LandXmlWarnings &warnings, LandXmlWarningKind kind)
{
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [&](const LandXmlWarning &w) { return w.kind == kind; }));
}

} // namespace

TEST(LandXmlRoad, DesignedSectionsComeBackAtTheirCodedPoints)
{
    const QByteArray bytes = Fixture("road_sections.xml");
    const Imported imp = Import(bytes);
    EXPECT_EQ(imp.road.crossSections, 6);
    EXPECT_EQ(imp.road.sectionsImported, 5); // the one with a gap between pavement and kerb is not
    const Comparison c = Compare(bytes, imp);
    // Each side's two pavements and kerb, five coded points each (the first
    // repeated to close), and the right footway's three.
    EXPECT_EQ(c.compared, 5 * (2 * 3 * 5 + 3));

    // Alike sections make one range; stacked pavements two layers; open links left out.
    ASSERT_GE(imp.road.sectionRows.size(), 1);
    EXPECT_EQ(imp.road.sectionRows[0], (QStringList{"0", "100", "左", "Pave1", "12", "-2", "0.25/0.42", ""}));
    EXPECT_EQ(imp.road.sectionRows[2], (QStringList{"", "", "", "Curb-Top_Curb", "0.05", "1000", "", ""}));
    EXPECT_EQ(Count(imp.road.warnings, LandXmlWarningKind::CrossSectSkipped), 1);
    EXPECT_EQ(Count(imp.road.warnings, LandXmlWarningKind::CrossSectOpenSurfaces), 1);
    EXPECT_EQ(Count(imp.road.warnings, LandXmlWarningKind::CrossSectUnevenLayer), 1); // the kerb
    EXPECT_EQ(Count(imp.road.warnings, LandXmlWarningKind::SuperelevationAndSections), 1);
    for (const LandXmlWarning &w : imp.road.warnings)
        EXPECT_FALSE(LandXmlWarningText(w).isEmpty());
}

// Both forms of <Superelevation>: child elements under <Alignment> with a
// runout (two stages) and percent, attributes under <CrossSects> with a ratio
// and no runout (linear); the curve turns right, so the left side rises.
TEST(LandXmlRoad, SuperelevationRows)
{
    const Imported imp = Import(Fixture("road_sections.xml"));
    ASSERT_EQ(imp.road.superelevationRows.size(), 2);
    EXPECT_EQ(imp.road.superelevationRows[0],
              (QStringList{"SE1", "230", "260", "340", "370", "5", "-5", "绕中线", "线性", "", ""}));
    EXPECT_EQ(imp.road.superelevationRows[1],
              (QStringList{"SE2", "160", "220", "380", "440", "6", "-6", "绕中线", "两段", "", ""}));
    EXPECT_EQ(Count(imp.road.warnings, LandXmlWarningKind::SuperelevationLevel), 1); // SE2's level stations
    // The rows read as a superelevation table.
    auto table = MakeSuperelevationTable();
    FillTable(*table, SuperelevationTableHeader(), imp.road.superelevationRows);
    EXPECT_EQ(ReadSuperelevationRows(*table, StationEquations()).size(), 2u);
}

TEST(LandXmlRoad, RefusalsNameTheLine)
{
    const QByteArray head = R"(<?xml version="1.0"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
<Alignments><Alignment name="A" staStart="0">
<CoordGeom><Line length="100"><Start>0 0</Start><End>100 0</End></Line>
<Curve rot="ccw" radius="100" length="50"><Start>100 0</Start><Center>100 -100</Center><End>147.942554 -12.241743</End></Curve></CoordGeom>
)";
    const QByteArray tail = "</Alignment></Alignments></LandXML>\n";
    struct Case {
        const char *name;
        const char *body;
        const char *message;
    } cases[] = {
        {"one number", R"(<CrossSects><CrossSect sta="10"><DesignCrossSectSurf name="P" closedArea="true">
<CrossSectPnt>0 0</CrossSectPnt><CrossSectPnt>12.</CrossSectPnt></DesignCrossSectSurf></CrossSect></CrossSects>
)", "第7行：<CrossSectPnt> '12.' 应为“偏距 高程”两个数"},
        {"no station", "<CrossSects><CrossSect></CrossSect></CrossSects>\n", "第6行：<CrossSect> 缺少里程 sta"},
        {"backwards", R"(<Superelevation><FullSuperSta>130</FullSuperSta><RunoffSta>120</RunoffSta><FullSuperelev>4</FullSuperelev></Superelevation>
)", "第6行：<Superelevation> 的里程"},
        {"on a straight", R"(<Superelevation fullSuperSta="20" runoffSta="40" fullSuperelev="4"/>
)", "第6行：<Superelevation> 的全超高段 20 至 40 不在曲线上"},
        {"not a number", R"(<Superelevation fullSuperSta="1x0" runoffSta="140" fullSuperelev="4"/>
)", "第6行：<Superelevation> 的 FullSuperSta 的值 '1x0' 不是数字"},
    };
    for (const Case &c : cases) {
        const LandXmlDocument doc = ReadLandXml(head + c.body + tail);
        const LandXmlImport alignment = ImportLandXml(doc);
        QString why;
        try {
            ImportLandXmlRoad(doc, alignment);
        } catch (const LandXmlError &e) {
            why = e.message();
        }
        EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.message))) << c.name << ": " << why.toStdString();
    }
    // A curve to the left: the right side rises.
    const LandXmlDocument doc = ReadLandXml(
        head + R"(<Superelevation fullSuperSta="110" runoffSta="140" fullSuperelev="4" beginRunoffSta="105" startofRunoutSta="145"/>
)" + tail);
    const LandXmlRoadImport road = ImportLandXmlRoad(doc, ImportLandXml(doc));
    ASSERT_EQ(road.superelevationRows.size(), 1);
    EXPECT_EQ(road.superelevationRows[0].mid(1, 6), (QStringList{"105", "110", "140", "145", "-4", "4"}));
}

// The real corridor export, when a copy is at hand (its repository states no
// licence, so it is not kept here).
TEST(LandXmlRoad, GsgCorridorsWhenGiven)
{
    const QByteArray path = qgetenv("SURVEYCALC_GSG_CORRIDORS");
    if (path.isEmpty())
        GTEST_SKIP() << "SURVEYCALC_GSG_CORRIDORS names no file";
    QFile f(QString::fromLocal8Bit(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const Imported imp = Import(bytes);
    EXPECT_EQ(imp.road.crossSections, 67);
    EXPECT_EQ(imp.road.sectionsImported, 67);
    const Comparison c = Compare(bytes, imp);
    std::cout << "GSG_corridors: " << c.compared << " coded points, largest difference " << c.worst << " ft ("
              << c.worstSlack << " of the rounding)\n";
    for (const LandXmlWarning &w : imp.alignment.warnings + imp.road.warnings)
        std::cout << "  " << LandXmlWarningText(w).toStdString() << "\n";
    for (const QStringList &row : imp.road.sectionRows)
        std::cout << "  " << row.join(',').toStdString() << "\n";
}
