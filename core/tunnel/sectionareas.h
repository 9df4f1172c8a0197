#pragma once
// Over-break and under-break areas of a scanned section, and volumes between
// sections.
//
// A section's profile is the scan points of one station band judged on one
// outline, ordered along the outline by the stations of their feet s. Each
// point lies d (metres, + outside) from the chosen layer, which lies L
// outside the design inner outline. Between the layer and the profile, the
// strip over a length ds of the inner outline, whose curvature there is k
// (positive bending round the inside), holds
//
//   dA = d (1 + k (L + d/2)) ds
//
// square metres: on an arc of radius R this is the ring sector between radii
// R+L and R+L+d, exactly; on a straight, the rectangle d ds. The area is that
// integrand summed by the trapezoidal rule between consecutive points, the
// over-break (d > 0) and the under-break (d < 0) apart, a stretch where d
// changes sign split where the straight line between the two points crosses
// zero. Nothing is counted beyond the first and the last point.
//
// A profile with fewer than AreaLimits::minimumPoints points, or with a gap
// between two neighbouring feet (or between a foot of the outline and the
// nearest point) wider than AreaLimits::maximumGap degrees seen from the
// section's origin (the base point, or where the assignment puts it), has no area: it
// says which, rather than filling in what was not measured.
//
// Volumes (m³) between two sections are by the average-end-area method
// (平均断面法): V = (A1 + A2) / 2 × the distance between their stations.
#include <QString>
#include <vector>

namespace survey {

struct AreaLimits {
    static constexpr int DefaultMinimumPoints = 3;
    // Degrees: a scanner profile has a point every degree or closer, a
    // total-station section one about every metre of wall, some 10° at the
    // distance of a road tunnel's walls from its base point.
    static constexpr double DefaultMaximumGap = 10.0;
    int minimumPoints = DefaultMinimumPoints;
    double maximumGap = DefaultMaximumGap;
};

// One point of a profile.
struct ProfileSample {
    double position = 0;  // station of the foot on the inner outline, metres from the right foot
    double amount = 0;    // from the layer, metres, + outside
    double curvature = 0; // of the inner outline at the foot, 1/m, + bending round the inside
    double angle = 0;     // of the foot seen from the section's origin, degrees from +Yn towards +Xn
};

enum class AreaStatus : unsigned char { Measured, TooFewPoints, GapTooWide };

struct ProfileArea {
    AreaStatus status = AreaStatus::TooFewPoints;
    int points = 0;
    double over = 0;       // m², 0 unless Measured
    double under = 0;      // m², a positive area, 0 unless Measured
    double widestGap = 0;  // degrees, the widest gap met (also beyond the limit)
};

// The angle of a point of the section system seen from its origin, degrees
// in (-180, 180], from +Yn (the right) towards +Xn (up).
double AngleFromOrigin(double xn, double yn);

// The size of the turn from one angle to another, degrees in [0, 180]: two
// angles either side of the left (+180° and -180°) lie close.
double AngleGap(double from, double to);

// Whether a gap is wider than the limit as its text states it, to a tenth of
// a degree: the feet of points rounded to the millimetre carry a few
// thousandths of a degree, and a profile a point every 10° is no gap wider
// than 10°.
bool GapWiderThan(double gap, double maximumGap);

// The area of one profile between the layer lying layerOffset outside the
// inner outline and the samples. The outline's feet are at the angles
// rightFoot and leftFoot; the samples may come in any order.
ProfileArea ComputeProfileArea(std::vector<ProfileSample> samples, double layerOffset, double rightFoot,
                               double leftFoot, const AreaLimits &limits = {});

// (a1 + a2) / 2 × distance.
double AverageEndAreaVolume(double a1, double a2, double distance);

// "点数不足", "缺口超过10°" (the limit), "" when measured.
QString AreaStatusText(const ProfileArea &area, const AreaLimits &limits);

} // namespace survey
