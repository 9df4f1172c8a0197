// The three-pass inverse search and its result texts.
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/line/inverse.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace survey;

// Runs one known point through both searches with the same hooks, the first taking coordinates as
// text and the second as numbers, so texts and gauge can be compared.
TEST(Inverse, DefaultPointOfTheWindow)
{
    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    Alignment a(*elements);
    // The hooks capture these by reference, so they carry over from one search to the next; only
    // the call count is reset before the second.
    int lastPos = -1, maxSeen = 0, calls = 0;
    InverseHooks hooks;
    hooks.progress = [&](int pos, int max) { lastPos = pos; maxSeen = max; ++calls; };
    hooks.elevation = [&](double s) { return ElevationAtStation(*profile, s); };
    const InverseResult r = InverseStation(a, "404491.729", "598087.503", hooks);
    EXPECT_EQ(r.texts.station, "120");
    // The foot below is 6.199 m and 3.251 m away from the point in X and Y, which makes a distance
    // of 7 m.
    EXPECT_EQ(r.texts.offset, QStringLiteral("左边距=7"));
    EXPECT_EQ(r.texts.footX, "404485.53");
    EXPECT_EQ(r.texts.footY, "598090.754");
    EXPECT_EQ(r.texts.elevation, "282.18");
    EXPECT_EQ(maxSeen, 36 + 2022);
    EXPECT_EQ(lastPos, maxSeen);
    EXPECT_EQ(calls, 3 + 1); // once a pass, once at the end

    // The plain scan moves the gauge before every trial.
    calls = 0;
    const InverseResult plain = InverseStationPlain(a, 404491.729, 598087.503, hooks);
    EXPECT_EQ(plain.texts.offset, r.texts.offset);
    EXPECT_EQ(lastPos, maxSeen);
    // The passes try 37, 22 and 2002 stations, and one closing report makes 2062 calls. That is
    // more than the gauge's maximum of 2058, so the call count can't stand in for the position.
    EXPECT_EQ(calls, 37 + 22 + 2002 + 1);
}

namespace {

// The search's reference: every lookup reads the whole table afresh.
class PlainCentreLine : public CentreLine {
public:
    // Keeps a reference to the table and no copy, so the table must outlive this object.
    explicit PlainCentreLine(const TextTable &t) : m_t(t) {}
    int count() const override { return CountElements(m_t); }
    Tinput element(int row) const override { return ReadElement(m_t, row); }
    std::optional<StakePoint> pointAt(double s) const override
    {
        const int row = FindElement(m_t, s);
        // Rows count from 1, so 0 means that no row holds the station, and the search gets no
        // point for it.
        if (row == 0)
            return std::nullopt;
        return ElementPoint(ReadElement(m_t, row), s);
    }

private:
    const TextTable &m_t;
};

// One row from station 0 at the origin with azimuth 0 and both radii 0, so a point's X is its
// station and its Y the signed offset.
std::unique_ptr<TextTable> StraightTable(double length)
{
    auto t = std::make_unique<TextTable>(ElementColumn::Count, 1);
    FillTable(*t, ElementTableHeader(), {{"s", "0", FormatGeneral(length), "0", "0", "0", "", "0", "0"}});
    return t;
}

} // namespace

TEST(Inverse, OnTheLineRightOfItAndOffItsEnds)
{
    auto t = StraightTable(100); // along +X: the right side is +Y
    Alignment a(*t);
    const struct { const char *name; double x, y; const char *station, *offset; LineSide side; double signedOffset; }
        // The signed offset is positive to the right and negative to the left, while the text
        // gives the side in words and the bare distance. Station 99.9996 shows as 100 because the
        // texts round to three decimals.
        cases[] = {
            {"on the line: the tie goes left", 12.5, 0, "12.5", "左边距=0", LineSide::Left, 0},
            {"right of a straight", 40, 5.25, "40", "右边距=5.25", LineSide::Right, 5.25},
            {"left of a straight", 40, -3, "40", "左边距=3", LineSide::Left, -3},
            {"near the end, right", 99.9996, 1, "100", "右边距=1", LineSide::Right, 1},
        };
    for (const auto &c : cases) {
        const InverseResult r = InverseStation(a, c.x, c.y);
        EXPECT_EQ(r.side, c.side) << c.name;
        EXPECT_NEAR(r.signedOffset, c.signedOffset, 1e-6) << c.name;
        EXPECT_EQ(r.texts.station.toStdString(), c.station) << c.name;
        EXPECT_EQ(r.texts.offset.toStdString(), c.offset) << c.name;
    }
    // These points lie 5 m before the start and 6 m past the end. The elevation text must say so
    // too, though no elevation hook is given.
    for (double x : {-5.0, 106.0}) {
        const InverseResult r = InverseStation(a, x, 2);
        EXPECT_EQ(r.side, LineSide::Outside) << x;
        EXPECT_EQ(r.texts.station, OutsideLineText);
        EXPECT_EQ(r.texts.elevation, OutsideLineText);
    }
}

TEST(Inverse, EmptyTableAndBadInput)
{
    auto t = StraightTable(100);
    // With no elements left the search reports the empty table through a flag instead of throwing.
    t->clearData();
    Alignment a(*t);
    EXPECT_TRUE(InverseStation(a, 1, 1).emptyTable);
    auto ok = StraightTable(100);
    EXPECT_THROW(InverseStation(Alignment(*ok), "1a", "2"), ConversionError);
    // The point's texts are valid this time, so the error can only come from the table's cell. The
    // alignment is built inside the check, so a throw while building it would count as well.
    ok->setCell(1, ElementColumn::StartY, "y");
    EXPECT_THROW(InverseStation(Alignment(*ok), "1", "2"), ConversionError);
}

// Stations 50 to 60 belong to no row, so trials there yield no point and must not end the search.
// The second row starts at X 60, which keeps X equal to the station.
TEST(Inverse, TrialStationsInAGapAreSkipped)
{
    TextTable t(ElementColumn::Count, 1);
    FillTable(t, ElementTableHeader(),
              {{"a", "0", "50", "0", "0", "0", "", "0", "0"}, {"b", "60", "100", "60", "0", "0", "", "0", "0"}});
    const InverseResult r = InverseStation(Alignment(t), 80, -2);
    EXPECT_EQ(r.texts.station, "80");
    EXPECT_EQ(r.texts.offset, QStringLiteral("左边距=2"));
}

// Rows of a real table meet only to about half a millimetre: here the second
// straight starts 0.8 mm to the right of where the first ends. Near that inner
// joint the nearest trial can lie off both perpendicular points by more than
// 0.001 m; the point is still beside, or on, the line.
TEST(Inverse, PointsNearAnInnerJointAreOnTheLine)
{
    TextTable t(ElementColumn::Count, 1);
    FillTable(t, ElementTableHeader(),
              {{"a", "0", "50", "0", "0", "0", "", "0", "0"}, {"b", "50", "100", "50", "0.0008", "0", "", "0", "0"}});
    const Alignment a(t);
    // In the first case the second straight's start is 0.9992 m away and the first row's nearest
    // point 1 m, so station 50 wins although the point lies 2 mm before it. In the second, station
    // 49.999 is 0.0008 m away, and the second row's start about 0.00082 m.
    const struct { const char *name; double x, y; const char *station, *offset; } cases[] = {
        {"1 m right, just before the joint", 49.998, 1, "50", "右边距=0.999"},
        {"on the first row's line", 49.9998, 0, "49.999", "左边距=0.001"},
    };
    for (const auto &c : cases) {
        const InverseResult r = InverseStation(a, c.x, c.y);
        EXPECT_NE(r.side, LineSide::Outside) << c.name;
        EXPECT_EQ(r.texts.station.toStdString(), c.station) << c.name;
        EXPECT_EQ(r.texts.offset.toStdString(), c.offset) << c.name;
    }
    // Off either end it is still outside.
    for (double x : {-0.5, 100.5})
        EXPECT_EQ(InverseStation(a, x, 0.3).side, LineSide::Outside) << x;
}

// Checks the lookup through Alignment against the plain one that rereads the table, on points
// spread over both example tables.
TEST(Inverse, CachedAndPlainLookupGiveIdenticalTexts)
{
    auto example = MakeExampleElementTable();
    auto section = MakeExampleSectionTable();
    // A fixed seed lets a failing probe come up again on the next run with the same C library.
    std::srand(20261215);
    auto uniform = [](double lo, double hi) { return lo + (hi - lo) * (std::rand() / double(RAND_MAX)); };
    // The table pointer is borrowed; both example tables live until the test ends.
    struct Probe { const TextTable *table; double station; double offset; };
    std::vector<Probe> probes;
    for (int i = 0; i < 24; ++i) // straights, transitions and arcs of the route, and off both ends
        probes.push_back({example.get(), uniform(-15, 372), uniform(-30, 30)});
    for (int i = 0; i < 12; ++i)
        probes.push_back({section.get(), uniform(-0.5, 25.9), uniform(-1, 1)});
    for (const Probe &p : probes) {
        Alignment cached(*p.table);
        PlainCentreLine plain(*p.table);
        // A point at the given offset from the centre line (or from its nearest end).
        const int n = cached.count();
        // Holds the station within the line, so that the point lookup below has a value to
        // dereference. What was cut off is put back along the tangent: a probe 15 m before the
        // start lands 15 m behind it.
        const double s = std::clamp(p.station, cached.element(1).startStation, cached.element(n).endStation);
        const StakePoint c = *cached.pointAt(s);
        // Adding 90 degrees points to the right of the line: at azimuth 0, along +X, a positive
        // offset moves the point towards +Y.
        const double az = (c.azimuth + 90) * M_PI / 180;
        const double x = c.X + p.offset * std::cos(az) + (p.station - s) * std::cos(c.azimuth * M_PI / 180);
        const double y = c.Y + p.offset * std::sin(az) + (p.station - s) * std::sin(c.azimuth * M_PI / 180);
        const InverseResult a = InverseStation(cached, x, y);
        const InverseResult b = InverseStation(plain, x, y);
        // The texts are compared exactly, without a tolerance, since both lookups should lead the
        // search to the same trial.
        EXPECT_EQ(a.texts.station, b.texts.station) << p.station;
        EXPECT_EQ(a.texts.offset, b.texts.offset) << p.station;
        EXPECT_EQ(a.texts.footX, b.texts.footX) << p.station;
        EXPECT_EQ(a.texts.footY, b.texts.footY) << p.station;
        EXPECT_EQ(a.side, b.side) << p.station;
    }
}
