// Verdicts against a tunnel's assigned sections and their layers, and the
// areas and volumes of scanned sections, checked against closed forms: the
// layers of an arc are arcs of the same centre, their strips ring sectors.
#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"
#include "core/profile/profile.h"
#include "core/stations/stationequations.h"
#include "core/tunnel/sectioncheck.h"
#include "core/tunnel/layerthickness.h"
#include "core/tunnel/scanbatch.h"
#include "core/tunnel/thicknessscan.h"
#include "core/tunnel/sectionstats.h"
#include "core/tunnel/sectionstatstable.h"
#include "core/tunnel/tunnel.h"
#include "sectionfixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <random>

using namespace survey;

namespace {

using namespace sectionfixture;

const SectionLayer kLayers[] = {SectionLayer::Excavation, SectionLayer::Support, SectionLayer::Lining,
                                SectionLayer::Inner};

} // namespace

TEST(SectionLayers, OffsetsAndNames)
{
    const LayerThickness t{0.45, 0.25, 0.1};
    EXPECT_DOUBLE_EQ(LayerOffset(t, SectionLayer::Inner), 0);
    EXPECT_DOUBLE_EQ(LayerOffset(t, SectionLayer::Lining), 0.45);
    EXPECT_DOUBLE_EQ(LayerOffset(t, SectionLayer::Support), 0.55);
    EXPECT_DOUBLE_EQ(LayerOffset(t, SectionLayer::Excavation), 0.8);
    for (SectionLayer l : kLayers) {
        SectionLayer back = SectionLayer::Inner;
        ASSERT_TRUE(ReadSectionLayer(SectionLayerText(l), back));
        EXPECT_EQ(back, l);
    }
    SectionLayer l = SectionLayer::Inner;
    EXPECT_TRUE(ReadSectionLayer("Excavation", l));
    EXPECT_EQ(l, SectionLayer::Excavation);
    EXPECT_FALSE(ReadSectionLayer("shotcrete", l));
}

// Generated points on both outlines, at stations across every range, each
// planted at a known distance from the inner outline: against every layer
// the verdict is that distance less the layer's offset, within a millimetre.
TEST(SectionVerdicts, EqualTheClosedFormOnEveryLayer)
{
    const World w;
    const TunnelSections s = Sections();
    std::mt19937 random(25);
    std::uniform_real_distribution<double> stationOf(100, 300);
    std::uniform_real_distribution<double> angleOf(0.1, kPi - 0.1);
    std::uniform_real_distribution<double> distanceOf(-0.3, 1.2);
    int judged = 0;
    for (int i = 0; i < 60; ++i) {
        const double station = stationOf(random);
        const double angle = angleOf(random);
        // Whole millimetres: the chain rounds Xn and Yn to the millimetre,
        // so an amount between two can come out either way.
        const double d = std::round(distanceOf(random) * 1000) / 1000;
        const int range = s.assignment.find(Round3(station));
        const bool onA = range == 0 || range == 2;
        Polar p = onA ? OnArc(kCentreA, kRadiusA + d, angle) : OnArc(kWallB, kRadiusB + d, angle);
        if (range == 3) { // from the route's base point to the section's origin
            p.xn += kOriginHeight;
            p.yn += kAxisOffset;
        }
        for (SectionLayer layer : kLayers) {
            const SectionVerdict v = CheckSectionPoint(w.route, *w.profile, s, layer, w.at(station, p.xn, p.yn));
            if (range < 0) {
                EXPECT_TRUE(v.noSection) << station;
                EXPECT_EQ(v.scan.failure, NoSectionText);
                continue;
            }
            ASSERT_TRUE(v.scan.checked()) << station << " " << v.scan.failure.toStdString();
            EXPECT_EQ(v.range, range);
            const double expected = d - LayerOffset(s.assignment.ranges()[static_cast<size_t>(range)].layers, layer);
            EXPECT_NEAR(v.scan.amount, expected, kMillimetre) << station << " " << angle;
            EXPECT_EQ(v.scan.verdict, expected > 0 ? ScanVerdict::Over : ScanVerdict::Under);
            EXPECT_NEAR(v.baseAmount, d, kMillimetre);
            ++judged;
        }
    }
    EXPECT_GT(judged, 150);

    // On B's walls the layers are straights beside them.
    const SectionVerdict wall =
        CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Excavation, w.at(200, 1.0, -(6 + 0.7)));
    EXPECT_NEAR(wall.scan.amount, 0.7 - 0.6, kMillimetre);
    EXPECT_NEAR(wall.curvature, 0, 1e-12);
}

// The same place in the section just before and just after a change of
// section is judged on each side against its own outline and layers.
TEST(SectionVerdicts, EachSideOfASectionChangeOnItsOwnSection)
{
    const World w;
    const TunnelSections s = Sections();
    const Polar p{7.0, 0.0}; // on the axis, 7 m above the base point
    const struct { double station; int range; double expected; } cases[] = {
        {149.9, 0, 7.0 - (kCentreA + kRadiusA) - 0.8}, // A, excavation 0.45 + 0.1 + 0.25
        {150.0, 1, 7.0 - (kWallB + kRadiusB) - 0.6},   // the joint: the later row
        {150.1, 1, 7.0 - (kWallB + kRadiusB) - 0.6},   // B: 0.35 + 0.05 + 0.2
    };
    for (const auto &c : cases) {
        const SectionVerdict v =
            CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Excavation, w.at(c.station, p.xn, p.yn));
        EXPECT_EQ(v.range, c.range) << c.station;
        EXPECT_NEAR(v.scan.amount, c.expected, kMillimetre) << c.station;
    }
    // Not covered (internal 250-260): reported, not judged on a neighbour.
    const SectionVerdict gap = CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Inner, w.at(255, p.xn, p.yn));
    EXPECT_TRUE(gap.noSection);
    EXPECT_EQ(gap.scan.verdict, ScanVerdict::Failed);
    EXPECT_NEAR(gap.routeStation, 255, kMillimetre);
}

TEST(SectionVerdicts, IntrusionIntoTheLiningAndTheClearance)
{
    const World w;
    const TunnelSections s = Sections();
    // Range A at 120: lining 0.45.
    const struct { double d; SectionLayer layer; Intrusion expected; } cases[] = {
        {0.5, SectionLayer::Support, Intrusion::None},
        {0.3, SectionLayer::Support, Intrusion::Lining},
        {0.3, SectionLayer::Excavation, Intrusion::Lining},
        {0.3, SectionLayer::Lining, Intrusion::None}, // its under-break says it
        {-0.05, SectionLayer::Inner, Intrusion::Clearance},
        {-0.05, SectionLayer::Excavation, Intrusion::Clearance},
        {0.02, SectionLayer::Inner, Intrusion::None},
    };
    for (const auto &c : cases) {
        const Polar p = OnArc(kCentreA, kRadiusA + c.d, kPi / 3);
        const SectionVerdict v = CheckSectionPoint(w.route, *w.profile, s, c.layer, w.at(120, p.xn, p.yn));
        EXPECT_EQ(v.intrusion, c.expected) << c.d << " " << SectionLayerText(c.layer).toStdString();
    }
}

TEST(SectionAreas, RingSectorsOfAnArc)
{
    // An arc of radius R, the layer L outside it, the profile a further a
    // outside over the span [a1, a2] (radians about the centre).
    const double R = 5.5, L = 0.8, a = 0.15, b = 0.07;
    const auto samples = [&](double from, double to, double amount, int n) {
        std::vector<ProfileSample> out;
        for (int i = 0; i <= n; ++i) {
            const double phi = from + (to - from) * i / n;
            out.push_back({R * phi, amount, 1 / R, phi * 180 / kPi});
        }
        return out;
    };
    const auto ring = [&](double span, double amount) {
        return span / 2 * std::fabs((R + L + amount) * (R + L + amount) - (R + L) * (R + L));
    };
    const ProfileArea over = ComputeProfileArea(samples(0, kPi, a, 180), L, 0, 180);
    ASSERT_EQ(over.status, AreaStatus::Measured);
    EXPECT_NEAR(over.over, ring(kPi, a), 1e-9);
    EXPECT_EQ(over.under, 0);

    // Over-break on the right half, under-break on the left: the crossing at
    // the crown costs half a step of each.
    std::vector<ProfileSample> both = samples(0, kPi / 2, a, 900);
    for (const ProfileSample &p : samples(kPi / 2 + kPi / 1800, kPi, -b, 899))
        both.push_back(p);
    std::shuffle(both.begin(), both.end(), std::mt19937(7));
    const ProfileArea split = ComputeProfileArea(both, L, 0, 180);
    ASSERT_EQ(split.status, AreaStatus::Measured);
    EXPECT_NEAR(split.over, ring(kPi / 2, a), 1e-3);
    EXPECT_NEAR(split.under, ring(kPi / 2, -b), 1e-3);

    // Gaps and too few points give no area.
    std::vector<ProfileSample> holed = samples(0, kPi, a, 180);
    holed.erase(holed.begin() + 80, holed.begin() + 95); // 15 degrees missing
    const ProfileArea gap = ComputeProfileArea(holed, L, 0, 180);
    EXPECT_EQ(gap.status, AreaStatus::GapTooWide);
    EXPECT_NEAR(gap.widestGap, 16, 1e-9);
    EXPECT_EQ(AreaStatusText(gap, {}), "缺口16°超过10°");
    EXPECT_EQ(ComputeProfileArea(samples(0.2, 2.9, a, 180), L, 0, 180).status, AreaStatus::GapTooWide); // feet bare
    EXPECT_EQ(ComputeProfileArea(samples(0, kPi, a, 1), L, 0, 180).status, AreaStatus::TooFewPoints);

    EXPECT_DOUBLE_EQ(AverageEndAreaVolume(2, 3, 1.5), 3.75);
}

// A scanner set to a point every 10°, its feet at 0° and 180°: the points'
// millimetres move their angles by a few thousandths of a degree either
// way. A gap that reads 10° is no gap wider than 10°; one that reads 10.1° is.
TEST(SectionAreas, AGapIsJudgedAsItIsStated)
{
    const double R = 5.5, L = 0.8, a = 0.15;
    const auto tenDegrees = [&](double noise) {
        std::vector<ProfileSample> out;
        for (int d = 10; d <= 170; d += 10) {
            const double angle = d + (d % 20 == 0 ? -noise : noise);
            out.push_back({R * angle * kPi / 180, a, 1 / R, angle});
        }
        return out;
    };
    const ProfileArea measured = ComputeProfileArea(tenDegrees(0.004), L, 0, 180);
    EXPECT_EQ(measured.status, AreaStatus::Measured) << AreaStatusText(measured, {}).toStdString();
    EXPECT_NEAR(measured.over, 160 * kPi / 180 / 2 * ((R + L + a) * (R + L + a) - (R + L) * (R + L)), 1e-2);
    const ProfileArea wide = ComputeProfileArea(tenDegrees(0.04), L, 0, 180);
    EXPECT_EQ(wide.status, AreaStatus::GapTooWide);
    EXPECT_EQ(AreaStatusText(wide, {}), "缺口10.1°超过10°");
}

// A whole scan through the chain: sections every metre at 120..124 with the
// profile planted 0.12 m outside the excavation line of A all round, then a
// band with a gap: areas are ring sectors, volumes the average end areas.
TEST(SectionAreas, ScanBandsThroughTheChain)
{
    const World w;
    const TunnelSections s = Sections();
    const double L = 0.8;       // A's excavation line
    const double a = 0.12;      // planted over-break
    const double first = 0.02;  // the profile's ends about the centre, radians
    const double last = kPi - 0.02;
    SectionStatisticsBuilder stats(s, ScanTolerance{}, 1.0);
    int added = 0;
    for (int station = 120; station <= 124; ++station) {
        for (int i = 0; i <= 360; ++i) {
            const double phi = first + (last - first) * i / 360;
            if (station == 124 && phi > 1.0 && phi < 1.3)
                continue; // a hole of 17 degrees
            const Polar p = OnArc(kCentreA, kRadiusA + L + a, phi);
            stats.add(CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Excavation, w.at(station, p.xn, p.yn)));
            ++added;
        }
    }
    const SectionStatistics r = stats.result();
    ASSERT_EQ(r.rows.size(), 5u);
    const double R = kRadiusA + L;
    const double sector = (last - first) / 2 * ((R + a) * (R + a) - R * R);
    for (int k = 0; k < 4; ++k) {
        const SectionBandRow &row = r.rows[static_cast<size_t>(k)];
        EXPECT_EQ(row.band.index, 120 + k);
        ASSERT_EQ(row.area.status, AreaStatus::Measured);
        EXPECT_NEAR(row.area.over, sector, 0.01 * sector); // amounts rounded to the millimetre
        EXPECT_EQ(row.area.under, 0);
        EXPECT_EQ(row.hasVolume, k < 3); // 123 has no measured neighbour
    }
    EXPECT_EQ(r.rows[4].area.status, AreaStatus::GapTooWide);
    EXPECT_NEAR(r.rows[0].overVolume, (r.rows[0].area.over + r.rows[1].area.over) / 2, 1e-12);
    EXPECT_NEAR(r.overVolume, 3 * sector, 0.03 * sector);
    EXPECT_EQ(r.whole.total.count, added);
}

// A scan across the change from A (Ⅴa) to B (Ⅳa) at K0+150, checked on three
// threads: each point's verdict is the one CheckSectionPoint gives it alone,
// and the statistics per section type add up its own sections: the lengths
// its ranges hold, its points, and the ring sectors planted on A.
TEST(SectionTypes, AScanAcrossASectionChangeGroupedByType)
{
    const World w;
    const TunnelSections s = Sections();
    const double a = 0.12;       // planted over-break outside each excavation line
    const double lineA = 0.8;    // 0.45 + 0.1 + 0.25
    const double lineB = 0.6;    // 0.35 + 0.05 + 0.2
    const double first = 0.02;   // the profile's ends about the arcs' centres, radians
    const double last = kPi - 0.02;
    constexpr int kSteps = 180;
    std::vector<ScanPoint> points;
    for (const double station : {148.0, 149.0, 151.0, 152.0}) {
        const bool onA = station < 150;
        for (int i = 0; i <= kSteps; ++i) {
            const double phi = first + (last - first) * i / kSteps;
            const Polar p = onA ? OnArc(kCentreA, kRadiusA + lineA + a, phi) : OnArc(kWallB, kRadiusB + lineB + a, phi);
            points.push_back(w.at(station, p.xn, p.yn));
        }
    }
    const ScanTables tables{w.routeTable->texts(), w.profile->texts(), {}};
    const SectionScanResults checked = CheckSectionScanPoints(tables, s, SectionLayer::Excavation, points, 3);
    ASSERT_EQ(checked.results.size(), points.size());
    ASSERT_EQ(checked.places.size(), points.size());
    SectionStatisticsBuilder stats(s, ScanTolerance{}, 1.0);
    for (size_t i = 0; i < points.size(); ++i) {
        const SectionVerdict alone = CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Excavation, points[i]);
        ASSERT_EQ(checked.places[i].range, alone.range) << i;
        ASSERT_EQ(checked.places[i].outlinePosition, alone.outlinePosition) << i;
        ASSERT_EQ(checked.results[i].amount, alone.scan.amount) << i;
        EXPECT_NEAR(checked.results[i].amount, a, kMillimetre) << i;
        stats.add(checked.results[i], checked.places[i]);
    }
    const SectionStatistics r = stats.result();
    ASSERT_EQ(r.types.size(), 3u);
    const SectionTypeTotals &typeA = r.types[0];
    const SectionTypeTotals &typeB = r.types[1];
    const SectionTypeTotals &thinA = r.types[2];
    EXPECT_EQ(typeA.outline, QStringLiteral("A"));
    EXPECT_EQ(typeA.supportClass, QStringLiteral("Ⅴa"));
    EXPECT_NEAR(typeA.assignedLength, 50, 1e-9);
    EXPECT_EQ(typeA.sections, 2);
    EXPECT_EQ(typeA.stats.count, 2 * (kSteps + 1));
    const double R = kRadiusA + lineA;
    const double sector = (last - first) / 2 * ((R + a) * (R + a) - R * R);
    EXPECT_NEAR(typeA.overArea, 2 * sector, 0.02 * sector);
    EXPECT_NEAR(typeA.overVolume, sector, 0.01 * sector); // 148 to 149, the one pair of neighbours with areas
    EXPECT_EQ(typeB.outline, QStringLiteral("B"));
    EXPECT_EQ(typeB.supportClass, QStringLiteral("Ⅳa"));
    EXPECT_NEAR(typeB.assignedLength, (240 - 150) + (300 - 260), 1e-9); // both of its ranges
    EXPECT_EQ(typeB.sections, 2);
    EXPECT_EQ(typeB.sectionsWithoutArea, 2); // the walls unmeasured: a gap at each foot
    EXPECT_NEAR(typeB.stats.maxOver, a, kMillimetre);
    EXPECT_EQ(thinA.supportClass, QStringLiteral("Ⅲa"));
    EXPECT_NEAR(thinA.assignedLength, 10, 1e-9);
    EXPECT_EQ(thinA.sections, 0);
    EXPECT_EQ(thinA.stats.count, 0);
    EXPECT_EQ(typeA.stats.count + typeB.stats.count, r.whole.total.count);

    const QList<QStringList> rows = SectionTypeRows(r);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].mid(0, 5), (QStringList{"B", "Ⅳa", "130", "2", "2"}));
    EXPECT_EQ(rows[0].size(), SectionTypeHeader().size());
}

// The primary support's thickness between two scans of A (Ⅴa: 初支 0.25 m):
// before, the rock an over-break a(φ) = 0.10 + 0.05 φ outside the excavation
// line, sampled every 2°; after, the sprayed face t(φ) = 0.22 + 0.06 sin φ
// inside it, at the odd degrees. On an arc both are arcs of its centre, so
// the thickness at φ is t(φ), within the roundings to the millimetre: each
// scan's point in Xn and Yn and its amount, and the thickness (3 mm at the
// worst, 2 mm seen); a hole of 24° before, the ends of the
// profile before and a band scanned only after have none.
TEST(LayerThicknessBetweenScans, ArcOffsetScansGiveTheDifferenceOfTheirRadii)
{
    const World w;
    const TunnelSections s = Sections();
    const double R = kRadiusA + 0.8; // A's excavation line
    const auto over = [](double phi) { return 0.10 + 0.05 * phi; };
    const auto thick = [](double phi) { return 0.22 + 0.06 * std::sin(phi); };
    const double degree = kPi / 180;
    ThicknessProfiles profiles(s, SectionLayer::Support, 1.0);
    for (int d = 10; d <= 170; d += 2) {
        if (d > 90 && d < 114)
            continue; // the hole: 90° to 114°
        const double phi = d * degree;
        const Polar p = OnArc(kCentreA, R + over(phi), phi);
        profiles.addBefore(CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Support, w.at(120, p.xn, p.yn)));
    }
    profiles.finish();
    ThicknessStatisticsBuilder stats(1.0);
    int measured = 0, thin = 0, near = 0, gaps = 0, beyond = 0;
    for (int d = 5; d <= 175; d += 2) {
        const double phi = d * degree;
        const Polar p = OnArc(kCentreA, R + over(phi) - thick(phi), phi);
        const SectionVerdict after = CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Support, w.at(120, p.xn, p.yn));
        const ThicknessPoint t = profiles.measure(after);
        stats.add(t);
        EXPECT_EQ(t.design, 0.25);
        if (d < 10 || d > 170) {
            EXPECT_EQ(t.status, ThicknessStatus::BeyondProfileBefore) << d;
            ++beyond;
        } else if (d > 90 && d < 114) {
            EXPECT_EQ(t.status, ThicknessStatus::GapTooWide) << d;
            ++gaps;
        } else {
            ASSERT_EQ(t.status, ThicknessStatus::Measured) << d;
            EXPECT_NEAR(t.thickness, thick(phi), 0.003) << d;
            ++measured;
            if (std::fabs(thick(phi) - 0.25) > 0.003) {
                EXPECT_EQ(t.thin, thick(phi) < 0.25) << d;
                thin += t.thin ? 1 : 0;
            } else {
                ++near;
            }
        }
    }
    EXPECT_EQ(gaps, 12);
    EXPECT_EQ(beyond, 6);
    // A band scanned only after.
    const Polar p = OnArc(kCentreA, R, kPi / 2);
    EXPECT_EQ(profiles.measure(CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Support, w.at(125, p.xn, p.yn))).status,
              ThicknessStatus::NoProfileBefore);

    const std::vector<ThicknessRow> rows = stats.result();
    ASSERT_EQ(rows.size(), 2u); // band 120, and the whole scan
    EXPECT_EQ(rows[0].points, 86);
    EXPECT_EQ(rows[0].measured, measured);
    EXPECT_GE(rows[0].thin, thin); // and the points near the design either way
    EXPECT_LE(rows[0].thin, thin + near);
    EXPECT_NEAR(rows[0].minimum, 0.22 + 0.06 * std::sin(11 * degree), 0.003);
    EXPECT_NEAR(rows[0].maximum, 0.28, 0.003);
    const QList<QStringList> texts = ThicknessStatisticsRows(rows, s);
    EXPECT_EQ(texts[0].mid(0, 4), (QStringList{"119.5", "120.5", "A", "Ⅴa"}));
    EXPECT_EQ(texts[1][0], QStringLiteral("全部"));
}

// Walls reaching 1 m below the origin: the left wall crosses the direction
// where the angle about the origin turns from +180° to -180°. Two samples
// before on either side of it lie a few degrees apart, not 360, so a point
// after between them is measured: the rock 0.1 m outside the excavation
// line, the support 0.25 m thick on the wall, at every height.
TEST(LayerThicknessBetweenScans, TheLeftWallBelowTheOriginIsNoGap)
{
    const World w;
    const QString arcEnd = FormatGeneral(3 + kPi * 6);
    const QList<QStringList> deepWalls = {OutlineHeader(),
                                          {"右墙", "0", "3", "-1", "6", "0", "无", "0", "0"},
                                          {"拱", "3", arcEnd, "2", "6", "0", "左", "6", "6"},
                                          {"左墙", arcEnd, FormatGeneral(3 + kPi * 6 + 3), "2", "-6", "180", "无", "0", "0"}};
    auto table = MakeSectionAssignmentTable();
    table->addRow();
    table->setRowTexts(1, {"K0+100", "K0+150", "C", "Ⅴa", "0.45", "0.25", "0.1"});
    const TunnelSections s = MakeTunnelSections(*table, ShortChain(), {{"C", deepWalls}});
    const double wall = 6 + 0.8; // the excavation line of the left wall
    ThicknessProfiles profiles(s, SectionLayer::Support, 1.0);
    for (double xn = -0.9; xn < 2; xn += 0.2)
        profiles.addBefore(CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Support, w.at(120, xn, -(wall + 0.1))));
    profiles.finish();
    for (const double xn : {-0.8, -0.4, 0.0, 0.4, 0.8, 1.2}) {
        const SectionVerdict after =
            CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Support, w.at(120, xn, -(wall + 0.1 - 0.25)));
        const ThicknessPoint t = profiles.measure(after);
        ASSERT_EQ(t.status, ThicknessStatus::Measured) << xn;
        EXPECT_NEAR(t.thickness, 0.25, 0.002) << xn;
    }
}

// Whole scans on all cores: a crown sprayed thicker at each station along
// ten bands measures the difference of the two arcs' radii on one thread and
// on four alike, a point where no range holds says so, and a run cancelled
// before it starts gives nothing.
TEST(LayerThicknessBetweenScans, WholeScansOnSeveralThreads)
{
    const World w;
    const TunnelSections s = Sections();
    const ScanTables tables{w.routeTable->texts(), w.profile->texts(), {}};
    const double R = kRadiusA + 0.8 + 0.1; // the rock, 0.1 m outside A's excavation line
    const auto sprayed = [](int station) { return 0.2 + 0.01 * (station - 120); };
    std::vector<ScanPoint> before, after;
    std::vector<double> expected;
    for (int station = 120; station < 130; ++station)
        for (int d = 20; d <= 160; d += 5) {
            const Polar rock = OnArc(kCentreA, R, d * kPi / 180);
            before.push_back(w.at(station, rock.xn, rock.yn));
            if (d == 160)
                continue;
            const Polar face = OnArc(kCentreA, R - sprayed(station), (d + 2) * kPi / 180);
            after.push_back(w.at(station, face.xn, face.yn));
            expected.push_back(sprayed(station));
        }
    after.push_back(w.at(255, 6, 0)); // internal 250..260 has no section
    const double gap = AreaLimits::DefaultMaximumGap;
    const ThicknessScanResults one = MeasureThicknessScan(tables, s, SectionLayer::Support, 1.0, gap, before, after, 1);
    const ThicknessScanResults four = MeasureThicknessScan(tables, s, SectionLayer::Support, 1.0, gap, before, after, 4);
    ASSERT_FALSE(one.cancelled);
    ASSERT_EQ(one.results.size(), after.size());
    EXPECT_EQ(one.beforeUsed, static_cast<int>(before.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(one.thickness[i].status, ThicknessStatus::Measured) << i;
        EXPECT_NEAR(one.thickness[i].thickness, expected[i], kMillimetre) << i;
        EXPECT_EQ(four.thickness[i].thickness, one.thickness[i].thickness) << i;
        if (std::fabs(expected[i] - 0.25) > kMillimetre) { // at the design, a millimetre decides
            EXPECT_EQ(ThicknessVerdictText(one.results[i], one.thickness[i], gap),
                      expected[i] < 0.25 ? QStringLiteral("厚度不足") : QStringLiteral("合格"))
                << i;
        }
    }
    EXPECT_EQ(ThicknessVerdictText(one.results.back(), one.thickness.back(), gap), NoSectionText);
    // A row per band, then the whole scan, which leaves the point with no section out.
    ASSERT_EQ(one.statistics.size(), 11u);
    for (int b = 0; b < 10; ++b)
        EXPECT_NEAR(one.statistics[static_cast<std::size_t>(b)].mean, sprayed(120 + b), kMillimetre) << b;
    EXPECT_EQ(one.statistics.back().points, static_cast<int>(expected.size()));

    ScanRunControl stopped;
    stopped.cancel = true;
    const ThicknessScanResults none =
        MeasureThicknessScan(tables, s, SectionLayer::Support, 1.0, gap, before, after, 0, &stopped);
    EXPECT_TRUE(none.cancelled);
    EXPECT_TRUE(none.results.empty());
}

// Bands cut in displayed stations: internal 199.8 and 200.2 lie on either
// side of the short chain (displayed 199.8 and 250.2), so their profiles
// stay apart though one band of internal stations would hold both; the rock
// lies 0.1 m out at the first and 0.2 m at the second, the face 0.2 m inside
// it at both.
TEST(LayerThicknessBetweenScans, BandsAcrossAChainKeepTheirProfilesApart)
{
    const World w;
    const TunnelSections s = Sections();
    const ScanTables tables{w.routeTable->texts(), w.profile->texts(), {}};
    const double R = kRadiusB + 0.6; // B's excavation line
    std::vector<ScanPoint> before, after;
    for (const double station : {199.8, 200.2}) {
        const double over = station < 200 ? 0.1 : 0.2;
        for (int d = 20; d <= 160; d += 5) {
            const Polar rock = OnArc(kWallB, R + over, d * kPi / 180);
            before.push_back(w.at(station, rock.xn, rock.yn));
            const Polar face = OnArc(kWallB, R + over - 0.2, (d + 2) * kPi / 180);
            if (d < 160)
                after.push_back(w.at(station, face.xn, face.yn));
        }
    }
    const ThicknessScanResults r = MeasureThicknessScan(tables, s, SectionLayer::Support, 1.0,
                                                        AreaLimits::DefaultMaximumGap, before, after, 0, nullptr,
                                                        ShortChain());
    ASSERT_EQ(r.results.size(), after.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(r.thickness[i].status, ThicknessStatus::Measured) << i;
        EXPECT_NEAR(r.thickness[i].thickness, 0.2, kMillimetre) << i;
    }
    const QList<QStringList> texts = ThicknessStatisticsRows(r.statistics, s);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0].mid(0, 2), (QStringList{"199.5", "200"}));
    EXPECT_EQ(texts[1].mid(0, 2), (QStringList{"250", "250.5"}));
}

// A section the design turns with the road: A over K0+100..K0+150 turned by
// atan(6 %) about (Xn -0.5, Yn -2). Points planted a known amount outside
// the turned excavation line (the arc of A's centre turned about the pivot,
// radius 5.5 + 0.8 + d) are judged that amount out; judged upright they are
// not, and without a road to turn by they fail naming the row.
TEST(SectionRotation, ATurnedSectionJudgesPointsOnItsTurnedOutline)
{
    const World w;
    auto table = MakeSectionAssignmentTable();
    table->addRow();
    table->setRowTexts(1, {"K0+100", "K0+150", "A", "Ⅴa", "0.45", "0.25", "0.1", "", "", "是", "-0.5", "-2"});
    TunnelSections s = MakeTunnelSections(*table, StationEquations(), {{"A", OutlineA()}});
    const double tilt = 0.06;
    s.roadTilt = [tilt](double) { return tilt; };
    const double theta = std::atan(tilt);
    const double pivotXn = -0.5, pivotYn = -2;
    const auto turned = [&](Polar p) {
        const double u = p.yn - pivotYn, v = p.xn - pivotXn;
        return Polar{pivotXn + u * std::sin(theta) + v * std::cos(theta),
                     pivotYn + u * std::cos(theta) - v * std::sin(theta)};
    };
    std::mt19937 random(25);
    std::uniform_real_distribution<double> angle(0.2, kPi - 0.2), amount(-0.3, 0.3), station(101, 149);
    for (int i = 0; i < 40; ++i) {
        const double d = amount(random);
        const double at = station(random);
        const Polar p = turned(OnArc(kCentreA, kRadiusA + 0.8 + d, angle(random)));
        const SectionVerdict v = CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Excavation, w.at(at, p.xn, p.yn));
        ASSERT_TRUE(v.scan.checked()) << v.scan.failure.toStdString();
        EXPECT_NEAR(v.scan.amount, d, kMillimetre) << i;
    }
    // The crown of the turned excavation line, judged upright, lies off it.
    const Polar crown = turned(OnArc(kCentreA, kRadiusA + 0.8, kPi / 2));
    const ScanPoint top = w.at(120, crown.xn, crown.yn);
    EXPECT_NEAR(CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Excavation, top).scan.amount, 0, kMillimetre);
    TunnelSections upright = MakeTunnelSections(*table, StationEquations(), {{"A", OutlineA()}});
    upright.roadTilt = [](double) { return 0.0; };
    EXPECT_GT(std::fabs(CheckSectionPoint(w.route, *w.profile, upright, SectionLayer::Excavation, top).scan.amount), 0.05);
    upright.roadTilt = nullptr;
    const SectionVerdict failed = CheckSectionPoint(w.route, *w.profile, upright, SectionLayer::Excavation, top);
    EXPECT_EQ(failed.scan.verdict, ScanVerdict::Failed);
    EXPECT_TRUE(failed.scan.failure.contains(QStringLiteral("断面分配表第1行要求断面随超高旋转"))) << failed.scan.failure.toStdString();
}

// Drawn turned: the outline table turned as the check turns the section is
// still A's half circle, now about the turned centre, and a point the check
// turned back comes back to where it was measured.
TEST(SectionRotation, ATurnedSectionIsDrawnWhereTheCheckTurnedIt)
{
    const World w;
    auto table = MakeSectionAssignmentTable();
    table->addRow();
    table->setRowTexts(1, {"K0+100", "K0+150", "A", "Ⅴa", "0.45", "0.25", "0.1", "", "", "是", "-0.5", "-2"});
    TunnelSections s = MakeTunnelSections(*table, StationEquations(), {{"A", OutlineA()}});
    s.roadTilt = [](double) { return -0.06; };
    const double theta = std::atan(-0.06);
    const double pivotXn = -0.5, pivotYn = -2;
    const auto turned = [&](Polar p) {
        const double u = p.yn - pivotYn, v = p.xn - pivotXn;
        return Polar{pivotXn + u * std::sin(theta) + v * std::cos(theta),
                     pivotYn + u * std::cos(theta) - v * std::sin(theta)};
    };
    const Polar measured = turned(OnArc(kCentreA, kRadiusA + 0.8 + 0.12, 1.1));
    const SectionVerdict v = CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Excavation, w.at(130, measured.xn, measured.yn));
    ASSERT_TRUE(v.scan.checked()) << v.scan.failure.toStdString();
    EXPECT_DOUBLE_EQ(v.place.rotation, theta);
    const SectionPoint back = TurnedWithSection(v.place, v.scan.sectionXn, v.scan.sectionYn);
    EXPECT_NEAR(back.Xn, measured.xn, kMillimetre);
    EXPECT_NEAR(back.Yn, measured.yn, kMillimetre);

    TextTable upright(ElementColumn::Count, 0);
    FillTable(upright, OutlineHeader(), OutlineA().mid(1));
    const auto drawn = TurnedOutlineTable(upright, v.place);
    const Alignment outline(*drawn);
    constexpr double kIntegrated = 1e-4; // the engine's arcs are integrated to about 1e-5 m
    const Polar centre = turned({kCentreA, 0});
    const Polar start = turned(OnArc(kCentreA, kRadiusA, 0));
    const auto first = outline.pointAt(0);
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->X, start.xn, 1e-9);
    EXPECT_NEAR(first->Y, start.yn, 1e-9);
    for (double at = 0; at <= kPi * kRadiusA; at += 0.7) {
        const auto p = outline.pointAt(at);
        ASSERT_TRUE(p) << at;
        EXPECT_NEAR(std::hypot(p->X - centre.xn, p->Y - centre.yn), kRadiusA, kIntegrated) << at;
    }
    // Its end, a half turn on, lies across the turned centre from its start.
    const auto end = outline.pointAt(kPi * kRadiusA);
    EXPECT_NEAR(end->X, 2 * centre.xn - start.xn, kIntegrated);
    EXPECT_NEAR(end->Y, 2 * centre.yn - start.yn, kIntegrated);
}

// Overlapping ranges: the later row holds the stations they share, so a
// type's length is what its ranges hold after the later rows took theirs,
// and the lengths add up to the stretch the table covers. Worked by hand,
// and counted again a millimetre at a time through the lookup itself.
TEST(SectionTypes, OverlappingRangesHoldOnlyWhatTheLaterRowsLeaveThem)
{
    auto table = MakeSectionAssignmentTable();
    const QList<QStringList> rows = {{"0", "100", "A", "Ⅴa", "0.45", "0.25", "0.1"},
                                     {"40", "60", "B", "Ⅳa", "0.35", "0.2", "0.05"},
                                     {"90", "130", "B", "Ⅳa", "0.35", "0.2", "0.05"},
                                     {"50", "55", "A", "Ⅴa", "0.45", "0.25", "0.1"},
                                     {"120", "120", "A", "Ⅲa", "0.3", "0.1", "0"}};
    for (const QStringList &r : rows) {
        table->addRow();
        table->setRowTexts(table->rows() - 1, r);
    }
    const TunnelSections s = MakeTunnelSections(*table, {}, {{"A", OutlineA()}, {"B", OutlineB()}});
    std::vector<double> counted(rows.size(), 0);
    for (int mm = 0; mm < 130000; ++mm) {
        const int range = s.assignment.find((mm + 0.5) / 1000);
        ASSERT_GE(range, 0) << mm;
        counted[static_cast<size_t>(range)] += 0.001;
    }
    const std::vector<double> held = HeldLengths(s.assignment);
    const double byHand[] = {40 + 30, 20 - 5, 40, 5, 0};
    ASSERT_EQ(held.size(), rows.size());
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_NEAR(held[i], byHand[i], 1e-9) << i;
        EXPECT_NEAR(counted[i], byHand[i], 1e-6) << i;
    }

    const SectionStatistics r = SectionStatisticsBuilder(s, ScanTolerance{}, 1.0).result();
    ASSERT_EQ(r.types.size(), 3u);
    EXPECT_EQ(r.types[0].supportClass, QStringLiteral("Ⅴa"));
    EXPECT_NEAR(r.types[0].assignedLength, 75, 1e-9);
    EXPECT_NEAR(r.types[1].assignedLength, 55, 1e-9);
    EXPECT_NEAR(r.types[2].assignedLength, 0, 1e-9);
}

// Range ends written after a station equation come out a few units of the
// last place off their millimetre (200 + (256.001 - 250) is 206.000999…):
// a point measured on the end's own millimetre is still held by its range.
TEST(SectionVerdicts, ARangeHoldsItsEndsAcrossAStationEquation)
{
    const World w;
    auto table = MakeSectionAssignmentTable();
    for (const QStringList &r : {QStringList{"K0+252", "K0+256.001", "A", "Ⅴa", "0.45", "0.25", "0.1"},
                                 QStringList{"K0+256.004", "K0+258", "A", "Ⅴa", "0.45", "0.25", "0.1"}}) {
        table->addRow();
        table->setRowTexts(table->rows() - 1, r);
    }
    const TunnelSections s = MakeTunnelSections(*table, ShortChain(), {{"A", OutlineA()}});
    const Polar p = OnArc(kCentreA, kRadiusA + 0.8 + 0.05, kPi / 2);
    const struct { double station; int range; } cases[] = {
        {206.001, 0}, // the first range's last millimetre
        {206.002, -1},
        {206.004, 1}, // the second's first
    };
    for (const auto &c : cases) {
        EXPECT_EQ(s.assignment.find(c.station), c.range) << c.station;
        const SectionVerdict v = CheckSectionPoint(w.route, *w.profile, s, SectionLayer::Excavation, w.at(c.station, p.xn, p.yn));
        EXPECT_EQ(v.range, c.range) << c.station;
        EXPECT_EQ(v.noSection, c.range < 0) << c.station;
        if (c.range >= 0) {
            EXPECT_NEAR(v.scan.amount, 0.05, kMillimetre) << c.station;
        }
    }
}
