// Absurd tables and numbers from outside: each refused with a message that
// names what is wrong, never a crash, a hang or a result that looks valid.
// The fixtures in tests/fixtures/hostile are the smallest inputs that showed
// each fault (the fuzz targets start from them too).
#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/line/inverse.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/line/trialscan.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace survey;

namespace {

QString Hostile(const char *name)
{
    return QStringLiteral(HOSTILE_FIXTURES "/") + QString::fromUtf8(name);
}

std::unique_ptr<TextTable> LoadElements(const char *name)
{
    auto table = std::make_unique<TextTable>(ElementColumn::Count, 0);
    LoadGridFile(*table, Hostile(name));
    return table;
}

// The message of the CalcError the call throws, or "<no error>".
template <typename F>
QString FailureOf(F &&call)
{
    try {
        call();
    } catch (const CalcError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(HostileInput, ElementsTurningMoreThanAFullCircleAreRefusedNamingTheRow)
{
    // Each once took from seconds to half a minute a point, integrating to the attempt cap.
    for (const char *name : {"arc_6800m_radius_5.5.txt", "arc_12km_radius_1.7.txt", "arc_50m_radius_1.txt"}) {
        const auto table = LoadElements(name);
        const Alignment line(*table);
        const QString why = FailureOf([&] { InverseStation(line, 3, 4); });
        EXPECT_TRUE(why.contains(QStringLiteral("第1行")) && why.contains(QStringLiteral("超过一周"))) << name << ": "
                                                                                                         << why.toStdString();
    }
}

TEST(HostileInput, ElementTurnAgainstItsLimit)
{
    const double fullCircle = 2 * std::numbers::pi;
    struct Case {
        const char *name;
        Tinput element;
        bool accepted;
    };
    const Case cases[] = {
        {"straight", {"s", 0, 1e6, 0, 0, 0, TurnDirection::Right, 0, 0}, true},
        {"whole-circle arc, length rounded up", {"a", 0, 5.5 * fullCircle + 0.001, 0, 0, 0, TurnDirection::Left, 5.5, 5.5}, true},
        {"arc of a circle and a quarter", {"a", 0, 5.5 * fullCircle * 1.25, 0, 0, 0, TurnDirection::Left, 5.5, 5.5}, false},
        {"transition to radius 1 over 20 m", {"t", 0, 20, 0, 0, 0, TurnDirection::Right, 0, 1}, false},
        {"curvature changing sign", {"t", 0, 10, 0, 0, 0, TurnDirection::Right, 1, -1}, true},
        {"radius too small to invert", {"t", 0, 10, 0, 0, 0, TurnDirection::Right, 1e-320, 1}, false},
    };
    for (const Case &c : cases) {
        const double turn = ElementTurn(c.element);
        EXPECT_EQ(turn <= MaxElementTurn, c.accepted) << c.name << ": " << turn;
    }
    // The tunnel section's arcs, the tightest elements the program ships, read.
    const auto section = MakeExampleSectionTable();
    for (int row = 1; row <= CountElements(*section); ++row)
        EXPECT_NO_THROW(ReadElement(*section, row)) << row;
}

TEST(HostileInput, ElementsAndLinesLongerThanAnyRealLineAreRefused)
{
    // 1e300: the trial count overflowed (undefined) and a point on the line
    // read "outside"; 1e9: 21 s a point. Each is one element far too long.
    for (const char *name : {"straight_span_1e300.txt", "straight_span_1e9.txt"}) {
        const auto table = LoadElements(name);
        const Alignment line(*table);
        const QString why = FailureOf([&] { InverseStation(line, 500000, 3); });
        EXPECT_TRUE(why.contains(QStringLiteral("第1行")) && why.contains(QStringLiteral("长度超过1000000米")))
            << name << ": " << why.toStdString();
    }
    // Short elements far apart: the search refuses the span before it starts.
    TextTable apart(ElementColumn::Count, 0);
    ApplyGridLines(apart, {{"h"}, {"1", "0", "10", "0", "0", "0", "x", "0", "0"},
                           {"2", "1000000000", "1000000010", "0", "0", "0", "x", "0", "0"}});
    const QString why = FailureOf([&] { InverseStation(Alignment(apart), 5, 0); });
    EXPECT_TRUE(why.contains(QStringLiteral("线路起止里程相差超过1000000米"))) << why.toStdString();
    // The longest line accepted still finds a point on it.
    TextTable longest(ElementColumn::Count, 0);
    ApplyGridLines(longest, {{"h"}, {"1", "0", FormatGeneral(MaxSearchSpan), "0", "0", "0", "x", "0", "0"}});
    const InverseResult r = InverseStation(Alignment(longest), 123456.789, 0);
    EXPECT_EQ(r.texts.station, "123456.789");
}

TEST(HostileInput, StationOutsideEveryProfileIntervalIsMarked)
{
    const auto profile = MakeExampleProfileTable();
    const ElevationResult far = ElevationAtStation(*profile, 1e300);
    EXPECT_TRUE(far.ok);
    EXPECT_TRUE(far.outsideProfile);
    EXPECT_EQ(far.value, 0); // what the windows show
    EXPECT_FALSE(ElevationAtStation(*profile, 3030).outsideProfile);
}

TEST(HostileInput, UnclosedQuoteNeverSplitsACharacter)
{
    TextTable table(ElementColumn::Count, 0);
    LoadGridFile(table, Hostile("unclosed_quote_before_supplementary_char.txt"));
    // The unclosed quote drops the line's last character: all of it, not half.
    EXPECT_EQ(table.cell(1, 0), QStringLiteral("abc"));
    EXPECT_NO_THROW(EncodeGridFile(table));
}

TEST(HostileInput, Utf16HalfCharacterReadsAsReplacementAndSaves)
{
    // A UTF-16 file holding a surrogate without its partner once loaded a
    // cell that could not be saved (found by fuzzing the table reader).
    TextTable table(ElementColumn::Count, 0);
    LoadGridFile(table, Hostile("utf16_lone_surrogate.txt"));
    EXPECT_EQ(table.cell(1, 1), QString(QChar::ReplacementCharacter) + QStringLiteral("b"));
    EXPECT_NO_THROW(EncodeGridFile(table));
}

TEST(HostileInput, CellWithHalfACharacterIsRefusedOnSaveNamingIt)
{
    TextTable table(ElementColumn::Count, 0);
    ApplyGridLines(table, {{"h"}, {"a", QStringLiteral("x") + QChar(0xD83D)}});
    const QString why = FailureOf([&] { EncodeGridFile(table); });
    EXPECT_TRUE(why.contains(QStringLiteral("第1行第2列"))) << why.toStdString();
}

TEST(HostileInput, NumberTextsReadBackOrTheValueIsRefused)
{
    QFile file(Hostile("largest_double.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const double largest = ParseNumber(QString::fromLatin1(file.readAll()).trimmed());
    ASSERT_EQ(largest, std::numeric_limits<double>::max());
    EXPECT_THROW(FormatGeneral(largest), ArithmeticError);
    EXPECT_THROW(FormatGeneral(-largest), ArithmeticError);
    // Below the rounding edge every text reads back.
    for (double v : {1.79769313486231e308, -1.79769313486231e308, 1e308, std::numeric_limits<double>::denorm_min(),
                     std::numeric_limits<double>::min()}) {
        const QString text = FormatGeneral(v);
        double back = 0;
        EXPECT_TRUE(TryParseNumber(text, back)) << text.toStdString();
    }
}

TEST(HostileInput, HugeStartAzimuthIntegratesLikeItsAngleWithinOneTurn)
{
    // At 1.8e17 degrees the angle's own rounding (half a radian) once left
    // every point to the integration's attempt cap, minutes a search (found
    // by fuzzing the inverse search).
    const auto table = LoadElements("transition_azimuth_1.8e17.txt");
    const Tinput far = ReadElement(*table, 1);
    Tinput near = far;
    near.startAzimuth = std::fmod(far.startAzimuth, 360.0);
    const StakePoint p = ElementPoint(far, 250);
    const StakePoint q = ElementPoint(near, 250);
    EXPECT_EQ(p.X, q.X);
    EXPECT_EQ(p.Y, q.Y);
}

TEST(HostileInput, HugeStartAzimuthIsPrunedLikeItsAngleWithinOneTurn)
{
    // Its bounds once took the raw angle, so no trial could be skipped.
    const auto far = LoadElements("transition_azimuth_1.8e17.txt");
    TextTable near(ElementColumn::Count, 0);
    ApplyGridLines(near, {{"h"}, {"A", "0", "300", "0", "0", "180", "x", "0", "500"}}); // 180301803180300 mod 360
    auto evaluations = [](const TextTable &table) {
        const Alignment line(table);
        TrialScan scan(line, -150, 10);
        double best = std::numeric_limits<double>::infinity();
        double station = 0;
        scan.pass(0, 300, 10, 30, best, station);
        return scan.evaluations();
    };
    EXPECT_LT(evaluations(*far), 31);
    EXPECT_EQ(evaluations(*far), evaluations(near));
}

TEST(HostileInput, SearchTooCostlyToPruneStopsWithItsReason)
{
    // A 318 km transition into a 180 km radius: no trial can be skipped and
    // each needs about 70 integration attempts, minutes a point (found by
    // fuzzing the inverse search).
    const auto table = LoadElements("transition_318km_radius_180301.txt");
    const Alignment line(*table);
    EXPECT_EQ(FailureOf([&] { InverseStation(line, 0, 318030); }), SearchTooCostlyText);
}
