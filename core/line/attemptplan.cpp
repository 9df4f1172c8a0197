#include "core/line/attemptplan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace survey {
namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
// Widest tangent angle, radians, and longest distance, metres, the bounds are
// worked out for; beyond them every attempt is summed.
constexpr double kMaxAngle = 1e6;
constexpr double kMaxLength = 1e150;
// The remainder of the midpoint rule after its h^2 term: M_h = 2 T_{h/2} - T_h,
// and the trapezoid rule's remainder after its h^2 term is at most
// h^4 (b - a) max|f''''| / 384; (1 + 2/16) / 384 = 1/341.3.
constexpr double kRemainderDivisor = 341;

double Pow4(double v)
{
    return v * v * v * v;
}

// A - B less the rounding of both, for A, B >= 0.
double Less(double a, double b)
{
    return a - b - 8 * kEps * (a + b);
}

double More(double a, double b)
{
    return (a + b) * (1 + 8 * kEps);
}

} // namespace

AttemptPlan PlanAttempts(double a0, double l, double Rs, double C, double *change)
{
    const AttemptPlan none;
    auto note = [change](int j, double bound) {
        if (change)
            change[j] = bound;
    };
    const double al = std::fabs(l);
    const double curvature = 1.0 / Rs;
    const double angle = std::fabs(a0) + al * std::fabs(curvature) + std::fabs(C) * l * l / 2.0;
    if (!(al < kMaxLength && angle < kMaxAngle))
        return none;

    // Attempt 1 sums one part, l (cos, sin) of the angle at l/2: the larger
    // coordinate is at least |l| / sqrt 2, neither more than |l|.
    const double angleError = 8 * kEps * (angle + 1);
    const double low1 = al * (std::numbers::sqrt2 / 2 - angleError) * (1 - 4 * kEps);
    const double high1 = al * (1 + 4 * kEps);
    if (high1 <= IntegrationTolerance) {
        note(1, high1);
        return {1, true};
    }
    if (!(low1 > IntegrationTolerance))
        return none;
    note(1, low1);

    // f = cos theta (x) or sin theta (y): f' = -sin theta p or cos theta p with
    // p = theta' = 1/Rs + C t, and |f''''| <= p^4 + 6 |C| p^2 + 3 C^2.
    const double thetaEnd = a0 + l * curvature + C * l * l / 2.0;
    const double p0 = curvature;
    const double pl = curvature + C * l;
    const double scale = l * l / 24.0;
    const double kx = std::fabs(scale * (std::sin(thetaEnd) * pl - std::sin(a0) * p0));
    const double ky = std::fabs(scale * (std::cos(thetaEnd) * pl - std::cos(a0) * p0));
    // The angles are off by angleError, the sines by as much more and a unit
    // of their last place, p by a few units of its own.
    const double pReach = std::fabs(curvature) + std::fabs(C) * al;
    const double kError = scale * 2 * pReach * (2 * angleError + 8 * kEps) + 8 * kEps * (kx + ky);
    const double kappa = std::max(std::fabs(p0), std::fabs(pl));
    const double fourth = Pow4(kappa) + 6 * std::fabs(C) * kappa * kappa + 3 * C * C;
    const double remainder = al * Pow4(al) * fourth / kRemainderDivisor * (1 + 16 * kEps);
    if (!std::isfinite(kx) || !std::isfinite(ky) || !std::isfinite(kError) || !std::isfinite(remainder))
        return none;

    for (int j = 2; j <= MaxIntegrationAttempts; ++j) {
        const double n0 = double(j - 1) * (j - 1);
        const double n1 = double(j) * j;
        // 1/(j-1)^4 - 1/j^4, and its rounding.
        const double c = 1.0 / (n0 * n0) - 1.0 / (n1 * n1);
        const double cError = 4 * kEps / (n0 * n0);
        const double spread = kError * (c + cError) + std::max(kx, ky) * cError
            + remainder * (1.0 / (n0 * n0 * n0 * n0) + 1.0 / (n1 * n1 * n1 * n1))
            + SumRounding(n0, al, angle) + SumRounding(n1, al, angle);
        const double low = std::max(Less(kx * c, spread), Less(ky * c, spread));
        const double high = std::max(More(kx * c, spread), More(ky * c, spread));
        if (low > IntegrationTolerance) {
            note(j, low);
            continue;
        }
        if (high <= IntegrationTolerance) {
            note(j, high);
            return {j, true};
        }
        return {j, false};
    }
    // Every attempt rejected: the loop will find so itself and give up.
    return none;
}

} // namespace survey
