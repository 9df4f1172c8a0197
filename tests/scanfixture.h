#pragma once
// A synthetic tunnel scan with known over/under-break, made from the example
// route, profile and section: at each station, points along the design
// outline pushed out (over-break) or in (under-break) along the outline's
// normal by an amount that cycles through a fixed list of whole millimetres.
// Shared by the scan tests and the scan benchmark.
#include "core/line/alignment.h"
#include "core/designdata/exampletables.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/tunnel/scancheck.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <numbers>
#include <vector>

namespace scanfixture {

struct KnownPoint {
    QString name;
    double x = 0, y = 0, z = 0;
    double station = 0;
    double amount = 0; // metres, + over-break
};

// Kept a few millimetres off the 0 mm and 100 mm limits, so that the
// rounding of the chain cannot move a point across a limit.
inline const double kAmounts[] = {-0.250, -0.120, -0.045, -0.012, 0.007, 0.033, 0.064, 0.091, 0.137, 0.210, 0.315};
inline constexpr int kAmountCount = static_cast<int>(std::size(kAmounts));

// Points at stations first, first + step, ... (count of them), perSection
// points each, spread over the outline from 1 m to 1 m short of its ends.
inline std::vector<KnownPoint> MakeScan(double first, double step, int stations, int perSection)
{
    constexpr double kDegToRad = std::numbers::pi / 180.0;
    constexpr double kEndMargin = 1.0; // metres of outline left free at each foot
    const auto routeTable = survey::MakeExampleElementTable();
    const auto profile = survey::MakeExampleProfileTable();
    const auto sectionTable = survey::MakeExampleSectionTable();
    const survey::Alignment route(*routeTable);
    const survey::Alignment section(*sectionTable);
    const double outlineStart = section.element(1).startStation + kEndMargin;
    const double outlineEnd = section.element(section.count()).endStation - kEndMargin;
    std::vector<KnownPoint> points;
    points.reserve(static_cast<std::size_t>(stations) * static_cast<std::size_t>(perSection));
    int n = 0;
    for (int i = 0; i < stations; ++i) {
        const double s = first + step * i;
        const survey::StakePoint c = *route.pointAt(s);
        const double z0 = survey::ElevationAtStation(*profile, s).value;
        const double right = (c.azimuth + 90.0) * kDegToRad;
        for (int j = 0; j < perSection; ++j) {
            const double t = outlineStart + (outlineEnd - outlineStart) * j / std::max(perSection - 1, 1);
            const survey::StakePoint o = *section.pointAt(t);
            const double d = kAmounts[n % kAmountCount];
            // Section system: X is the height, Y the horizontal distance;
            // the outside of the outline lies on its right.
            const double normal = (o.azimuth + 90.0) * kDegToRad;
            const double xn = o.X + d * std::cos(normal);
            const double yn = o.Y + d * std::sin(normal);
            KnownPoint p;
            p.name = QStringLiteral("P%1").arg(n + 1);
            p.x = c.X + yn * std::cos(right);
            p.y = c.Y + yn * std::sin(right);
            p.z = z0 + xn;
            p.station = s;
            p.amount = d;
            points.push_back(p);
            ++n;
        }
    }
    return points;
}

// The points as a name,X,Y,Z file.
inline QByteArray ToCsv(const std::vector<KnownPoint> &points)
{
    QByteArray out;
    for (const KnownPoint &p : points)
        out += (p.name + QLatin1Char(',') + survey::FormatGeneral(p.x, QLatin1Char('.')) + QLatin1Char(',')
                + survey::FormatGeneral(p.y, QLatin1Char('.')) + QLatin1Char(',')
                + survey::FormatGeneral(p.z, QLatin1Char('.')) + QLatin1Char('\n'))
                   .toUtf8();
    return out;
}

// Results as a check of MakeScan(10, 0.15, n / perSection, perSection) gives
// them, without the check: the amounts in turn, stations 0.15 m apart.
inline std::vector<survey::ScanResult> MakeResults(int n, int perSection = 500)
{
    std::vector<survey::ScanResult> results(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        survey::ScanResult &r = results[static_cast<std::size_t>(i)];
        r.amount = kAmounts[i % kAmountCount];
        r.verdict = r.amount > 0 ? survey::ScanVerdict::Over : survey::ScanVerdict::Under;
        r.station = 10.0 + 0.15 * (i / perSection);
    }
    return results;
}

} // namespace scanfixture
