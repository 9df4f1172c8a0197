#include "core/base/stationcount.h"
#include "core/base/calcerror.h"
#include "core/base/messages.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace survey {
namespace {

void CheckRange(long double n)
{
    if (!(n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()))
        throw CalcError(CountOutOfRangeText);
}

// Error-free a + b = s + e.
void TwoSum(double a, double b, double &s, double &e)
{
    s = a + b;
    const double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// The sign of the exact sum of four doubles, by distilling them with TwoSum
// until the largest component alone decides.
int SignOfSum(double a, double b, double c, double d)
{
    double v[4] = {a, b, c, d};
    for (int pass = 0; pass < 8; ++pass) {
        for (int i = 0; i < 3; ++i) {
            double s = 0;
            double e = 0;
            TwoSum(v[i], v[i + 1], s, e);
            v[i] = e;
            v[i + 1] = s;
        }
    }
    for (int i = 3; i >= 0; --i)
        if (v[i] != 0)
            return v[i] > 0 ? 1 : -1;
    return 0;
}

// True when k * interval <= last - first (for interval > 0; reversed for < 0), exactly.
bool StepFits(double k, double first, double last, double interval)
{
    const double p = k * interval;
    const double pe = std::fma(k, interval, -p);
    // k*interval - (last - first) = p + pe + first - last
    const int sign = SignOfSum(p, pe, first, -last);
    return sign <= 0;
}

} // namespace

std::int64_t StationCountExact(double first, double last, double interval)
{
    if (interval == 0.0)
        throw ((last - first) == 0.0 ? ArithmeticError::invalidOperation() : ArithmeticError::divisionByZero());
    const double q = (last - first) / interval;
    if (!std::isfinite(q) || std::fabs(q) > 4.0 * std::numeric_limits<std::int32_t>::max())
        throw CalcError(CountOutOfRangeText);
    // Exact floor of (last - first) / interval: the largest k whose multiple
    // does not pass last - first (the comparison flips for a negative interval).
    double k = std::floor(q);
    auto fits = [&](double kk) {
        const bool below = StepFits(kk, first, last, interval);
        if (interval > 0)
            return below;
        return SignOfSum(kk * interval, std::fma(kk, interval, -(kk * interval)), first, -last) >= 0;
    };
    while (!fits(k))
        k -= 1;
    while (fits(k + 1))
        k += 1;
    const long double n = static_cast<long double>(k) + 1;
    CheckRange(n);
    return static_cast<std::int64_t>(n);
}

std::int64_t StationCount(double first, double last, double interval)
{
#if LDBL_MANT_DIG == 64
    if (interval == 0.0)
        throw ((last - first) == 0.0 ? ArithmeticError::invalidOperation() : ArithmeticError::divisionByZero());
    const long double diff = static_cast<long double>(last) - static_cast<long double>(first);
    const long double n = std::floor(diff / static_cast<long double>(interval) + 1.0L);
    CheckRange(n);
    return static_cast<std::int64_t>(n);
#else
    return StationCountExact(first, last, interval);
#endif
}

double StationAt(double first, double interval, std::int64_t k)
{
    const long double s = static_cast<long double>(k) * static_cast<long double>(interval)
        + static_cast<long double>(first);
    return checkedFinite(static_cast<double>(s));
}

} // namespace survey
