// The station count of batch runs.
#include "core/base/calcerror.h"
#include "core/base/stationcount.h"

#include <gtest/gtest.h>

using namespace survey;

// Pins how many stations a run from first to last holds and where each lies. StationCount and
// StationCountExact cut the quotient (last - first) / interval to a whole number and add 1, and
// StationAt places station k at first + k * interval.
TEST(StationCount, ExtendedPrecisionRule)
{
    // The double 0.1 is slightly above a tenth, so 1 / 0.1 lies just below 10 and gives 9 + 1 =
    // 10; a quotient rounded to double would give 11.
    const struct { const char *name; double first, last, interval; std::int64_t n; } cases[] = {
        {"0 to 1 by 0.1", 0, 1, 0.1, 10},
        {"0 to 2.1 by 0.1", 0, 2.1, 0.1, 21},
        {"0 to 100 by 10", 0, 100, 10, 11},
        {"example table by 10", 0, 357.14, 10, 36},
        {"example table by 0.01", 0, 357.14, 0.01, 35714},
        {"whole-line default", 2000, 6000, 10, 401},
        {"curve list default", 2940, 3120, 10, 19},
        {"grade list default", 3030, 4030, 10, 101},
        {"single station", 5, 5, 10, 1},
        {"downwards", 10, 0, -2.5, 5},
        {"negative interval upwards", 0, 10, -1, -9},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StationCount(c.first, c.last, c.interval), c.n) << c.name;
        EXPECT_EQ(StationCountExact(c.first, c.last, c.interval), c.n) << c.name;
    }
}

TEST(StationCount, RefusesZeroIntervalAndCountsBeyond32Bits)
{
    EXPECT_THROW(StationCount(0, 10, 0), ArithmeticError);
    EXPECT_THROW(StationCountExact(0, 10, 0), ArithmeticError);
    EXPECT_THROW(StationCount(0, 1e6, 1e-6), CalcError);
    EXPECT_THROW(StationCountExact(0, 1e6, 1e-6), CalcError);
    // 2147483646 + 1 is the largest signed 32-bit count; one station more is refused.
    EXPECT_EQ(StationCount(0, 2147483646, 1), 2147483647);
    EXPECT_THROW(StationCount(0, 2147483647, 1), CalcError);
}

TEST(StationCount, StationsAreFormedFromTheIndex)
{
    EXPECT_DOUBLE_EQ(StationAt(0, 0.1, 3), 0.3);
    EXPECT_DOUBLE_EQ(StationAt(2000, 10, 400), 6000);
    EXPECT_DOUBLE_EQ(StationAt(10, -2.5, 4), 0);
}
