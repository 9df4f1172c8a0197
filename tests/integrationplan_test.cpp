// The element integration that skips the attempts it proves rejected, against
// the integration that sums every attempt in turn. The plain form's exact
// differences are the reference for the bounds the proof writes into the
// trace.
//
// SURVEYCALC_DIFF_INTEGRATIONS and SURVEYCALC_DIFF_ELEMENTS raise the number
// of random integrations and of elements searched for attempt changes, for a
// longer run by hand.
#include "core/base/calcerror.h"
#include "core/line/geometry.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

using namespace survey;

namespace {

long long Setting(const char *name, long long fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

struct Element {
    double a, L, Re, Rs; // as IntegrateElement takes them: degrees, metres, signed radii
};

struct Outcome {
    ElementOffset offset;
    IntegrationTrace trace;
    QString failure; // empty when the integration gave a result
};

Outcome Run(const std::function<ElementOffset(IntegrationTrace &)> &integrate)
{
    Outcome o;
    try {
        o.offset = integrate(o.trace);
    } catch (const CalcError &e) {
        o.failure = e.message();
    }
    return o;
}

// The planned integration gives the plain one's bits, attempt and failure,
// and its trace bounds the plain differences: from below for the rejected
// attempts, from above for the accepted one.
void ExpectSameIntegration(const Element &e, double l)
{
    const Outcome plain = Run([&](IntegrationTrace &t) { return IntegrateElementPlain(e.a, l, e.L, e.Re, e.Rs, t); });
    const Outcome traced = Run([&](IntegrationTrace &t) { return IntegrateElementTraced(e.a, l, e.L, e.Re, e.Rs, t); });
    const Outcome untraced = Run([&](IntegrationTrace &) { return IntegrateElement(e.a, l, e.L, e.Re, e.Rs); });
    const auto where = QStringLiteral("a %1 l %2 L %3 Re %4 Rs %5")
                           .arg(e.a, 0, 'g', 17)
                           .arg(l, 0, 'g', 17)
                           .arg(e.L, 0, 'g', 17)
                           .arg(e.Re, 0, 'g', 17)
                           .arg(e.Rs, 0, 'g', 17)
                           .toStdString();
    ASSERT_EQ(plain.failure, traced.failure) << where;
    ASSERT_EQ(plain.failure, untraced.failure) << where;
    ASSERT_EQ(std::memcmp(&plain.offset, &traced.offset, sizeof plain.offset), 0) << where;
    ASSERT_EQ(std::memcmp(&plain.offset, &untraced.offset, sizeof plain.offset), 0) << where;
    if (!plain.failure.isEmpty())
        return;
    const int k = plain.trace.attempts;
    ASSERT_EQ(traced.trace.attempts, k) << where;
    for (int j = 1; j < k; ++j)
        ASSERT_LE(traced.trace.change[j], plain.trace.change[j]) << where << " attempt " << j;
    ASSERT_GE(traced.trace.change[k], plain.trace.change[k]) << where;
    ASSERT_LE(traced.trace.change[k], IntegrationTolerance) << where;
}

int PlainAttempts(const Element &e, double l)
{
    IntegrationTrace t;
    IntegrateElementPlain(e.a, l, e.L, e.Re, e.Rs, t);
    return t.attempts;
}

Element RandomElement(std::mt19937_64 &rng)
{
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const double sign = uniform(0, 1) < 0.5 ? -1.0 : 1.0;
    const double r = std::exp(uniform(std::log(8.0), std::log(2e5)));
    const double length = std::exp(uniform(std::log(0.5), std::log(1500.0)));
    Element e{uniform(0, 360), length, sign * StraightRadius, sign * StraightRadius};
    switch (static_cast<int>(uniform(0, 5))) {
    case 0: break;                                        // straight
    case 1: e.Re = sign * r; break;                       // transition in
    case 2: e.Rs = sign * r; break;                       // transition out
    case 3: e.Rs = e.Re = sign * r; break;                // arc
    default: e.Rs = sign * r; e.Re = sign * r * uniform(1.1, 3); // arc to arc
    }
    if (uniform(0, 1) < 0.05)
        e.a = uniform(-1e12, 1e12); // an azimuth far beyond one turn
    return e;
}

} // namespace

// Stations spread over and beyond the element, and lengths of a few
// millimetres down to the tolerance, where attempt 1 may already be accepted.
TEST(IntegrationPlan, GivesThePlainSumsOverRandomElements)
{
    const long long integrations = Setting("SURVEYCALC_DIFF_INTEGRATIONS", 6000);
    std::mt19937_64 rng(2027);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (long long i = 0; i < integrations; ++i) {
        const Element e = RandomElement(rng);
        double l = 0;
        switch (i % 4) {
        case 0: l = uniform(0, e.L); break;
        case 1: l = uniform(-0.2 * e.L, 1.2 * e.L); break;
        case 2: l = uniform(-1, 1) * std::exp(uniform(std::log(1e-7), std::log(0.05))); break;
        default: l = e.L; break;
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSameIntegration(e, l));
    }
}

// Where the plain integration moves from one accepted attempt to the next, an
// attempt's difference lies at the tolerance itself: there the proof must
// either hold or stand aside. The stations of each change are found by
// bisection to the last bit, and both neighbours are tried.
TEST(IntegrationPlan, GivesThePlainSumsWhereTheAcceptedAttemptChanges)
{
    std::mt19937_64 rng(7);
    int changesSeen = 0;
    const long long elements = Setting("SURVEYCALC_DIFF_ELEMENTS", 40);
    for (long long element = 0; element < elements; ++element) {
        const Element e = RandomElement(rng);
        constexpr int kSteps = 60;
        double previous = 0;
        int previousAttempts = PlainAttempts(e, 0);
        for (int i = 1; i <= kSteps; ++i) {
            const double l = e.L * i / kSteps;
            const int attempts = PlainAttempts(e, l);
            if (attempts != previousAttempts) {
                double lo = previous;
                double hi = l;
                while (true) {
                    const double mid = lo + (hi - lo) / 2;
                    if (mid <= lo || mid >= hi)
                        break;
                    (PlainAttempts(e, mid) == previousAttempts ? lo : hi) = mid;
                }
                ++changesSeen;
                for (const double at : {std::nextafter(lo, -1e300), lo, hi, std::nextafter(hi, 1e300)})
                    ASSERT_NO_FATAL_FAILURE(ExpectSameIntegration(e, at));
            }
            previous = l;
            previousAttempts = attempts;
        }
    }
    EXPECT_GT(changesSeen, 40);
}

// The sizes no road has: the integration gives up, or the sums overflow, in
// the plain integration's own way.
TEST(IntegrationPlan, FailsAsThePlainIntegrationFails)
{
    const Element cases[] = {
        {30, 1e6, 5, 5},                          // a circle turned 30,000 times: no attempt settles
        {30, 3e5, StraightRadius, 10},            // a transition beyond any road
        {30, 1e300, StraightRadius, StraightRadius},
        {1e300, 100, 200, 200},
    };
    for (const Element &e : cases)
        for (const double l : {e.L, 1e305})
            ASSERT_NO_FATAL_FAILURE(ExpectSameIntegration(e, l));
}
