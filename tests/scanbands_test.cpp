// The scan statistics' bands across station equations, against band ends
// worked out by hand (tests/bandsbyhand.h).
#include "tests/bandsbyhand.h"

#include "core/stations/stationequations.h"
#include "core/tunnel/scanstats.h"
#include "core/tunnel/scanstatstable.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace survey;

using namespace bandsbyhand;

namespace {

// Displayed stations jump from 100 to 150 at internal 100, so segment 1 shows internal + 50. Its
// end at displayed 250.4 is therefore internal 200.4, where the display falls back to 230 and
// segment 2 shows internal + 29.6. Displayed 230 to 250.4 thus occurs on both segments, unless a
// prefix names the second one.
StationEquations Chains(const QString &longChainPrefix = QString())
{
    StationEquation shortChain;
    shortChain.back = 100;
    shortChain.ahead = 150;
    shortChain.row = 1;
    StationEquation longChain;
    longChain.back = 250.4;
    longChain.ahead = 230;
    longChain.prefix = longChainPrefix;
    longChain.row = 2;
    return StationEquations({shortChain, longChain});
}

// Verdict and amount are the same for every point, so only the station decides which band a result
// falls in.
std::vector<ScanResult> Checked(const std::vector<double> &stations)
{
    std::vector<ScanResult> results;
    for (double s : stations) {
        ScanResult r;
        r.verdict = ScanVerdict::Over;
        r.amount = 0.05;
        r.station = s;
        results.push_back(r);
    }
    return results;
}

// Internal stations from 94 to 214, not on a band's end for the widths below
// (nor a break: those come exactly, below).
std::vector<double> Stations()
{
    // The list is not sorted: the two breaks come after the stepped stations, so the band counts
    // cannot lean on input in line order.
    std::vector<double> s;
    for (double x = 94.013; x < 214; x += 0.2113)
        s.push_back(x);
    s.push_back(100);   // the short chain's break: displayed 150, on segment 1
    s.push_back(200.4); // the long chain's: displayed 230, on segment 2
    return s;
}

} // namespace

TEST(ScanBands, CutInDisplayedStationsOnEachSegmentAsWorkedByHand)
{
    const StationEquations eq = Chains();
    const std::vector<double> stations = Stations();
    // Internal stations, to match the bands' from and to; the long chain's 200.4 is its back
    // station 250.4 less the 50 gained at the short chain.
    const double breaks[] = {100, 200.4};
    // None of these widths puts a band end on both sides of each break, so some bands are cut
    // short. At 10 m the band around displayed 100 runs from 95 and stops at 100, and the one
    // around 150 starts at 150 instead of 145.
    for (double width : {1.0, 0.37, 10.0, 7.3}) {
        const ScanStatistics s = ComputeScanStatistics(Checked(stations), ScanTolerance{}, width, eq);
        const std::vector<HandBand> hand = BandsByHand(stations, width);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(s.bands.size(), hand.size()) << width;
        for (size_t i = 0; i < hand.size(); ++i) {
            const BandStatistics &b = s.bands[i];
            const HandBand &h = hand[i];
            // Displayed less internal station on the band's segment: displayed 230 on segment 2
            // less 29.6 is internal 200.4.
            const double shift = kPieces[h.segment].shift;
            EXPECT_EQ(b.displayedFrom.segment, h.segment) << width << " band " << i;
            EXPECT_EQ(b.displayedTo.segment, h.segment) << width << " band " << i;
            EXPECT_NEAR(b.displayedFrom.value, h.from, 1e-9) << width << " band " << i;
            EXPECT_NEAR(b.displayedTo.value, h.to, 1e-9) << width << " band " << i;
            EXPECT_NEAR(b.from, h.from - shift, 1e-9) << width << " band " << i;
            EXPECT_NEAR(b.to, h.to - shift, 1e-9) << width << " band " << i;
            EXPECT_EQ(b.count, h.count) << width << " band " << i;
            // No band spans a break, and its internal ends hold exactly its points.
            for (double at : breaks)
                EXPECT_FALSE(b.from < at && at < b.to) << width << " band " << i;
            // Counted half-open, so a point exactly on a break belongs to the band that starts
            // there: internal 100 counts from displayed 150 on, not in the band ending at 100.
            int inside = 0;
            for (double x : stations)
                inside += x >= b.from && x < b.to ? 1 : 0;
            EXPECT_EQ(inside, b.count) << width << " band " << i;
        }
    }
}

TEST(ScanBands, TheEndsNameTheirPassWhereTheLongChainRepeatsThem)
{
    // One point in each band around the breaks, 1 m bands.
    const std::vector<double> stations = {99.8, 100.2, 199.9, 200.5, 201.2, 220.7, 230.1};
    // Worked for the fourth point: internal 200.5 is displayed 230.1, whose 1 m band would be
    // 229.5 to 230.5 but starts at the ahead station 230. The number in brackets is given only
    // where both passes show the same station, so the sixth band has 249.5(2) but a plain 250.5,
    // which lies beyond the first pass's end at 250.4. With the prefix the names already differ
    // and no number is needed.
    const struct {
        const char *kText[2];
        const char *metres[2];
        const char *prefixed[2]; // the long chain's segment named AK
    } expected[] = {
        {{"K0+099.500", "K0+100.000"}, {"99.5", "100"}, {"K0+099.500", "K0+100.000"}},          // cut at the back station
        {{"K0+150.000", "K0+150.500"}, {"150", "150.5"}, {"K0+150.000", "K0+150.500"}},         // from the ahead station
        {{"K0+249.500(1)", "K0+250.400(1)"}, {"249.5(1)", "250.4(1)"}, {"K0+249.500", "K0+250.400"}},
        {{"K0+230.000(2)", "K0+230.500(2)"}, {"230(2)", "230.5(2)"}, {"AK0+230.000", "AK0+230.500"}},
        {{"K0+230.500(2)", "K0+231.500(2)"}, {"230.5(2)", "231.5(2)"}, {"AK0+230.500", "AK0+231.500"}},
        {{"K0+249.500(2)", "K0+250.500"}, {"249.5(2)", "250.5"}, {"AK0+249.500", "AK0+250.500"}},
        {{"K0+259.500", "K0+260.500"}, {"259.5", "260.5"}, {"AK0+259.500", "AK0+260.500"}},
    };
    const ScanStatistics plain = ComputeScanStatistics(Checked(stations), ScanTolerance{}, 1.0, Chains());
    const ScanStatistics prefixed = ComputeScanStatistics(Checked(stations), ScanTolerance{}, 1.0, Chains("AK"));
    // Seven points give seven bands: the empty stretches between them, such as internal 100.5 to
    // 199.5, get no row.
    ASSERT_EQ(plain.bands.size(), std::size(expected));
    const QList<QStringList> kRows = ScanStatisticsRows(plain, StationForm::KText, Chains());
    const QList<QStringList> mRows = ScanStatisticsRows(plain, StationForm::Metres, Chains());
    const QList<QStringList> pRows = ScanStatisticsRows(prefixed, StationForm::KText, Chains("AK"));
    for (qsizetype i = 0; i < qsizetype(std::size(expected)); ++i) {
        for (int end = 0; end < 2; ++end) {
            EXPECT_EQ(kRows[i][end], QString::fromUtf8(expected[i].kText[end])) << i;
            EXPECT_EQ(mRows[i][end], QString::fromUtf8(expected[i].metres[end])) << i;
            EXPECT_EQ(pRows[i][end], QString::fromUtf8(expected[i].prefixed[end])) << i;
        }
        EXPECT_EQ(kRows[i][2], QStringLiteral("1")) << i;
    }
    // Each end reads back to where the band begins or ends along the line.
    const StationEquations eq = Chains();
    // The pass number has to survive the reading: 250.4(1) and 230(2) both come back to internal
    // 200.4, the end of one band and the start of the next.
    for (size_t i = 0; i < plain.bands.size(); ++i) {
        const auto row = static_cast<qsizetype>(i);
        EXPECT_NEAR(eq.toInternal(eq.read(kRows[row][0])), plain.bands[i].from, 1e-9) << i;
        EXPECT_NEAR(eq.toInternal(eq.read(kRows[row][1])), plain.bands[i].to, 1e-9) << i;
    }
}

TEST(ScanBands, WithoutEquationsEveryBandIsTheOldOne)
{
    const std::vector<double> stations = Stations();
    for (double width : {1.0, 0.37, 7.3}) {
        const ScanStatistics s = ComputeScanStatistics(Checked(stations), ScanTolerance{}, width);
        // Keyed by band number, so it iterates in ascending order, the order in which the bands
        // are expected.
        std::map<long long, int> counts;
        for (double x : stations)
            ++counts[ScanBandOf(x, width)];
        ASSERT_EQ(s.bands.size(), counts.size());
        size_t i = 0;
        for (const auto &[k, n] : counts) {
            const BandStatistics &b = s.bands[i++];
            // Compared exactly, not within a tolerance: band k runs from (k - 0.5) to (k + 0.5)
            // widths, and the same sum done in another order could differ in the last bit. At 1 m,
            // band 100 is 99.5 to 100.5, uncut at 100.
            EXPECT_EQ(b.from, (static_cast<double>(k) - 0.5) * width);
            EXPECT_EQ(b.to, (static_cast<double>(k) + 0.5) * width);
            EXPECT_EQ(b.displayedFrom.value, b.from);
            EXPECT_EQ(b.displayedTo.value, b.to);
            EXPECT_EQ(b.displayedFrom.segment, 0);
            EXPECT_EQ(b.count, n);
        }
    }
}
