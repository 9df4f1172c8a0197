#pragma once
// Which attempts of the element integration its stopping rule rejects,
// proven without summing them.
//
// Attempt j sums the midpoint rule with n = j^2 parts over [0, l], and the
// rule accepts the first attempt whose sums differ from the previous
// attempt's by at most IntegrationTolerance in both coordinates (attempt 1
// against zero). The midpoint rule's error is known in closed form up to a
// bounded remainder (Euler-Maclaurin):
//
//   M_n - I = K / n^2 + R_n,  K = -(l^2 / 24) (f'(l) - f'(0)),
//   |R_n| <= |l|^5 max|f''''| / (341 n^4)
//
// so the difference of attempts j - 1 and j is -K (1/(j-1)^4 - 1/j^4) up to
// the two remainders and the rounding of the two sums. Where that interval
// lies wholly above the tolerance the attempt is rejected; where wholly below,
// accepted. Only the accepted attempt then need be summed, and its sums are the
// ones the attempt-by-attempt loop would return, bit for bit. Where the
// interval straddles the tolerance nothing is claimed, and the loop sums on
// from the attempt before.
//
// Usage:
//   IntegrationTrace trace;
//   const AttemptPlan plan = PlanAttempts(a0, l, Rs, C, trace.change);
//   // attempts 1 .. plan.first - 1 are rejected, trace.change[j] their lower bounds;
//   // if plan.accepted, plan.first is accepted and trace.change[first] its upper bound.
#include "core/line/geometry.h"

#include <limits>

namespace survey {

// Rounding of a computed n-part sum over [0, l] (|l| <= lmax, tangent angles
// within `angle` radians) against the exact midpoint sum, per component,
// metres: the terms' angles (a few units of the last place of theta each), the
// cosine or sine, the product with h and the running sum, and h itself.
inline double SumRounding(double n, double lmax, double angle)
{
    return 4.0 * lmax * std::numeric_limits<double>::epsilon() * (n + 4.0 + 10.0 * angle);
}

struct AttemptPlan {
    int first = 1;         // the first attempt not proven rejected
    bool accepted = false; // `first` is proven accepted
};

// For theta(t) = a0 + t / Rs + C t^2 / 2 over [0, l]. Writes the lower bound
// of each rejected attempt's difference to change[1 .. first - 1] and, when
// accepted, the upper bound of the accepted one to change[first] (change may
// be null).
// Claims nothing (first 1, not accepted) where the bounds are not worked out:
// angles of a million radians or lengths beyond 1e150 m.
AttemptPlan PlanAttempts(double a0, double l, double Rs, double C, double *change);

} // namespace survey
