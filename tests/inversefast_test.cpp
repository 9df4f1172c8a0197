// The pruned inverse search against the plain one, and the traced point
// evaluation against the plain one, over random alignments.
//
// The runs here take a few seconds. SURVEYCALC_DIFF_POINTS and
// SURVEYCALC_DIFF_STATIONS raise the number of points and stations for a
// longer run by hand.
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/inverse.h"
#include "core/line/pointcache.h"
#include "core/base/numberformat.h"
#include "core/files/texttable.h"
#include "core/tunnel/tunnel.h"
#include "core/designdata/exampletables.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <random>

using namespace survey;

namespace {

// Azimuths in Tinput and StakePoint are in degrees, while std::cos and std::sin take radians.
constexpr double kDegToRad = std::numbers::pi / 180.0;

// An unset or empty variable gives the fallback. Otherwise atoll reads the leading digits, and
// text without any reads as 0, so a loop bounded by it makes no turns.
long long Setting(const char *name, long long fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

// The table is what Alignment reads. The elements keep the clean chain that RandomPoint measures
// from, so the overlapping row and the shuffle go into the table alone.
struct RandomLine {
    std::unique_ptr<TextTable> table;
    std::vector<Tinput> elements; // in line order, before any shuffling
};

// A chain of elements, each starting where the previous one ends, with the
// awkward cases the search meets: hairpins (arcs of radius 12-40 m turning up
// to 200 degrees), reverse curves, arc-to-arc transitions, gaps between
// elements, overlapping rows and rows out of order.
RandomLine MakeRandomLine(std::mt19937_64 &rng)
{
    // The lambda holds the generator by reference, so each draw moves the caller's sequence on.
    // Adding, removing or reordering a draw changes the rest of this line and the lines and points
    // after it for the same seed.
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    RandomLine line;
    Tinput e;
    e.startX = std::round(uniform(3e6, 4e6) * 1000) / 1000;
    e.startY = std::round(uniform(3.8e7, 3.9e7) * 1000) / 1000;
    e.startAzimuth = std::round(uniform(0, 360) * 1e4) / 1e4;
    double station = std::round(uniform(-500, 5000));
    // The draw from 0 to 14 is cut to a whole number, which gives 1 to 14 elements, so the chain
    // is not empty and front() and back() are valid in RandomPoint.
    const int count = 1 + static_cast<int>(uniform(0, 14));
    bool left = chance(0.5);
    for (int i = 0; i < count; ++i) {
        // Six kinds, equally likely. A radius of 0 marks a straight end, so a transition in runs
        // from 0 to r and a transition out from r to 0.
        const int kind = static_cast<int>(uniform(0, 6));
        double rs = 0, re = 0, length = std::round(uniform(5, 160) * 100) / 100;
        const double r = std::round(uniform(60, 900));
        switch (kind) {
        case 0: break;                             // straight
        case 1: re = r; break;                     // transition in
        case 2: rs = re = r; break;                // arc
        case 3: rs = r; re = std::round(r * uniform(1.2, 2)); break; // arc to arc
        case 4: rs = r; break;                     // transition out
        default: {                                 // hairpin
            rs = re = std::round(uniform(12, 40));
            // Length over radius is the angle turned in radians, here about 1.5 to 3.5. A radius
            // of 20 m with a length of 70 m turns 3.5 rad, or about 200 degrees, so the line comes
            // back past itself and a point can have several candidate feet.
            length = std::round(rs * uniform(1.5, 3.5) * 100) / 100;
        }
        }
        if (chance(0.5))
            left = !left; // reverse curves
        e.name = QStringLiteral("E%1").arg(i + 1);
        e.startStation = station;
        e.endStation = station + length;
        e.turn = left ? TurnDirection::Left : TurnDirection::Right;
        e.startRadius = rs;
        e.endRadius = re;
        line.elements.push_back(e);
        // The next element starts from the computed end of this one, rounded to the millimetre and
        // to a millionth of a degree. Joints therefore close to within half a millimetre per
        // coordinate and not exactly, as in a table of rounded values.
        const StakePoint end = ElementPoint(e, e.endStation);
        e.startX = std::round(end.X * 1000) / 1000;
        e.startY = std::round(end.Y * 1000) / 1000;
        e.startAzimuth = std::round(end.azimuth * 1e6) / 1e6;
        station = e.endStation;
        // The gap is in the stations and not on the ground. If an element ends at 120 and the gap
        // is 12, the next one starts at station 132 from the same rounded point.
        if (chance(0.15))
            station += std::round(uniform(0.5, 30)); // a gap
    }
    std::vector<Tinput> rows = line.elements;
    if (chance(0.2) && !rows.empty()) { // a row overlapping others, later in the table so that it wins
        Tinput o = rows[static_cast<size_t>(uniform(0, double(rows.size())))];
        o.name = QStringLiteral("O");
        // The copy keeps its start point but gets a start station moved by up to 20 m and a new
        // length of 5 to 80 m, so the same station can give different points from two rows.
        o.startStation += std::round(uniform(-20, 20));
        o.endStation = o.startStation + std::round(uniform(5, 80));
        // Adding 360 before fmod keeps the azimuth from going negative: 5 turned by -20 becomes
        // 345, and 350 turned by 20 becomes 10.
        o.startAzimuth = std::fmod(o.startAzimuth + uniform(-20, 20) + 360, 360);
        rows.push_back(o);
    }
    // The shuffle works on the copied rows. line.elements must stay in line order, because
    // RandomPoint takes its front and back as the two ends of the line. An overlapping row can
    // lose its last place here.
    if (chance(0.2))
        std::shuffle(rows.begin(), rows.end(), rng);
    QList<QStringList> cells;
    // The values go through text in the order of the table's columns, so Alignment computes from
    // what FormatGeneral wrote and both searches read the same cells.
    for (const Tinput &r : rows)
        cells.append({r.name, FormatGeneral(r.startStation), FormatGeneral(r.endStation), FormatGeneral(r.startX),
                      FormatGeneral(r.startY), FormatGeneral(r.startAzimuth), TurnText(r.turn), FormatGeneral(r.startRadius),
                      FormatGeneral(r.endRadius)});
    line.table = std::make_unique<TextTable>(ElementColumn::Count, 0);
    FillTable(*line.table, ElementTableHeader(), cells);
    return line;
}

// A measured point near the line: beside a random station, at a joint, off
// either end or far away.
void RandomPoint(std::mt19937_64 &rng, const RandomLine &line, double &x, double &y)
{
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const auto &els = line.elements;
    const Tinput &e = els[static_cast<size_t>(uniform(0, double(els.size())))];
    // Ten kinds, equally likely: 0 is a joint, 1 and 2 lie off the ends, 3 within 2 mm of the
    // line, 4 up to 2 km away, 5 on the line itself, and 6 to 9 up to 40 m beside it. Kinds 0 to 2
    // get the sideways offset of up to 40 m as well.
    const int kind = static_cast<int>(uniform(0, 10));
    double s = uniform(e.startStation, e.endStation);
    double along = 0;
    if (kind == 0)
        s = e.startStation; // a joint
    else if (kind == 1) {
        s = els.front().startStation; // off the start
        along = -uniform(0, 30);
    } else if (kind == 2) {
        s = els.back().endStation; // off the end
        along = uniform(0, 30);
    }
    // The station has to be evaluated on the element it was taken from. For the two end kinds that
    // is the first or the last element and not the randomly picked e.
    const Tinput &holder = kind == 1 ? els.front() : kind == 2 ? els.back() : e;
    const StakePoint c = ElementPoint(holder, s);
    double offset = kind == 3 ? uniform(-0.002, 0.002) : kind == 4 ? uniform(-2000, 2000) : uniform(-40, 40);
    if (kind == 5)
        offset = 0;
    const double a = c.azimuth * kDegToRad;
    // A positive offset goes 90 degrees clockwise of the azimuth, which is to the right. At
    // azimuth 0 an offset of 5 adds 5 to Y, and an along of -10 takes 10 from X.
    x = c.X + offset * std::cos(a + std::numbers::pi / 2) + along * std::cos(a);
    y = c.Y + offset * std::sin(a + std::numbers::pi / 2) + along * std::sin(a);
    // Kind 5 keeps the full double, since rounding would move the point off the line by up to half
    // a millimetre per coordinate.
    if (kind != 5) { // to the millimetre, as measured
        x = std::round(x * 1000) / 1000;
        y = std::round(y * 1000) / 1000;
    }
}

// When threw is set, result still holds its defaults, so ExpectSame compares the messages and
// leaves the numbers alone.
struct Outcome {
    bool threw = false;
    QString error;
    InverseResult result;
};

// Turns a CalcError into data, so that a refusal by one search can be compared with a refusal by
// the other. An exception of another type passes through and fails the test.
template <typename F>
Outcome Catching(F f)
{
    Outcome o;
    try {
        o.result = f();
    } catch (const CalcError &e) {
        o.threw = true;
        o.error = e.message();
    }
    return o;
}

void ExpectSame(const Outcome &fast, const Outcome &plain, const QString &where)
{
    ASSERT_EQ(fast.threw, plain.threw) << where.toStdString() << " " << plain.error.toStdString();
    if (plain.threw) {
        EXPECT_EQ(fast.error, plain.error) << where.toStdString();
        return;
    }
    const InverseResult &a = fast.result;
    const InverseResult &b = plain.result;
    EXPECT_EQ(std::memcmp(&a.station, &b.station, sizeof(double)), 0) << where.toStdString();
    EXPECT_EQ(std::memcmp(&a.signedOffset, &b.signedOffset, sizeof(double)), 0) << where.toStdString();
    EXPECT_EQ(std::memcmp(&a.footX, &b.footX, sizeof(double)), 0) << where.toStdString();
    EXPECT_EQ(std::memcmp(&a.footY, &b.footY, sizeof(double)), 0) << where.toStdString();
    EXPECT_EQ(a.side, b.side) << where.toStdString();
    EXPECT_EQ(a.texts.station, b.texts.station) << where.toStdString();
    EXPECT_EQ(a.texts.offset, b.texts.offset) << where.toStdString();
    EXPECT_EQ(a.texts.footX, b.texts.footX) << where.toStdString();
    EXPECT_EQ(a.texts.footY, b.texts.footY) << where.toStdString();
}

} // namespace

TEST(InverseFast, SameAnswerAsThePlainScanOnRandomLines)
{
    const long long points = Setting("SURVEYCALC_DIFF_POINTS", 150);
    // The seed is fixed so that a failing point number can be reached again by running the test
    // once more.
    std::mt19937_64 rng(20261216);
    long long done = 0;
    while (done < points) {
        const RandomLine line = MakeRandomLine(rng);
        const Alignment a(*line.table);
        // Eight points share one line, because building a line costs more draws than a point. The
        // default of 150 points takes 18 full lines and 6 points on a nineteenth.
        for (int i = 0; i < 8 && done < points; ++i, ++done) {
            double x = 0, y = 0;
            RandomPoint(rng, line, x, y);
            const Outcome fast = Catching([&] { return InverseStation(a, x, y); });
            const Outcome plain = Catching([&] { return InverseStationPlain(a, x, y); });
            ExpectSame(fast, plain, QStringLiteral("point %1 (%2, %3)").arg(done).arg(x, 0, 'f', 4).arg(y, 0, 'f', 4));
            // Stops at the first difference, so that its message is not buried under those of
            // later points.
            if (HasFailure())
                return;
        }
    }
}

// Searches sharing a PointCache, as a worker's run of scan points does,
// against the same searches each starting afresh and against the plain scan:
// clusters of nearby points (the points of one ring), points met again, and
// the table edited halfway through the run of each line, which must empty the
// cache. SURVEYCALC_DIFF_POINTS sets the points (times 10) for a run by hand.
TEST(InverseFast, SearchesSharingAPointCacheGiveTheSameAnswer)
{
    const long long points = 10 * Setting("SURVEYCALC_DIFF_POINTS", 150);
    std::mt19937_64 rng(424242);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    PointCache cache; // one for every line: each new table is a new revision
    InverseHooks kept;
    kept.points = &cache;
    long long done = 0;
    while (done < points) {
        RandomLine line = MakeRandomLine(rng);
        const Alignment a(*line.table);
        for (int half = 0; half < 2; ++half) {
            if (half == 1) { // a slip of the start azimuth, typed over
                const double azimuth = ParseNumber(line.table->cell(1, ElementColumn::StartAzimuth));
                line.table->setCell(1, ElementColumn::StartAzimuth, FormatGeneral(azimuth + 0.5));
            }
            for (int cluster = 0; cluster < 3; ++cluster) {
                double cx = 0, cy = 0;
                RandomPoint(rng, line, cx, cy);
                const double spread = uniform(0, 1) < 0.5 ? 0.05 : 3.0;
                for (int i = 0; i < 12 && done < points; ++i, ++done) {
                    const double x = i % 4 == 3 ? cx : std::round((cx + uniform(-spread, spread)) * 1000) / 1000;
                    const double y = i % 4 == 3 ? cy : std::round((cy + uniform(-spread, spread)) * 1000) / 1000;
                    const QString where = QStringLiteral("point %1 (%2, %3)").arg(done).arg(x, 0, 'f', 4).arg(y, 0, 'f', 4);
                    const Outcome shared = Catching([&] { return InverseStation(a, x, y, kept); });
                    ExpectSame(shared, Catching([&] { return InverseStation(a, x, y); }), where);
                    if (done % 16 == 0)
                        ExpectSame(shared, Catching([&] { return InverseStationPlain(a, x, y); }), where);
                    if (HasFailure())
                        return;
                }
            }
        }
    }
    EXPECT_GT(cache.hits(), points); // the searches did share their points
}

TEST(InverseFast, SameAnswerOnTheExampleTablesAndFailingElements)
{
    auto example = MakeExampleElementTable();
    auto section = MakeExampleSectionTable();
    std::mt19937_64 rng(7);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (const TextTable *t : {example.get(), section.get()}) {
        const Alignment a(*t);
        // Rows count from 1, so the last element is element(count()) and not count() - 1.
        const double s0 = a.element(1).startStation;
        const double s1 = a.element(a.count()).endStation;
        for (int i = 0; i < 20; ++i) {
            // pointAt returns an optional. Dereferencing it relies on both example tables covering
            // the whole range from s0 to s1 without a gap.
            const StakePoint c = *a.pointAt(uniform(s0, s1));
            const double x = c.X + uniform(-3, 3);
            const double y = c.Y + uniform(-3, 3);
            ExpectSame(Catching([&] { return InverseStation(a, x, y); }), Catching([&] { return InverseStationPlain(a, x, y); }),
                       QStringLiteral("example %1").arg(i));
        }
    }
    // An element of length 0 among good ones fails at the same trial station,
    // and one far beyond road geometry fails to settle the same way.
    const QList<QList<QStringList>> tables = {
        {{"a", "0", "50", "0", "0", "0", "", "0", "0"}, {"b", "50", "50", "50", "0", "0", "", "0", "100"},
         {"c", "50", "90", "50", "0", "0", "", "0", "0"}},
        {{"a", "0", "50", "0", "0", "0", "", "0", "0"}, {"b", "50", "900", "50", "0", "0", "", "0.001", "0.001"}},
    };
    // In the second table element b has a radius of 0.001 m over 850 m, a turn of 850,000 radians,
    // which the integration cannot settle. The expected outcome is agreement, whether that is a
    // result or the same error.
    for (const auto &rows : tables) {
        TextTable t(ElementColumn::Count, 0);
        FillTable(t, ElementTableHeader(), rows);
        const Alignment a(t);
        // Both tables start along X, with element a ending at 50. The point (20, 3) lies beside a,
        // and (60, -2) lies past its end, where the search has to deal with the failing element.
        for (const auto &[x, y] : std::vector<std::pair<double, double>>{{20, 3}, {60, -2}}) {
            ExpectSame(Catching([&] { return InverseStation(a, x, y); }), Catching([&] { return InverseStationPlain(a, x, y); }),
                       QStringLiteral("failing table at %1, %2").arg(x).arg(y));
        }
    }
}

TEST(InverseFast, TracedPointIsThePlainPointBitForBit)
{
    const long long stations = Setting("SURVEYCALC_DIFF_STATIONS", 20000);
    std::mt19937_64 rng(99);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    long long done = 0;
    while (done < stations) {
        const RandomLine line = MakeRandomLine(rng);
        for (const Tinput &e : line.elements)
            for (int i = 0; i < 16 && done < stations; ++i, ++done) {
                // Stations reach up to 5 m beyond either end, so the two evaluations are also
                // compared where an element is extended past its own range.
                const double s = uniform(e.startStation - 5, e.endStation + 5);
                IntegrationTrace trace;
                const StakePoint a = ElementPoint(e, s);
                const StakePoint b = ElementPointTraced(e, s, trace);
                ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << s;
                // This check comes first because attempts is the index used next. The change
                // recorded for the last attempt must be within the tolerance, which shows that the
                // trace describes a settled integration.
                ASSERT_GE(trace.attempts, 1);
                ASSERT_LE(trace.change[trace.attempts], IntegrationTolerance);
            }
    }
}

TEST(InverseFast, TunnelChainMatchesThePlainSearch)
{
    auto elements = MakeExampleElementTable();
    auto profile = MakeExampleProfileTable();
    auto sectionTable = MakeExampleSectionTable();
    const Alignment route(*elements);
    const Alignment section(*sectionTable);
    // The plain chain: the same steps through the plain search, through a
    // centre line the fast search does not recognise.
    struct Wrapped : CentreLine {
        // Held by reference, so the wrapped alignment must outlive the wrapper. route and section
        // are declared before their wrappers and do.
        const Alignment &a;
        explicit Wrapped(const Alignment &a) : a(a) {}
        int count() const override { return a.count(); }
        Tinput element(int row) const override { return a.element(row); }
        std::optional<StakePoint> pointAt(double s) const override { return a.pointAt(s); }
    };
    const Wrapped plainRoute(route), plainSection(section);
    std::mt19937_64 rng(5);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int i = 0; i < 12; ++i) {
        // The dereference needs the example route to cover stations 0 to 357.
        const StakePoint c = *route.pointAt(uniform(0, 357));
        const QString x = FormatGeneral(Round3(c.X + uniform(-6, 6)));
        const QString y = FormatGeneral(Round3(c.Y + uniform(-6, 6)));
        const QString z = FormatGeneral(Round3(uniform(280, 290)));
        const ExcavationResult a = RunExcavation(route, *profile, section, x, y, z);
        // Profile and coordinates are the same as in the run above. The two runs differ in the
        // type of the centre lines alone, so a difference in the results comes from the search.
        const ExcavationResult b = RunExcavation(plainRoute, *profile, plainSection, x, y, z);
        EXPECT_EQ(a.verdict, b.verdict) << i;
        EXPECT_EQ(a.routeOffset, b.routeOffset) << i;
        EXPECT_EQ(a.routeStation, b.routeStation) << i;
        EXPECT_EQ(a.section.Xn, b.section.Xn) << i;
        EXPECT_EQ(a.section.Yn, b.section.Yn) << i;
    }
}
