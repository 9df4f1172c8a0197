// The three-pass inverse search and its result texts.
#include "core/alignment.h"
#include "core/calcerror.h"
#include "core/exampletables.h"
#include "core/inverse.h"
#include "core/numberformat.h"
#include "core/texttable.h"

#include <gtest/gtest.h>

using namespace survey;

TEST(Inverse, DefaultPointOfTheWindow)
{
    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    Alignment a(*elements);
    int lastPos = -1, maxSeen = 0, calls = 0;
    InverseHooks hooks;
    hooks.progress = [&](int pos, int max) { lastPos = pos; maxSeen = max; ++calls; };
    hooks.elevation = [&](double s) { return ElevationAtStation(*profile, s); };
    const InverseResult r = InverseStation(a, "404491.729", "598087.503", hooks);
    EXPECT_EQ(r.texts.station, "120");
    EXPECT_EQ(r.texts.offset, QStringLiteral("左边距=7"));
    EXPECT_EQ(r.texts.footX, "404485.53");
    EXPECT_EQ(r.texts.footY, "598090.754");
    EXPECT_EQ(r.texts.elevation, "282.18");
    EXPECT_EQ(maxSeen, 36 + 2022);
    EXPECT_EQ(lastPos, maxSeen);
    EXPECT_EQ(calls, 37 + 22 + 2002 + 1);
}
