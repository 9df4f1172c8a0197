// The drawing polylines of the centre line against the engine.
#include "core/designdata/exampletables.h"
#include "core/line/geometry.h"
#include "core/line/sampledline.h"
#include "core/files/texttable.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace survey;

TEST(SampledLine, PointsAgreeWithTheEngine)
{
    auto t = MakeExampleElementTable();
    t->setCell(3, ElementColumn::Turn, QStringLiteral("左")); // a left arc too
    SampledLine line(*t);
    ASSERT_EQ(line.elements().size(), 5u);
    const ElementKind shapes[] = {ElementKind::Straight, ElementKind::Transition, ElementKind::Arc,
                                   ElementKind::Transition, ElementKind::Transition};
    for (const SampledElement &s : line.elements()) {
        EXPECT_EQ(s.shape, shapes[s.row - 1]);
        EXPECT_GE(s.points.size(), 2u);
        for (const SampledPoint &p : s.points) {
            const StakePoint e = ElementPoint(s.element, p.station);
            EXPECT_NEAR(p.X, e.X, 1e-4) << s.row << " at " << p.station;
            EXPECT_NEAR(p.Y, e.Y, 1e-4) << s.row << " at " << p.station;
            EXPECT_NEAR(std::remainder(p.azimuth - e.azimuth, 360.0), 0, 1e-9);
        }
        // Between the samples, too.
        const double mid = (s.element.startStation + s.element.endStation) / 2 + 0.123;
        const SampledPoint p = s.pointAt(mid);
        const StakePoint e = ElementPoint(s.element, mid);
        EXPECT_NEAR(p.X, e.X, 1e-4);
        EXPECT_NEAR(p.Y, e.Y, 1e-4);
    }
    // Chords of the arc (R 260, 1 mm) are about 1.4 m apart; a straight needs only its ends.
    EXPECT_EQ(line.elements()[0].points.size(), 2u);
    EXPECT_GT(line.elements()[2].points.size(), 45u);
    EXPECT_LT(line.elements()[2].points.size(), 60u);
}

TEST(SampledLine, RebuiltOnlyWhenTheTableChanges)
{
    auto t = MakeExampleElementTable();
    SampledLine line(*t);
    const QRectF before = line.bounds();
    line.elements();
    line.pointAt(100);
    EXPECT_EQ(line.builds(), 1);
    EXPECT_NEAR(before.left(), 597987.49, 1e-6);  // x is the easting
    EXPECT_NEAR(before.top(), 404424.426, 1e-6);  // y the northing

    t->setCell(2, ElementColumn::StartX, "x");   // unreadable rows are left out
    EXPECT_EQ(line.elements().size(), 4u);
    EXPECT_EQ(line.builds(), 2);
    EXPECT_FALSE(line.pointAt(100).has_value()); // no element holds it now
    ASSERT_TRUE(line.pointAt(357.14).has_value());
    EXPECT_NEAR(line.pointAt(357.14)->station, 357.14, 1e-12);
}
