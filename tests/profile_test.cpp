// Elevations from the profile table.
#include "core/base/calcerror.h"
#include "core/designdata/exampletables.h"
#include "core/profile/profile.h"
#include "core/profile/profileview.h"
#include "core/files/texttable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace survey;

TEST(Profile, ExampleElevations)
{
    auto t = MakeExampleProfileTable();
    EXPECT_EQ(CountProfileRows(*t), 3);
    // Row 1 has its grade-change point at 3030, grades 0.05 and -0.04 and radius 2000, so the
    // curve reaches 2000 * 0.09 / 2 = 90 to each side, from 2940 to 3120. Inside it the offset
    // from the grade line is the squared distance to the nearer end over twice the radius: at
    // 3100, 424.88 - 20 * 20 / 4000 = 424.78.
    const struct { const char *name; double station; double elevation; } cases[] = {
        {"approach grade of row 1", 120, 282.18},
        {"curve start equals the grade", 2940, 423.18},
        {"grade-change point uses the incoming side", 3030, 427.68 - 90.0 * 90.0 / 4000.0},
        {"outgoing side of the first curve", 3100, 424.78},
        {"curve end", 3120, 427.68 - 0.04 * 90},
        {"between curves: next row's point and grade in", 3500, 395.68 + (3500 - 3830) * -0.04},
        {"final grade", 6000, 425.68 + (6000 - 4830) * -0.025},
        {"far final grade", 9999999999.0, 425.68 + (9999999999.0 - 4830) * -0.025},
        {"beyond the open bounds", 1e11, 0},
    };
    for (const auto &c : cases) {
        const ElevationResult r = ElevationAtStation(*t, c.station);
        // A station that no interval covers, such as 1e11, is not a failure: it yields ok with the
        // value 0, so the value alone does not show that the profile was left.
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_NEAR(r.value, c.elevation, 1e-9) << c.name;
    }
}

TEST(Profile, RadiusZeroIsASharpGradeChange)
{
    auto t = MakeExampleProfileTable();
    // With radius 0 the curve shrinks to the point at 3830, where squared distance over twice the
    // radius would be 0 / 0. One unit before it the incoming -0.04 applies, one unit after it the
    // outgoing 0.03.
    t->setCell(2, ProfileColumn::Radius, "0");
    EXPECT_NEAR(ElevationAtStation(*t, 3830).value, 395.68, 1e-9);
    EXPECT_NEAR(ElevationAtStation(*t, 3829).value, 395.68 + 0.04, 1e-9);
    EXPECT_NEAR(ElevationAtStation(*t, 3831).value, 395.68 + 0.03, 1e-9);
    EXPECT_TRUE(ElevationAtStation(*t, 3830).ok);
}

TEST(Profile, BrokenOrEmptyTablesFailWithZero)
{
    auto t = MakeExampleProfileTable();
    t->setCell(2, ProfileColumn::Station, "x");
    // Station 120 depends on row 1 alone, yet the unreadable cell in row 2 fails the lookup: an
    // error in a counted row is not passed over.
    ElevationResult r = ElevationAtStation(*t, 120);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.error, QStringLiteral("'x' is not a valid floating point value"));

    t->setCell(2, ProfileColumn::Station, " "); // ends the table: row 3 is ignored even though filled
    EXPECT_EQ(CountProfileRows(*t), 1);
    EXPECT_TRUE(ElevationAtStation(*t, 120).ok);

    t->clearData();
    EXPECT_FALSE(ElevationAtStation(*t, 120).ok); // only the final grade of the header row is left
    // The same failure has two forms: ElevationAtStation reports it through ok and error, while
    // this variant lets the exception out.
    EXPECT_THROW(ElevationAtStationOrThrow(*t, 120), ConversionError);
}

TEST(Profile, OverlappingCurvesLastIntervalWins)
{
    TextTable t(ProfileColumn::Count, 1);
    FillTable(t, ProfileTableHeader(), {{"a", "0.05", "-0.05", "2000", "100", "10"}, {"b", "-0.05", "0.05", "2000", "150", "8"}});
    // Curve a spans 0..200 and curve b 50..250: the approach of b (200..50) matches nothing.
    const ElevationResult r = ElevationAtStation(t, 120);
    ASSERT_TRUE(r.ok);
    Tnewinput b = ReadProfileRow(t, 2);
    EXPECT_DOUBLE_EQ(r.value, CurveElevation(b, 120));
}

// The parsed view answers exactly as the plain scan over the rows: the same
// elevation to the bit, or the same failure, on random tables with unsorted
// and overlapping rows, zero radii, unreadable cells and blank station cells,
// at random stations and at every interval end.
TEST(Profile, ParsedViewEqualsThePlainScan)
{
    std::mt19937_64 random(20261216);
    const QStringList cellTexts = {"0.03", "-0.04", "0", "1e-5", "abc", "", "2500", "4000", "-12.5", "1e300"};
    const auto pick = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const auto cellText = [&](int column) -> QString {
        // One cell in twenty gets a text from the list, so many tables stay readable while others
        // hit the failure and blank-station paths.
        if (std::uniform_int_distribution<int>(0, 19)(random) == 0)
            return cellTexts[std::uniform_int_distribution<int>(0, static_cast<int>(cellTexts.size()) - 1)(random)];
        switch (column) {
        case ProfileColumn::GradeIn:
        case ProfileColumn::GradeOut:
            return QString::number(pick(-0.06, 0.06), 'g', 6);
        case ProfileColumn::Radius:
            return QString::number(pick(0, 20000), 'f', 1);
        case ProfileColumn::Station:
            return QString::number(pick(-500, 5000), 'f', 2);
        default:
            return QString::number(pick(100, 500), 'f', 3);
        }
    };
    // Folds value, no value and failure into one string, so a single equality covers all three.
    // Seventeen significant digits identify a finite double uniquely, so equal texts mean equal
    // values to the last bit.
    const auto outcome = [](auto &&lookup) -> QString {
        try {
            const std::optional<double> h = lookup();
            return h ? QString::number(*h, 'g', 17) : QStringLiteral("none");
        } catch (const CalcError &e) {
            return QStringLiteral("failure: ") + e.message();
        }
    };
    int compared = 0;
    for (int table = 0; table < 400; ++table) {
        const int rows = std::uniform_int_distribution<int>(0, 8)(random);
        // Room for the header, the filled rows and one more row that is left unfilled; with rows
        // at 0 only the header has content.
        TextTable t(ProfileColumn::Count, rows + 2);
        t.setRowTexts(0, {"变坡点", "I1", "I2", "R", "里程", "高程"});
        for (int r = 1; r <= rows; ++r)
            for (int c = 0; c < ProfileColumn::Count; ++c)
                t.setCell(r, c, cellText(c));
        // The outermost stations still covered, and two beyond them.
        std::vector<double> stations = {-9999999999.0, 9999999999.0, -1e11, 1e11};
        for (int i = 0; i < 40; ++i)
            stations.push_back(pick(-1000, 6000));
        for (int r = 1; r <= rows; ++r) {
            try {
                const auto [bc, ec] = CurveExtent(ReadProfileRow(t, r));
                // The neighbouring doubles just outside each curve end reveal a bound that is
                // inclusive in one lookup and exclusive in the other.
                stations.insert(stations.end(), {bc, ec, std::nextafter(bc, -1e300), std::nextafter(ec, 1e300)});
            } catch (const CalcError &) {
            }
        }
        // Built once and asked for all stations of this table, so an answer must not depend on
        // earlier queries.
        const ProfileView view(t);
        for (double s : stations) {
            const QString plain = outcome([&] { return ElevationByScan(t, s); });
            ASSERT_EQ(outcome([&] { return view.elevationIfHeld(s); }), plain) << "table " << table << " at " << s;
            const ElevationResult r = ElevationAtStation(t, s); // through the per-thread cache
            // Spells the result the way outcome does. The flags come before the value because the
            // value is 0 both on failure and outside the profile.
            const QString cached = !r.ok ? QStringLiteral("failure: ") + r.error
                                   : r.outsideProfile ? QStringLiteral("none")
                                                      : QString::number(r.value, 'g', 17);
            ASSERT_EQ(cached, plain) << "table " << table << " at " << s;
            ++compared;
        }
    }
    // Each table contributes at least 4 + 40 stations, so 400 tables give 17600 or more
    // comparisons; a lower count would mean that the loops were cut short.
    EXPECT_GT(compared, 16000);
}

// A view cached by table state: an edit or another table is never answered from
// the previous state.
TEST(Profile, ElevationFollowsEveryEditOfTheTable)
{
    auto t = MakeExampleProfileTable();
    const double before = ElevationAtStation(*t, 6000).value;
    // Station 6000 lies on the final grade, which starts from row 3's point, so raising that
    // elevation from 425.68 to 435.68 must lift the result by exactly 10.
    t->setCell(3, ProfileColumn::Elevation, "435.68");
    EXPECT_NEAR(ElevationAtStation(*t, 6000).value, before + 10, 1e-9);
    auto other = MakeExampleProfileTable();
    // A second table with the unedited contents must give the old elevation, although the last
    // lookup was answered from the edited one.
    EXPECT_NEAR(ElevationAtStation(*other, 6000).value, before, 1e-9);
    t->setCell(2, ProfileColumn::Radius, "abc");
    // An edit that breaks the table must show at once too, even though row 2's radius has no
    // bearing on the elevation at 6000.
    EXPECT_FALSE(ElevationAtStation(*t, 6000).ok);
}
