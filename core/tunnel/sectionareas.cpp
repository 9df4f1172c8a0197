/*
 * Integrates the strip between a layer and the scanned points into separate over-break and
 * under-break areas, and averages two areas into a volume. ComputeProfileArea sorts its own copy
 * of the samples, refuses sparse or gappy profiles with the help of the angle functions, and only
 * then sums trapezoids. AreaStatusText words a refusal, rounding the gap just as the test did.
 */
#include "core/tunnel/sectionareas.h"
#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

#include <algorithm>
#include <cmath>

namespace survey {
namespace {

// The strip's area per metre of outline at a sample.
double StripWidth(const ProfileSample &s, double layerOffset)
{
    // Keeps the sign of the amount, so the caller takes magnitudes: 0.1 m at curvature 0.2 and
    // offset 0.5 gives 0.1 × 1.11 = 0.111.
    return s.amount * (1 + s.curvature * (layerOffset + s.amount / 2));
}

} // namespace

double AngleFromOrigin(double xn, double yn)
{
    return std::atan2(xn, yn) / kRadiansPerDegree;
}

double AngleGap(double from, double to)
{
    // fmod leaves d between -360 and 360, so one correction is enough: 170 to -170 gives -340,
    // then 20.
    double d = std::fmod(to - from, 360.0);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return std::fabs(d);
}

bool GapWiderThan(double gap, double maximumGap)
{
    return RoundDigits(gap, 1) > maximumGap;
}

ProfileArea ComputeProfileArea(std::vector<ProfileSample> samples, double layerOffset, double rightFoot,
                               double leftFoot, const AreaLimits &limits)
{
    ProfileArea a;
    a.points = static_cast<int>(samples.size());
    // At least 2 whatever the limit says, because front(), back() and the intervals below need
    // them; the status is still the default TooFewPoints.
    if (a.points < std::max(limits.minimumPoints, 2))
        return a;
    std::stable_sort(samples.begin(), samples.end(),
                     [](const ProfileSample &l, const ProfileSample &r) { return l.position < r.position; });
    a.widestGap = std::max(AngleGap(rightFoot, samples.front().angle), AngleGap(samples.back().angle, leftFoot));
    for (size_t i = 1; i < samples.size(); ++i)
        a.widestGap = std::max(a.widestGap, AngleGap(samples[i - 1].angle, samples[i].angle));
    if (GapWiderThan(a.widestGap, limits.maximumGap)) {
        a.status = AreaStatus::GapTooWide;
        return a;
    }
    double over = 0;
    double under = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        const ProfileSample &p = samples[i - 1];
        const ProfileSample &q = samples[i];
        const double ds = q.position - p.position;
        const double fp = StripWidth(p, layerOffset);
        const double fq = StripWidth(q, layerOffset);
        // Zero counts as outside, so the divisor of t below cannot be zero. On a straight, 0.3 and
        // -0.1 over 1 m give t = 0.75, over 0.1125 and under 0.0125.
        if ((p.amount >= 0) == (q.amount >= 0)) {
            (p.amount >= 0 ? over : under) += std::fabs(fp + fq) / 2 * ds;
            continue;
        }
        // The profile crosses the layer between the two: split there.
        const double t = p.amount / (p.amount - q.amount);
        (p.amount >= 0 ? over : under) += std::fabs(fp) / 2 * (t * ds);
        (q.amount >= 0 ? over : under) += std::fabs(fq) / 2 * ((1 - t) * ds);
    }
    a.over = checkedFinite(over);
    a.under = checkedFinite(under);
    a.status = AreaStatus::Measured;
    return a;
}

double AverageEndAreaVolume(double a1, double a2, double distance)
{
    return checkedFinite((a1 + a2) / 2 * distance);
}

QString AreaStatusText(const ProfileArea &area, const AreaLimits &limits)
{
    switch (area.status) {
    case AreaStatus::TooFewPoints: return QStringLiteral("点数不足%1个").arg(limits.minimumPoints);
    case AreaStatus::GapTooWide:
        return QStringLiteral("缺口%1°超过%2°")
            .arg(FormatGeneral(RoundDigits(area.widestGap, 1)), FormatGeneral(limits.maximumGap));
    case AreaStatus::Measured: break;
    }
    return QString();
}

} // namespace survey
