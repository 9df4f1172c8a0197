// Station equations: displayed and internal stations, their texts, the
// equation table and batches across breaks.
#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/base/numberformat.h"
#include "core/base/stationcount.h"
#include "core/files/texttable.h"
#include "core/stations/drawingstations.h"
#include "core/stations/equationtable.h"
#include "core/stations/foundstation.h"
#include "core/stations/stationbatch.h"
#include "core/stations/stationequations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace survey;

namespace {

// Checks station conversion by building short equation lists in code or in a table, running them
// through the library, and comparing numbers, texts and error messages with values worked out
// independently. A station is either displayed, a value plus the segment it lies on, or internal,
// one continuous measure along the line. Each equation joins a back station to an ahead station at
// one internal point, and the segment after it begins there. The random cases compare against a
// small reference model, the others against literal expectations. Batches and drawing marks are
// then checked on the same kind of equations, because they list stations across the breaks.
StationEquation Eq(double back, double ahead, const char *prefix = "", int row = 0)
{
    StationEquation e;
    e.back = back;
    e.ahead = ahead;
    e.prefix = QString::fromUtf8(prefix);
    e.row = row;
    return e;
}

// The reference: on segment s, internal = displayed - Σ_{j<s} (ahead_j - back_j),
// with segment s starting at the internal station where the stations of the
// segment before reach back_{s-1}.
struct ReferenceLine {
    std::vector<StationEquation> equations;
    // Sums ahead minus back over the equations before the segment, so segment 0 has no shift. With
    // 1050=1100 and 2100=2050 the shift is 50 on segment 1 and 50 - 50 = 0 on segment 2.
    double shiftBefore(int segment) const
    {
        double shift = 0;
        for (int j = 0; j < segment; ++j)
            shift += equations[static_cast<size_t>(j)].ahead - equations[static_cast<size_t>(j)].back;
        return shift;
    }
    double internalOf(double displayed, int segment) const { return displayed - shiftBefore(segment); }
    // The back station of equation j is still measured on segment j, so only the shifts before j
    // count. For 1050=1100 and 2100=2050 the second break lies at 2100 - 50 = 2050.
    double breakAt(int j) const { return equations[static_cast<size_t>(j)].back - shiftBefore(j); }
};

// A line from `start` with `count` equations at random places, short and
// long chains mixed; each segment at least 50 m long.
std::vector<StationEquation> RandomEquations(std::mt19937 &rng, double start, int count)
{
    std::uniform_real_distribution<double> gap(50, 900);
    // A positive jump skips stations (short chain), a negative one repeats them (long chain). Its
    // lower bound of -45 stays below the smallest gap of 50, so each ahead station still lies
    // about 5 m or more beyond the one before it.
    std::uniform_real_distribution<double> jump(-45, 200);
    std::vector<StationEquation> out;
    double ahead = start;
    for (int j = 0; j < count; ++j) {
        // Stations are rounded to whole millimetres, and so is the jump below.
        const double back = std::round((ahead + gap(rng)) * 1000) / 1000;
        double amount = std::round(jump(rng) * 1000) / 1000;
        // A jump that rounds to zero would make back and ahead equal, which is no break at all;
        // the equation table refuses such a row.
        if (amount == 0)
            amount = 1;
        out.push_back(Eq(back, back + amount, "", j + 1));
        // The next gap is counted from the ahead station, which makes it the length of the coming
        // segment.
        ahead = back + amount;
    }
    return out;
}

} // namespace

TEST(StationEquations, WithoutEquationsDisplayedIsInternalText_ForText)
{
    const StationEquations none;
    // The values include a negative zero, a sum that is not exactly 0.3 and a number that rounds
    // up at the millimetre, so any needless arithmetic or rounding on the way through would show.
    for (double x : {0.0, -0.0, 120.0, 357.14, 0.1 + 0.2, -12.5, 1e-7, 999999.9996}) {
        const DisplayedStation d = none.toDisplayed(x);
        EXPECT_EQ(std::memcmp(&d.value, &x, sizeof x), 0) << x; // the same double, sign of zero included
        EXPECT_EQ(d.segment, 0);
        EXPECT_EQ(none.toInternal(d), x);
        // With no equations the texts must equal those of the plain formatters, with no pass
        // number or other prefix added.
        EXPECT_EQ(none.format(d, StationNotation::Metres), FormatGeneral(x));
        EXPECT_EQ(none.format(d, StationNotation::KText), FormatKStation(x));
    }
    for (const char *text : {"120", "K0+120.5", "DK3+050", "-K0+012.5", "1e3"}) {
        const DisplayedStation d = none.read(QString::fromUtf8(text));
        EXPECT_EQ(d.value, ParseStation(QString::fromUtf8(text))) << text;
    }
    const StationBatch batch(none, 0, 1, 0.1);
    ASSERT_EQ(batch.count(), StationCount(0, 1, 0.1)); // 10: the quotient lies just below 10
    for (long long k = 0; k < batch.count(); ++k)
        EXPECT_EQ(batch.at(k).internal, StationAt(0, 0.1, k));
    const StationBatch example(none, 0, 357.14, 10);
    // The stations are 0, 10, ..., 350, which makes 36; the end at 357.14 is not a multiple of the
    // step and is not listed.
    EXPECT_EQ(example.count(), 36);
}

TEST(StationEquations, ConversionIsAnIdentityOnEachSegmentAndAgreesWithTheReference)
{
    // The fixed seed repeats the same lines on each run, so a trial number in a failure message
    // can be run again.
    std::mt19937 rng(20261216);
    for (int trial = 0; trial < 40; ++trial) {
        const double start = std::round(std::uniform_real_distribution<double>(-500, 5000)(rng));
        // The count runs through 1 to 6 equations, so lines with a single break and lines with
        // several are both covered.
        const ReferenceLine ref{RandomEquations(rng, start, 1 + trial % 6)};
        const StationEquations eq(ref.equations);
        for (int s = 0; s < eq.segmentCount(); ++s) {
            // A segment runs from the ahead station of the equation before it to the back station
            // of its own. The first begins at the line's start, and the last has no closing
            // equation, so 700 m of it are taken.
            const double low = s == 0 ? start : ref.equations[static_cast<size_t>(s - 1)].ahead;
            const double high = s + 1 == eq.segmentCount() ? low + 700 : ref.equations[static_cast<size_t>(s)].back;
            // The fractions stop short of 1, because the back station itself is the break point
            // and would come back as the start of the next segment.
            for (double t : {0.0, 0.25, 0.5, 0.999}) {
                const double displayed = low + t * (high - low);
                const double internal = eq.toInternal({displayed, s});
                // The tolerance leaves room for rounding in sums of shifts, which the two sides
                // need not add up in the same order.
                EXPECT_NEAR(internal, ref.internalOf(displayed, s), 1e-8) << "trial " << trial << " segment " << s;
                const DisplayedStation back = eq.toDisplayed(internal);
                EXPECT_EQ(back.segment, s);
                EXPECT_NEAR(back.value, displayed, 1e-8);
            }
            if (s > 0) { // the break belongs to the segment after it
                EXPECT_EQ(eq.toDisplayed(eq.breakAt(s - 1)).segment, s);
            }
        }
        // Length = end - start + Σ长链 - Σ短链.
        const double end = ref.breakAt(static_cast<int>(ref.equations.size()) - 1) + 333.3;
        // Amounts are added up by kind and signed only in the formula. With a short chain of 50 m,
        // internal 1150 shows as 1200 when the start is 0, and 1200 - 0 - 50 gives back the length
        // 1150.
        double longChains = 0;
        double shortChains = 0;
        for (const StationEquation &e : ref.equations)
            (e.kind() == ChainKind::Long ? longChains : shortChains) += e.amount();
        EXPECT_NEAR(end - start, eq.toDisplayed(end).value - start + longChains - shortChains, 1e-8);
    }
}

TEST(StationEquations, ARepeatedStationNamesItsPassAndReadsBack)
{
    // A short chain at 1050 (to 1100), a long chain at 2100 (back to 2050).
    const StationEquations eq({Eq(1050, 1100, "", 1), Eq(2100, 2050, "", 2)}, LineExtent{0, 3000});
    // Segment 1 runs up to 2100 and segment 2 starts again at 2050, so 2060 occurs twice and
    // carries its pass number. 2110 lies beyond the repeated range and is written plain.
    EXPECT_EQ(eq.format({2060, 1}, StationNotation::Metres), QStringLiteral("2060(1)"));
    EXPECT_EQ(eq.format({2060, 2}, StationNotation::KText), QStringLiteral("K2+060.000(2)"));
    EXPECT_EQ(eq.format({2110, 2}, StationNotation::Metres), QStringLiteral("2110"));
    EXPECT_EQ(eq.formatBreak(0, StationNotation::KText), QStringLiteral("K1+050.000=K1+100.000"));

    // A station that occurs once needs no pass number. An equation text such as 2100=2050 reads as
    // its ahead station on the later segment, here 2050 on segment 2.
    const struct { const char *text; double value; int segment; } reads[] = {
        {"2060(2)", 2060, 2}, {"K2+060(1)", 2060, 1}, {"2110", 2110, 2}, {"1000", 1000, 0},
        {"1100", 1100, 1},    {"K1+050=K1+100", 1100, 1}, {"2100=2050", 2050, 2},
    };
    for (const auto &c : reads) {
        const DisplayedStation d = eq.read(QString::fromUtf8(c.text));
        EXPECT_EQ(d.value, c.value) << c.text;
        EXPECT_EQ(d.segment, c.segment) << c.text;
    }
    // Every written form reads back to its place, in and out of the repeated range.
    for (int s = 0; s < 3; ++s) {
        for (double v : {1020.0, 1100.0, 2050.0, 2075.125, 2100.0, 2500.5}) {
            // Skips pairs where the station does not lie on the segment. For 1020 on segment 1 the
            // internal value is 970, which converts back to segment 0. For 2100 on segment 1 it is
            // 2050, the break itself, which belongs to segment 2.
            if (eq.segmentsHolding(v).empty() || eq.toDisplayed(eq.toInternal({v, s})).segment != s)
                continue;
            for (StationNotation n : {StationNotation::Metres, StationNotation::KText}) {
                const QString text = eq.format({v, s}, n);
                const DisplayedStation d = eq.read(text);
                EXPECT_EQ(d.segment, s) << qPrintable(text);
                EXPECT_DOUBLE_EQ(d.value, v) << qPrintable(text);
            }
        }
    }

    // The whole message is compared, since it tells the user how to correct the entry. It lists
    // each place in full but builds its suggestion from the text as typed: K2+100 leads to
    // K2+100(2). 2100 counts as two places because it closes segment 1 and also lies on segment 2.
    const struct { const char *text; const char *why; } refused[] = {
        {"2060", "'2060' 在线路上有2处：2060(1)（断链K2+100.000=K2+050.000前）、2060(2)（断链K2+100.000=K2+050.000后）；请写明是第几次经过，如 2060(2)"},
        {"K2+100", "'K2+100' 在线路上有2处：K2+100.000(1)（断链K2+100.000=K2+050.000前）、K2+100.000(2)（断链K2+100.000=K2+050.000后）；请写明是第几次经过，如 K2+100(2)"},
        {"1075", "'1075' 落在短链 K1+050.000=K1+100.000 跳过的里程内，线路上没有这个里程"},
        {"1000(2)", "'1000(2)'：线路只经过这个里程1次"},
        {"2060(3)", "'2060(3)'：线路只经过这个里程2次"},
        {"1050=1090", "'1050=1090' 不是断链表中的断链"},
    };
    for (const auto &c : refused) {
        try {
            eq.read(QString::fromUtf8(c.text));
            // Reached only when read() returns instead of throwing. The failure is recorded and
            // the remaining texts are still tried.
            ADD_FAILURE() << c.text << " was read";
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.why));
        }
    }
}

TEST(StationEquations, StationsRoundedToTheMillimetreStayOnTheirSegment)
{
    // Equation stations finer than the millimetre: a station just past a
    // break rounds up, one just before a break rounds down, never into the
    // skipped stretch or onto another pass. Short chain 99.9996 = 150.0004 at
    // internal 99.9996, long chain 250 = 200.0004 at internal 199.9992.
    const StationEquations eq({Eq(99.9996, 150.0004, "", 1), Eq(250, 200.0004, "", 2)});
    // Internal 99.99961 is displayed 150.00041; the nearest millimetre, 150.000, would fall before
    // the ahead station 150.0004, so 150.001 is written. Internal 199.99919 is 249.99999 on
    // segment 1 and may round to 250, because that is exactly the segment's back station.
    const struct { double internal; const char *metres; const char *kText; } cases[] = {
        {99.9995, "99.999", "K0+099.999"},
        {99.99961, "150.001", "K0+150.001"},
        {199.99921, "200.001(2)", "K0+200.001(2)"},
        {199.99919, "250(1)", "K0+250.000(1)"},
        {120.0002, "170.001", "K0+170.001"},
    };
    for (const auto &c : cases) {
        // The found-station text and the K text of the converted station must follow the same
        // rounding rule, so both are checked at the same point.
        const QString metres = FoundStationText(eq, c.internal);
        EXPECT_EQ(metres, QString::fromUtf8(c.metres)) << c.internal;
        EXPECT_EQ(eq.format(eq.toDisplayed(c.internal), StationNotation::KText), QString::fromUtf8(c.kText)) << c.internal;
        // What is written reads back to within the millimetre of the point.
        EXPECT_NEAR(eq.toInternal(eq.read(metres)), c.internal, 0.001) << qPrintable(metres);
    }
}

TEST(StationEquations, PrefixesNameTheSegmentsWhereTheyDiffer)
{
    // The long chain's stations after it carry AK; the short chain's after it keep AK.
    const StationEquations eq({Eq(1100, 1050, "AK", 1), Eq(1500, 1600, "", 2)});
    // The second equation has no prefix of its own, so its segment carries on with AK from the one
    // before.
    EXPECT_EQ(eq.prefixOf(2), QStringLiteral("AK"));
    EXPECT_EQ(eq.format({1060, 0}, StationNotation::KText), QStringLiteral("K1+060.000"));
    EXPECT_EQ(eq.format({1060, 1}, StationNotation::KText), QStringLiteral("AK1+060.000"));
    // The metre notation has no letters to tell the passes apart, so the pass number returns where
    // the K text needs none.
    EXPECT_EQ(eq.format({1060, 1}, StationNotation::Metres), QStringLiteral("1060(2)"));
    EXPECT_EQ(eq.format({1700, 2}, StationNotation::KText), QStringLiteral("AK1+700.000"));
    EXPECT_EQ(eq.read(QStringLiteral("AK1+060")).segment, 1);
    EXPECT_EQ(eq.read(QStringLiteral("K1+060")).segment, 0);
    EXPECT_EQ(eq.read(QStringLiteral("1060(2)")).segment, 1);
    // 1060 lies on both segment 0 and segment 1. A bare number does not choose between them, DK
    // matches neither, and in AK1+060(1) the prefix names the second pass while the bracket names
    // the first.
    EXPECT_THROW(eq.read(QStringLiteral("1060")), ConversionError);
    EXPECT_THROW(eq.read(QStringLiteral("DK1+060")), ConversionError);
    EXPECT_THROW(eq.read(QStringLiteral("AK1+060(1)")), ConversionError);
    // 1700 lies on segment 2 alone, so a plain K is accepted although the segment is lettered AK.
    EXPECT_EQ(eq.read(QStringLiteral("K1+700")).segment, 2);
    EXPECT_EQ(eq.read(QStringLiteral("DK0+900")).segment, 0);

    // A prefix of another lettered stretch names no place on a stretch
    // lettered otherwise; the first stretch's default K takes the line's
    // lettering, as a line lettered DK throughout writes it.
    const StationEquations three({Eq(1100, 1050, "AK", 1), Eq(1500, 1600, "DK", 2)});
    for (const char *text : {"AK1+700", "DK1+300"}) {
        try {
            three.read(QString::fromUtf8(text));
            ADD_FAILURE() << text << " was read";
        } catch (const ConversionError &e) {
            // Both texts begin with a two-letter prefix, so the first two characters are the
            // prefix the message must name.
            EXPECT_EQ(e.message(), QStringLiteral("'%1'：冠号为 %2 的里程段不含这个里程")
                                       .arg(QString::fromUtf8(text), QString::fromUtf8(text).left(2)));
        }
    }
    EXPECT_EQ(three.read(QStringLiteral("DK1+700")).segment, 2);
    EXPECT_EQ(three.read(QStringLiteral("DK0+900")).segment, 0);
    EXPECT_EQ(three.read(QStringLiteral("AK0+900")).segment, 0);
}

TEST(EquationTable, RowsReadOrAreRefusedNamingRowAndCell)
{
    auto table = MakeEquationTable();
    // The equations go into rows 1 and 2, the numbers the messages use; the test leaves row 0 as
    // it was made.
    table->setRowCount(3);
    // The prefix cell is empty, so AK comes from the ahead station's own text. The blanks around
    // the remark must not reach the note.
    table->setRowTexts(1, {"K1+050", "AK1+100", "", " 改线 "});
    // The prefix typed in small letters must come out as DK.
    table->setRowTexts(2, {"2100", "2050", "dk", ""});
    const StationEquations eq = ReadStationEquations(*table, LineExtent{0, 3000});
    ASSERT_EQ(eq.equations().size(), 2u);
    EXPECT_EQ(eq.prefixOf(1), QStringLiteral("AK"));
    EXPECT_EQ(eq.prefixOf(2), QStringLiteral("DK"));
    EXPECT_EQ(EquationNote(eq.equations()[0]), QStringLiteral("短链50m，改线"));
    EXPECT_EQ(EquationNote(eq.equations()[1]), QStringLiteral("长链50m"));
    // The short chain of 50 m and the long chain of 50 m cancel each other.
    EXPECT_DOUBLE_EQ(eq.lengthGain(), 0);

    // Each case breaks one rule and expects the message to name the row, and the cell where a
    // single one is at fault. 1080 is refused because it is not past the ahead station 1100 of the
    // row above. 3100 is compared with the line's end by its internal value, 3100 - 50 = 3050,
    // which is beyond 3000.
    const struct { QStringList row1; QStringList row2; const char *why; } cases[] = {
        {{"K1+050", "abc"}, {}, "断链表第1行“断链后里程”：'abc' 不是有效的里程：须是数字或 K12+345.678 形式的里程"},
        {{"K1+050", " "}, {}, "断链表第1行“断链后里程”为空"},
        {{" ", "1100"}, {}, "断链表第1行“断链前里程”为空"},
        {{" ", " ", "AK", "改线"}, {"1050", "1100"}, "断链表第1行“断链前里程”为空，而第2行还有断链；断链须逐行连续填写"},
        {{"1050", "1100(2)"}, {}, "断链表第1行“断链后里程”：'1100(2)' 不能带第几次经过的括号"},
        {{"1050", "1100", "A1"}, {}, "断链表第1行“冠号”：'A1' 不是冠号，冠号须是K或一个字母加K（如 AK、DK）"},
        {{"1050", "AK1+100", "DK"}, {}, "断链表第1行“冠号”：冠号 DK 与断链后里程的冠号 AK 不同"},
        {{"1050", "1050"}, {}, "断链表第1行：断链前后里程相同（K1+050.000），不是断链"},
        {{"1050", "1100"}, {"1080", "1200"}, "断链表第2行：断链前里程 K1+080.000 不在上一断链（第1行）的断链后里程 K1+100.000 之后，断链须按里程顺序排列"},
        {{"-5", "100"}, {}, "断链表第1行：断链前里程 -K0+005.000 不在线路起点 K0+000.000 之后"},
        {{"1050", "1100"}, {"3100", "3200"}, "断链表第2行：断链 K3+100.000=K3+200.000 不在线路终点之前（按线路连续里程在 3050，终点 3000）"},
    };
    for (const auto &c : cases) {
        auto t = MakeEquationTable();
        t->setRowCount(3);
        t->setRowTexts(1, c.row1);
        t->setRowTexts(2, c.row2);
        try {
            ReadStationEquations(*t, LineExtent{0, 3000});
            ADD_FAILURE() << c.why;
        } catch (const CalcError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.why));
        }
    }
}

TEST(StationBatch, ListsWholeStationsOnEachSegmentAndEachBreakOnce)
{
    // Short chain 100 -> 130 at internal 100; long chain 230 -> 210 at internal 200.
    const StationEquations eq({Eq(100, 130, "", 1), Eq(230, 210, "", 2)}, LineExtent{0, 300});
    const StationBatch batch(eq, 0, 300, 20);
    // The step is counted in displayed stations, starting afresh on each segment. After 100=130
    // the first multiple of 20 is 140, at internal 100 + (140 - 130) = 110; 120 is skipped, and
    // 220 comes up on both sides of the long chain.
    const struct { const char *text; double internal; } expected[] = {
        {"0", 0},         {"20", 20},     {"40", 40},     {"60", 60},     {"80", 80},
        {"100=130", 100}, {"140", 110},   {"160", 130},   {"180", 150},   {"200", 170},
        {"220(1)", 190},  {"230=210", 200}, {"220(2)", 210}, {"240", 230}, {"260", 250},
        {"280", 270},     {"300", 290},
    };
    ASSERT_EQ(batch.count(), static_cast<long long>(std::size(expected)));
    for (long long k = 0; k < batch.count(); ++k) {
        const BatchStation s = batch.at(k);
        // A break is written with both its stations, while any other entry is written as a
        // displayed station with its pass number where needed.
        const QString text = s.isBreak() ? eq.formatBreak(s.equation, StationNotation::Metres)
                                         : eq.format(s.displayed, StationNotation::Metres);
        EXPECT_EQ(text, QString::fromUtf8(expected[k].text)) << k;
        EXPECT_NEAR(s.internal, expected[k].internal, 1e-9) << k;
    }
    // A run that starts on a break lists it first; a lattice point at a break gives way to it.
    const StationBatch fromBreak(eq, 100, 160, 10);
    // The ahead station 130 is itself a multiple of 10, but the break already stands there, so the
    // next entry is 140.
    EXPECT_TRUE(fromBreak.at(0).isBreak());
    EXPECT_EQ(fromBreak.at(1).displayed.value, 140);
    // A step of zero and a run whose end lies before its start are refused with an exception, not
    // returned as an empty batch.
    EXPECT_THROW(StationBatch(eq, 0, 300, 0), CalcError);
    EXPECT_THROW(StationBatch(eq, 300, 0, 10), CalcError);
}

namespace {

// The whole stations a drawing marks, as "internal:label".
QStringList Marks(const StationEquations &eq, double from, double to, double step)
{
    QStringList marks;
    // The bounds are internal stations while the step applies to displayed ones; each mark found
    // adds one entry, its label written without decimals.
    ForEachWholeStation(eq, from, to, step, [&](double internal, const DisplayedStation &d) {
        marks << FormatGeneral(internal) + QLatin1Char(':') + DrawingStationLabel(eq, d, 0);
    });
    return marks;
}

} // namespace

TEST(DrawingStations, WholeStationsOnEachSegmentLabelledWithPassOrPrefix)
{
    // Without equations: the internal multiples and the plain labels.
    EXPECT_EQ(Marks(StationEquations(), 15, 95, 20), (QStringList{"20:K0+020", "40:K0+040", "60:K0+060", "80:K0+080"}));
    EXPECT_EQ(DrawingStationLabel(StationEquations(), 1081.018, 3), KStationLabel(1081.018, 3));

    // Short chain 100 -> 150 at internal 100, long chain 250 -> 230 at internal 200.
    const StationEquations eq({Eq(100, 150), Eq(250, 230)});
    // Past the second break the shift is 50 - 20 = 30, so 240 stands at internal 190 on segment 1
    // and again at 210 on segment 2. The run ends at internal 245, displayed 275, which makes 260
    // the last mark.
    EXPECT_EQ(Marks(eq, 55, 245, 20),
              (QStringList{"60:K0+060", "80:K0+080",                                          // segment 0, below 100
                           "110:K0+160", "130:K0+180", "150:K0+200", "170:K0+220", "190:K0+240(1)", // 150 .. below 250
                           "210:K0+240(2)", "230:K0+260"}));                                  // from 230
    // A break's point is marked once, by its ahead station.
    EXPECT_EQ(Marks(eq, 95, 105, 50), (QStringList{"100:K0+150"}));
    // Internal 195 and 205 lie on either side of the break, at 245 on the first pass and 235 on
    // the second. The break point itself takes 230, the start of the later segment.
    EXPECT_EQ(Marks(eq, 195, 205, 5), (QStringList{"195:K0+245(1)", "200:K0+230(2)", "205:K0+235(2)"}));
    // Labels of any station, with decimals.
    EXPECT_EQ(DrawingStationLabel(eq, 205.5, 3), QStringLiteral("K0+235.5(2)"));
    // The 3 is an upper limit on decimals: trailing zeros are left off, so 99.25 does not become
    // 99.250.
    EXPECT_EQ(DrawingStationLabel(eq, 99.25, 3), QStringLiteral("K0+099.25"));

    // Different prefixes name the passes themselves.
    const StationEquations prefixed({Eq(250, 230, "AK")});
    // 245 occurs on both segments, but K and AK already tell them apart, so no pass number is
    // added.
    EXPECT_EQ(DrawingStationLabel(prefixed, 245.0, 0), QStringLiteral("K0+245"));
    EXPECT_EQ(DrawingStationLabel(prefixed, 260.0, 0), QStringLiteral("AK0+240"));
}

TEST(DrawingStations, BreakMarksNameBothStationsWhereTheBreaksLie)
{
    EXPECT_TRUE(BreakMarks(StationEquations(), -1e9, 1e9).empty());
    // Short chain 100 -> 150 at internal 100; long chain 250.4 -> AK230 at
    // internal 100 + (250.4 - 150) = 200.4.
    const StationEquations eq({Eq(100, 150), Eq(250.4, 230, "AK")});
    // Writes each mark as internal station and text, so one list comparison checks places, texts
    // and order together.
    const auto marks = [&](double from, double to) {
        QStringList out;
        for (const BreakMark &b : BreakMarks(eq, from, to))
            out << FormatGeneral(b.internal) + QLatin1Char(':') + b.text;
        return out;
    };
    EXPECT_EQ(marks(0, 1000), (QStringList{"100:K0+100=K0+150", "200.4:K0+250.4=AK0+230"}));
    EXPECT_EQ(marks(100, 200.4), marks(0, 1000)); // both ends included
    EXPECT_EQ(marks(100.001, 1000), (QStringList{"200.4:K0+250.4=AK0+230"}));
    EXPECT_EQ(marks(0, 200.39), (QStringList{"100:K0+100=K0+150"}));
    EXPECT_TRUE(marks(100.1, 200.3).isEmpty());
    // A mark's text reads back, as a break, to where it stands.
    for (const BreakMark &b : BreakMarks(eq, 0, 1000))
        EXPECT_EQ(eq.toInternal(eq.read(b.text)), b.internal) << b.text.toStdString();

    // Many breaks: those in a stretch, against a plain look through them all.
    std::vector<StationEquation> many;
    // Even equations skip 20 m and odd ones repeat 10 m, so the breaks are unevenly spaced in
    // internal stations: 50, 130, 240, 320 and so on.
    for (int j = 0; j < 300; ++j)
        many.push_back(Eq(100.0 * j + 50, 100.0 * j + (j % 2 ? 40 : 70)));
    const StationEquations chains(many);
    std::mt19937 random(22);
    // The range reaches beyond the first break at 50 and the last at 28440, so stretches may begin
    // before or end after all the breaks.
    std::uniform_real_distribution<double> at(-100, 31000);
    for (int k = 0; k < 200; ++k) {
        double from = at(random);
        double to = at(random);
        // Random bounds would hardly ever hit a break exactly, so every tenth stretch has one end
        // on a break, which must then be included.
        if (k % 10 == 0)
            from = chains.breakAt(k % 300); // on a break
        // Runs after the break has been put in, so that break may end up as either end of the
        // stretch.
        if (to < from)
            std::swap(from, to);
        std::vector<double> expected;
        for (int j = 0; j < 300; ++j)
            if (chains.breakAt(j) >= from && chains.breakAt(j) <= to)
                expected.push_back(chains.breakAt(j));
        std::vector<double> found;
        for (const BreakMark &b : BreakMarks(chains, from, to))
            found.push_back(b.internal);
        // The doubles are compared exactly, so a mark must carry the very value breakAt() returns,
        // in ascending order and without gaps or repeats.
        EXPECT_EQ(found, expected) << from << ' ' << to;
    }
}
