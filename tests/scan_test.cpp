// Batch checks of a tunnel scan: the point file reader, the typed verdicts,
// the run over all cores and the statistics per station band.
#include "scanfixture.h"

#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/tunnel/scanbatch.h"
#include "core/tunnel/scanpoints.h"
#include "core/tunnel/scanstats.h"
#include "core/files/textcodec.h"
#include "core/files/texttable.h"
#include "core/line/alignment.h"

#include <QStringEncoder>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

using namespace survey;

TEST(ScanPoints, SplitsEachSeparator)
{
    // An empty first field must stay in the list, or the coordinates would move one column to the
    // left. Blank separation works the other way: runs count as one and blanks at the ends make no
    // field. Tab separation keeps a blank inside a name.
    const struct { const char *name; const char *line; ScanSeparator sep; QStringList fields; } cases[] = {
        {"comma, blanks trimmed", " P1 , 1.5,2 ,3", ScanSeparator::Comma, {"P1", "1.5", "2", "3"}},
        {"comma, empty name kept", ",1,2,3", ScanSeparator::Comma, {"", "1", "2", "3"}},
        {"quoted field", "\"P 1\",1,2,3", ScanSeparator::Comma, {"P 1", "1", "2", "3"}},
        {"blank runs merge", "  P1 \t 1   2\t3  ", ScanSeparator::Blanks, {"P1", "1", "2", "3"}},
        {"tab keeps inner spaces", "P 1\t1\t2\t3", ScanSeparator::Tab, {"P 1", "1", "2", "3"}},
        {"semicolon", "1;2;3", ScanSeparator::Semicolon, {"1", "2", "3"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitScanLine(QString::fromUtf8(c.line), c.sep), c.fields) << c.name;
}

TEST(ScanPoints, GuessesSeparatorColumnsAndHeader)
{
    // Four fields mean that the first is a name; three are bare coordinates, marked by name column
    // -1. A first line whose coordinate fields are words is a header to skip, while a leading
    // empty line is not counted as one.
    const struct { const char *name; QStringList lines; ScanSeparator sep; int nameColumn; int skip; } cases[] = {
        {"name,X,Y,Z", {"P1,1,2,3", "P2,1,2,3"}, ScanSeparator::Comma, 0, 0},
        {"X Y Z", {"1 2 3", "1 2 3"}, ScanSeparator::Blanks, -1, 0},
        {"tab with header", {"点名\tX\tY\tZ", "P1\t1\t2\t3"}, ScanSeparator::Tab, 0, 1},
        {"semicolon X;Y;Z", {"", "1;2;3"}, ScanSeparator::Semicolon, -1, 0},
    };
    for (const auto &c : cases) {
        const ScanFormat f = GuessScanFormat(c.lines);
        EXPECT_EQ(f.separator, c.sep) << c.name;
        EXPECT_EQ(f.columns.name, c.nameColumn) << c.name;
        EXPECT_EQ(f.skipLines, c.skip) << c.name;
    }
}

TEST(ScanPoints, BadLinesAreListedAndNothingElseIsLost)
{
    // Mixes both line endings, an empty line, a line with a field too few, a letter O inside a
    // number, an empty name and a last line without an ending.
    const QString text = QStringLiteral("点名,X,Y,Z\n"
                                        "断面1,3404474.517,38598085.063,286.5\r\n"
                                        "\n"
                                        "P2,3404475.1,38598086\n"
                                        "P3,3404476.2,38598O87.5,287\n"
                                        ",3404477,38598088,288.25\n"
                                        "P5,3404478,38598089,289");
    const QByteArray bytes = EncodeGb18030(text);
    ScanFormat f;
    f.skipLines = 1;
    const ScanPointFile file = ParseScanPoints(bytes, f);
    ASSERT_EQ(file.points.size(), 3u);
    EXPECT_EQ(file.points[0].name, QStringLiteral("断面1"));
    EXPECT_EQ(file.points[0].line, 2);
    EXPECT_DOUBLE_EQ(file.points[0].x, 3404474.517);
    EXPECT_DOUBLE_EQ(file.points[0].y, 38598085.063);
    EXPECT_EQ(file.points[1].name, QString());
    EXPECT_DOUBLE_EQ(file.points[1].z, 288.25);
    EXPECT_EQ(file.points[2].line, 7);
    // The empty line is in neither list; it is passed over without a complaint.
    ASSERT_EQ(file.badLines.size(), 2u);
    EXPECT_EQ(file.badLines[0].line, 4);
    EXPECT_TRUE(file.badLines[0].why.contains(QStringLiteral("需要4个"))) << file.badLines[0].why.toStdString();
    EXPECT_EQ(file.badLines[1].line, 5);
    // The raw line is kept without its line ending, and the reason quotes the field that could not
    // be read.
    EXPECT_EQ(file.badLines[1].text, QStringLiteral("P3,3404476.2,38598O87.5,287"));
    EXPECT_TRUE(file.badLines[1].why.contains(QStringLiteral("'38598O87.5'")));
}

// Every encoding a point file may come in reads as the same two points; the
// mark is dropped, never kept in the first name. The preview reads the same
// lines.
TEST(ScanPoints, EveryEncodingOfTheOneRuleReadsAlike)
{
    const char *files[] = {"utf16le_mark.csv", "utf16be_mark.csv", "gb18030_mark.csv", "utf8_mark_cr.csv"};
    for (const char *name : files) {
        // SCAN_FIXTURES must be defined as a string literal by the build; it joins with the "/"
        // that follows it.
        const QByteArray bytes = ReadPointFileBytes(QStringLiteral(SCAN_FIXTURES "/") + QString::fromLatin1(name));
        // The default format takes name, x, y and z separated by commas and skips no line, which
        // fits these files.
        const ScanPointFile file = ParseScanPoints(bytes, ScanFormat{});
        EXPECT_TRUE(file.badLines.empty()) << name << ": " << file.badLines.size() << " bad lines";
        ASSERT_EQ(file.points.size(), 2u) << name;
        EXPECT_EQ(file.points[0].name, QStringLiteral("拱顶")) << name;
        EXPECT_EQ(file.points[1].name, QStringLiteral("左拱腰")) << name;
        EXPECT_EQ(file.points[1].line, 2) << name;
        EXPECT_DOUBLE_EQ(file.points[0].y, 38598085.063) << name;
        EXPECT_DOUBLE_EQ(file.points[1].z, 288.5) << name;
        // Twelve lines are asked for and the file has two, so the preview must return just those,
        // with no empty entry at the end.
        EXPECT_EQ(PreviewLines(bytes, 12),
                  QStringList({"拱顶,3404474.517,38598085.063,288.25", "左拱腰,3404475.1,38598086.2,288.5"}))
            << name;
    }
    // Without a mark: valid UTF-8 is UTF-8, anything else the Chinese code page.
    const QString line = QStringLiteral("拱顶,1,2,3");
    // at() throws if no point was read, where an index would read past the end of the vector.
    for (const QByteArray &bytes : {line.toUtf8(), EncodeGb18030(line)})
        EXPECT_EQ(ParseScanPoints(bytes, ScanFormat{}).points.at(0).name, QStringLiteral("拱顶"));
}

// A preview of a large file ends after its last whole line in every encoding.
TEST(ScanPoints, PreviewOfALargeFileEndsOnAWholeLine)
{
    // Some 200 KB in UTF-8, far more than a preview of a few lines has to decode.
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += QStringLiteral("拱顶%1,3404474.517,38598085.063,288.25\n").arg(i);
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The cut falls at a byte count, and a character takes a different number of bytes in each
    // encoding, so it can split a character as well as a line.
    for (const QByteArray &bytes : {text.toUtf8(), EncodeGb18030(text), QByteArray(utf16.encode(text))}) {
        const QStringList lines = PreviewLines(bytes, 3);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[2], QStringLiteral("拱顶2,3404474.517,38598085.063,288.25"));
        // The one line returned must be complete; nothing of a line cut off at the end of the head
        // may show up as a further entry.
        const QStringList one = PreviewLines(bytes, 1); // from a 4 KB head
        ASSERT_EQ(one.size(), 1);
        EXPECT_EQ(one[0], QStringLiteral("拱顶0,3404474.517,38598085.063,288.25"));
    }
}

class ScanRun : public ::testing::Test {
protected:
    // The three tables go in as texts by position: elements, profile, section. They are built anew
    // on each call, so no test can alter them for another.
    static ScanTables ExampleTables()
    {
        return {MakeExampleElementTable()->texts(), MakeExampleProfileTable()->texts(),
                MakeExampleSectionTable()->texts()};
    }
};

// Every point of a generated scan comes back with its amount to the
// millimetre, its verdict and its station; one thread and two agree exactly.
TEST_F(ScanRun, KnownOverAndUnderBreakComeBack)
{
    // 35 stations from 5 m to 345 m over every element of the route, 40
    // points each; on the last one (a left-hand transition from 259.14 m)
    // the route's foot lies a few millimetres before the true station for
    // points far right of the route, which must not make them off the line.
    const auto known = scanfixture::MakeScan(5.0, 10.0, 35, 40);
    // The points pass through the text form first, so the digits written there also count towards
    // the millimetre.
    const ScanPointFile file = ParseScanPoints(scanfixture::ToCsv(known), ScanFormat{});
    // With no bad line and equal counts, point i of the file is known point i, which the
    // comparison by index below relies on.
    ASSERT_TRUE(file.badLines.empty());
    ASSERT_EQ(file.points.size(), known.size());

    ScanRunControl control;
    const std::vector<ScanResult> results = CheckScanPoints(ExampleTables(), file.points, 2, &control);
    // The counter must reach the full number even though two threads share the work.
    EXPECT_EQ(control.done.load(), known.size());
    ASSERT_EQ(results.size(), known.size());
    // To the millimetre: the chain rounds every amount to whole millimetres.
    constexpr double kMillimetre = 0.001 + 1e-9;
    for (std::size_t i = 0; i < known.size(); ++i) {
        const ScanResult &r = results[i];
        // Stops at the first point without a result, since its amount and station would mean
        // nothing in the checks that follow.
        ASSERT_TRUE(r.checked()) << known[i].name.toStdString() << ' ' << r.failure.toStdString();
        // The sign carries the verdict: positive amounts lie over the outline, the others under
        // it.
        EXPECT_EQ(r.verdict, known[i].amount > 0 ? ScanVerdict::Over : ScanVerdict::Under) << i;
        EXPECT_NEAR(r.amount, known[i].amount, kMillimetre) << known[i].name.toStdString();
        EXPECT_NEAR(r.station, known[i].station, kMillimetre) << known[i].name.toStdString();
    }

    // One thread gives the very same numbers (a sample keeps the test short).
    constexpr std::size_t kSample = 160;
    const std::vector<ScanPoint> sample(file.points.begin(), file.points.begin() + kSample);
    const std::vector<ScanResult> single = CheckScanPoints(ExampleTables(), sample, 1);
    for (std::size_t i = 0; i < kSample; ++i) {
        // Exact equality on purpose: the number of threads may change the order of the work but
        // not a single bit of a result.
        EXPECT_EQ(single[i].amount, results[i].amount) << i;
        EXPECT_EQ(single[i].station, results[i].station) << i;
    }
}

// The workers keep the points their searches computed from one scan point to
// the next; every result must be the one its point gets alone, bit for bit.
// Rings of points as a scanner gives them, some moved by up to 2 cm so that
// they meet new trial stations. SURVEYCALC_DIFF_POINTS (times 20) for a run
// by hand.
TEST_F(ScanRun, WorkersKeepingTheirPointsGiveEachPointItsOwnAnswer)
{
    const char *setting = std::getenv("SURVEYCALC_DIFF_POINTS");
    const long long wanted = 20 * (setting && *setting ? std::atoll(setting) : 150);
    constexpr int kPerRing = 40;
    const int rings = static_cast<int>(std::max<long long>(1, wanted / kPerRing));
    const auto known = scanfixture::MakeScan(2.0, 350.0 / rings, rings, kPerRing);
    std::mt19937_64 rng(8);
    auto jitter = [&] { return std::round(std::uniform_real_distribution<double>(-20, 20)(rng)) / 1000; };
    std::vector<ScanPoint> points;
    for (std::size_t i = 0; i < known.size(); ++i) {
        const auto &k = known[i];
        const bool moved = i % 3 == 0;
        points.push_back({0, k.name, k.x + (moved ? jitter() : 0), k.y + (moved ? jitter() : 0),
                          k.z + (moved ? jitter() : 0)});
    }
    const std::vector<ScanResult> results = CheckScanPoints(ExampleTables(), points, 2);
    const auto route = MakeExampleElementTable();
    const auto profile = MakeExampleProfileTable();
    const auto section = MakeExampleSectionTable();
    const Alignment routeLine(*route);
    const Alignment sectionLine(*section);
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    int checked = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ScanResult alone = CheckScanPoint(routeLine, *profile, sectionLine, points[i]);
        const ScanResult &r = results[i];
        ASSERT_EQ(r.verdict, alone.verdict) << i;
        ASSERT_EQ(r.failure, alone.failure) << i;
        ASSERT_TRUE(same(r.amount, alone.amount) && same(r.station, alone.station)
                    && same(r.routeOffset, alone.routeOffset) && same(r.sectionXn, alone.sectionXn)
                    && same(r.sectionYn, alone.sectionYn))
            << i;
        checked += r.checked();
    }
    EXPECT_GT(checked, static_cast<int>(points.size()) * 9 / 10);
}

TEST_F(ScanRun, StatisticsPerBandMatchTheKnownAmounts)
{
    // Stations run from 10.5 in steps of 30 m. Bands meet at 10, 30, 50 and so on, so the nearest
    // edge is half a metre away and rounding to the millimetre cannot move a point into another
    // band.
    const auto known = scanfixture::MakeScan(10.5, 30.0, 8, 33);
    std::vector<ScanPoint> points;
    for (const auto &k : known)
        points.push_back({0, k.name, k.x, k.y, k.z});
    const std::vector<ScanResult> results = CheckScanPoints(ExampleTables(), points);
    // The first value is the tolerance for under-break, the second the allowance for over-break.
    const ScanTolerance tolerance{0.010, 0.100};
    const ScanStatistics s = ComputeScanStatistics(results, tolerance, 20.0);
    constexpr double kMillimetre = 0.001 + 1e-9;

    struct Expected { int count = 0, over = 0, failing = 0; double maxOver = 0, maxUnder = 0, sum = 0; };
    // The map is sorted by band number, so walking through it gives the bands in the order of
    // their stations. Bands without a point have no entry and must be missing from the statistics
    // too.
    std::map<int, Expected> expected;
    for (const auto &k : known) {
        // Bands are centred on multiples of 20 m: station 10.5 gives floor(0.525 + 0.5) = 1, the
        // band from 10 to 30.
        Expected &e = expected[static_cast<int>(std::floor(k.station / 20.0 + 0.5))];
        ++e.count;
        e.sum += k.amount;
        if (k.amount > 0) {
            ++e.over;
            e.maxOver = std::max(e.maxOver, k.amount);
        }
        // For an over-break the negated amount is below zero and leaves the maximum as it was, so
        // no test of the sign is needed.
        e.maxUnder = std::max(e.maxUnder, -k.amount);
        // An amount exactly at its limit still passes; only one beyond it counts as failing.
        if (k.amount > tolerance.overAllowance || -k.amount > tolerance.underTolerance)
            ++e.failing;
    }
    ASSERT_EQ(s.bands.size(), expected.size());
    int i = 0;
    for (const auto &[k, e] : expected) {
        const BandStatistics &b = s.bands[static_cast<std::size_t>(i++)];
        EXPECT_DOUBLE_EQ(b.from, k * 20.0 - 10.0);
        EXPECT_DOUBLE_EQ(b.to, k * 20.0 + 10.0);
        EXPECT_EQ(b.count, e.count);
        EXPECT_EQ(b.over, e.over);
        EXPECT_EQ(b.under, e.count - e.over);
        EXPECT_EQ(b.failing, e.failing);
        EXPECT_NEAR(b.maxOver, e.maxOver, kMillimetre);
        EXPECT_NEAR(b.maxUnder, e.maxUnder, kMillimetre);
        EXPECT_NEAR(b.mean, e.sum / e.count, kMillimetre);
        // worstOver is an index into the list of results, not into the points of the band.
        EXPECT_NEAR(results[static_cast<std::size_t>(b.worstOver)].amount, e.maxOver, kMillimetre);
    }
    EXPECT_EQ(s.total.count, static_cast<int>(known.size()));
    EXPECT_EQ(s.outside + s.failed, 0);
}

TEST_F(ScanRun, FailedAndOutsidePointsAreKeptInPlace)
{
    // On the centre line, 20 m below the base point: the nearest point of the
    // outline is its right foot, the start of the outline, and no
    // perpendicular meets the outline there.
    const auto routeTable = MakeExampleElementTable();
    // Copies the centre point out while the temporary alignment still exists. Station 100 must lie
    // on the route for the dereference to be valid.
    const StakePoint c = *Alignment(*routeTable).pointAt(100);
    const double z0 = ElevationAtStation(*MakeExampleProfileTable(), 100).value;
    std::vector<ScanPoint> points = {
        {1, "far beyond the route", 0, 0, 0},
        {2, "far below the invert", c.X, c.Y, z0 - 20},
    };
    const auto known = scanfixture::MakeScan(100, 1, 1, 2);
    // A normal point comes last, behind the two bad ones, to show that results keep the positions
    // of their points.
    points.push_back({3, known[0].name, known[0].x, known[0].y, known[0].z});
    const std::vector<ScanResult> r = CheckScanPoints(ExampleTables(), points, 2);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].verdict, ScanVerdict::Failed);
    EXPECT_EQ(r[0].failure, QStringLiteral("点不在线路范围内"));
    EXPECT_EQ(r[1].verdict, ScanVerdict::Outside);
    EXPECT_EQ(r[2].verdict, known[0].amount > 0 ? ScanVerdict::Over : ScanVerdict::Under);

    // Only the first point is off the route. The second has a station but no place on the outline,
    // which is a verdict of its own and not a failure of the line search.
    EXPECT_TRUE(r[0].offRoute);
    EXPECT_FALSE(r[1].offRoute);

    const ScanStatistics s = ComputeScanStatistics(r, ScanTolerance{});
    EXPECT_EQ(s.failed + s.outside, 2);
    EXPECT_EQ(s.offRoute, 1);
    // The total counts only the judged point; the other two appear in their own counters.
    EXPECT_EQ(s.total.count, 1);
    // Bands narrower than a millimetre are refused: their numbers overflow.
    for (double band : {0.0, 1e-300, 0.0009, -1.0})
        EXPECT_THROW(ComputeScanStatistics(r, ScanTolerance{}, band), CalcError) << band;
    // One millimetre is the narrowest band still accepted, and a single judged point fills a
    // single band.
    EXPECT_EQ(ComputeScanStatistics(r, ScanTolerance{}, 0.001).bands.size(), 1u);
}

TEST_F(ScanRun, CancelLeavesTheRestUnchecked)
{
    const auto known = scanfixture::MakeScan(50, 1, 2, 10);
    std::vector<ScanPoint> points;
    for (const auto &k : known)
        points.push_back({0, k.name, k.x, k.y, k.z});
    ScanRunControl control;
    // Set before the run starts, so the outcome does not depend on how far the threads get.
    control.cancel = true;
    const std::vector<ScanResult> r = CheckScanPoints(ExampleTables(), points, 2, &control);
    // The list keeps its full length after a cancel. Points not reached are marked as failed with
    // the reason, so they cannot pass for checked ones.
    ASSERT_EQ(r.size(), points.size());
    EXPECT_EQ(control.done.load(), 0u);
    EXPECT_EQ(r.back().verdict, ScanVerdict::Failed);
    EXPECT_EQ(r.back().failure, QStringLiteral("已取消"));
}

TEST(ScanTolerance, ClassifiesAtTheLimits)
{
    const ScanTolerance t{0.010, 0.100};
    // Under-break amounts are negative and are compared by size. A point exactly on the outline
    // has the verdict Under with amount 0 and passes. Outside and failed points have no amount to
    // judge, so their 0 must not count as a pass.
    const struct { const char *name; ScanVerdict v; double amount; ToleranceClass expected; } cases[] = {
        {"over at the allowance", ScanVerdict::Over, 0.100, ToleranceClass::Pass},
        {"over a millimetre beyond", ScanVerdict::Over, 0.101, ToleranceClass::Fail},
        {"under at the tolerance", ScanVerdict::Under, -0.010, ToleranceClass::Pass},
        {"under beyond", ScanVerdict::Under, -0.011, ToleranceClass::Fail},
        {"on the outline", ScanVerdict::Under, 0, ToleranceClass::Pass},
        {"outside", ScanVerdict::Outside, 0, ToleranceClass::NotJudged},
        {"failed", ScanVerdict::Failed, 0, ToleranceClass::NotJudged},
    };
    for (const auto &c : cases) {
        ScanResult r;
        r.verdict = c.v;
        r.amount = c.amount;
        EXPECT_EQ(ClassifyScanResult(r, t), c.expected) << c.name;
    }
    ScanResult under;
    under.verdict = ScanVerdict::Under;
    under.amount = -0.001;
    // The default tolerance allows no under-break, so a single millimetre already fails.
    EXPECT_EQ(ClassifyScanResult(under, ScanTolerance{}), ToleranceClass::Fail);
}
