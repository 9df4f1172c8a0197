#include "core/line/clothoid.h"
#include "core/base/calcerror.h"

#include <cmath>

namespace survey {
namespace {
// Terms of the series are summed until they fall below this fraction of the
// first; 30 terms reach it for any theta below 2.
constexpr double kSeriesRelativeTolerance = 1e-17;
constexpr int kMaxSeriesTerms = 40;
} // namespace

ClothoidPoint ClothoidAt(double l, double a2)
{
    if (l == 0.0)
        return {};
    const double theta = checkedDivide(l * l, 2.0 * a2);
    // x = l sum (-1)^k theta^2k / ((4k+1)(2k)!), y = l sum (-1)^k theta^(2k+1) / ((4k+3)(2k+1)!)
    double sx = 0;
    double sy = 0;
    double power = 1.0;     // theta^n / n!, n = 2k for x, 2k+1 for y
    for (int k = 0; k < kMaxSeriesTerms; ++k) {
        const double tx = power / (4 * k + 1);
        power *= theta / (2 * k + 1);
        const double ty = power / (4 * k + 3);
        power *= theta / (2 * k + 2);
        const double sign = (k % 2 == 0) ? 1.0 : -1.0;
        sx += sign * tx;
        sy += sign * ty;
        if (std::fabs(tx) < kSeriesRelativeTolerance && std::fabs(ty) < kSeriesRelativeTolerance * theta)
            break;
    }
    return {checkedFinite(l * sx), checkedFinite(l * sy)};
}

CircleShift ShiftForTransition(double radius, double ls)
{
    if (ls == 0.0)
        return {};
    const double beta = checkedDivide(ls, 2.0 * radius);
    const ClothoidPoint end = ClothoidAt(ls, radius * ls);
    return {end.y - radius * (1.0 - std::cos(beta)), end.x - radius * std::sin(beta), beta};
}

} // namespace survey
