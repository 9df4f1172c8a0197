#include "core/line/inverse.h"
#include "core/line/alignment.h"
#include "core/base/angles.h"
#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/trialscan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace survey {
namespace {

// Step of each pass, metres, and the half-width of the window the next pass scans.
constexpr double kCoarseStep = 10.0;
constexpr double kMediumStep = 1.0;
constexpr double kFineStep = 0.001;
// Extra gauge steps beyond N1 for passes 2 and 3 (21 + 2001 trials).
constexpr int kGaugeExtra = 2022;
// A perpendicular point closer than this to the measured point makes it "on the normal", metres.
constexpr double kOnNormalTolerance = 0.001;

double Distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

// floor(v), or -1 for a value that gives no trial (a reversed window).
long long TrialCount(double span, double step)
{
    const double n = std::floor(span / step + 1.0);
    if (!std::isfinite(n))
        throw ArithmeticError::overflow();
    return static_cast<long long>(n);
}

class Search {
public:
    // scan: the pruned passes, or nullptr for the plain scan of every trial.
    Search(const CentreLine &a, double x, double y, const InverseHooks &hooks, TrialScan *scan)
        : m_alignment(a), m_x(x), m_y(y), m_hooks(hooks), m_scan(scan) {}

    InverseResult run();

private:
    void evaluate(double s);
    void pass(double lo, double hi, double step, long long count);
    void advance()
    {
        if (m_position < m_maximum)
            ++m_position;
    }

    const CentreLine &m_alignment;
    double m_x;
    double m_y;
    const InverseHooks &m_hooks;
    TrialScan *m_scan;
    double m_best = std::numeric_limits<double>::infinity();
    double m_bestStation = 0;
    int m_position = 0;
    int m_maximum = 0;
};

void Search::evaluate(double s)
{
    const auto p = m_alignment.pointAt(s);
    if (!p)
        return; // a gap between elements: no centre line to measure against
    const double d = Distance(p->X, p->Y, m_x, m_y);
    if (d < m_best) {
        m_best = d;
        m_bestStation = s;
    }
}

void Search::pass(double lo, double hi, double step, long long count)
{
    if (m_scan) {
        // Few trials are evaluated: the gauge moves once a pass, by the pass's trials.
        if (m_hooks.progress)
            m_hooks.progress(m_position, m_maximum);
        m_scan->pass(lo, hi, step, count, m_best, m_bestStation);
        m_position = static_cast<int>(std::min<long long>(m_maximum, m_position + count + 1));
        return;
    }
    for (long long k = 0; k <= count; ++k) {
        if (m_hooks.progress)
            m_hooks.progress(m_position, m_maximum);
        double s = lo + step * static_cast<double>(k);
        if (s > hi)
            s = hi;
        evaluate(s);
        advance();
    }
}

InverseResult Search::run()
{
    InverseResult r;
    const int n = m_alignment.count();
    if (n == 0) {
        r.emptyTable = true;
        return r;
    }
    const double s0 = m_alignment.element(1).startStation;
    const double s1 = m_alignment.element(n).endStation;

    m_bestStation = s0;
    evaluate(s0);

    const long long n1 = TrialCount(s1 - s0, kCoarseStep);
    const long long gaugeMax = n1 + kGaugeExtra;
    m_maximum = static_cast<int>(std::clamp<long long>(gaugeMax, 0, std::numeric_limits<int>::max()));
    m_position = 0;

    if (n1 >= 0)
        pass(s0, s1, kCoarseStep, n1);

    double lo = std::max(m_bestStation - kCoarseStep, s0);
    double hi = std::min(m_bestStation + kCoarseStep, s1);
    const long long n2 = TrialCount(hi - lo, kMediumStep);
    if (n2 >= 0)
        pass(lo, hi, kMediumStep, n2);

    lo = std::max(m_bestStation - kMediumStep, s0);
    hi = std::min(m_bestStation + kMediumStep, s1);
    const long long n3 = TrialCount(hi - lo, kFineStep);
    if (n3 >= 0)
        pass(lo, hi, kFineStep, n3);

    if (!std::isfinite(m_best)) // no trial station lay on any element
        throw CalcError(StationOutsideLineText);

    if (m_hooks.elevation) {
        r.elevation = m_hooks.elevation(m_bestStation);
        r.elevationAsked = true;
    }

    // The pruned passes keep the point they found: its evaluation again would
    // give the same bits.
    std::optional<StakePoint> c = m_scan ? m_scan->found(m_bestStation) : std::nullopt;
    if (!c)
        c = m_alignment.pointAt(m_bestStation);
    if (!c)
        throw CalcError(StationOutsideLineText);
    const double d = m_best;
    const double alpha = c->azimuth;
    const double rightX = c->X + d * std::cos((alpha + 90.0) * kRadiansPerDegree);
    const double rightY = c->Y + d * std::sin((alpha + 90.0) * kRadiansPerDegree);
    const double leftX = c->X + d * std::cos((alpha + 90.0 + 180.0) * kRadiansPerDegree);
    const double leftY = c->Y + d * std::sin((alpha + 90.0 + 180.0) * kRadiansPerDegree);
    const double dR = Distance(rightX, rightY, m_x, m_y);
    const double dL = Distance(leftX, leftY, m_x, m_y);

    const LineSide side = dL > dR ? LineSide::Right : LineSide::Left;
    r.station = m_bestStation;
    r.signedOffset = side == LineSide::Left ? -d : d;
    r.footX = c->X;
    r.footY = c->Y;

    // Off the normal at both perpendicular points means off the line's ends,
    // but only where the search stopped at the first start or the last end
    // station. Rows of a real table meet only to about half a millimetre, so at
    // an inner joint the nearest trial can lie that far off both perpendicular
    // points while the point is beside, or on, the line: there the side and
    // offset found stand.
    const bool atAnEnd = m_bestStation == s0 || m_bestStation == s1;
    r.side = atAnEnd && dR > kOnNormalTolerance && dL > kOnNormalTolerance ? LineSide::Outside : side;
    m_position = m_maximum;
    if (m_hooks.progress)
        m_hooks.progress(m_position, m_maximum);
    return r;
}

} // namespace

bool SearchSpanInRange(double firstStart, double lastEnd) { return std::fabs(lastEnd - firstStart) <= MaxSearchSpan; }

void CheckSearchSpan(const CentreLine &alignment)
{
    const int n = alignment.count();
    if (n == 0)
        return;
    if (!SearchSpanInRange(alignment.element(1).startStation, alignment.element(n).endStation))
        throw CalcError(QStringLiteral("线路起止里程相差超过%1米，不是实际线路，无法反算里程")
                            .arg(FormatGeneral(MaxSearchSpan)));
}

QString SidedDistanceText(LineSide side, double distance, const QString &leftWord, const QString &rightWord)
{
    switch (side) {
    case LineSide::Left:
        return leftWord + FormatGeneral(Round3(distance));
    case LineSide::Right:
        return rightWord + FormatGeneral(Round3(distance));
    case LineSide::Outside:
        break;
    }
    return OutsideLineText;
}

QString OffsetText(LineSide side, double distance)
{
    return SidedDistanceText(side, distance, QStringLiteral("左边距="), QStringLiteral("右边距="));
}

InverseTexts InverseTextsOf(const InverseResult &r)
{
    InverseTexts t;
    if (r.emptyTable)
        return t;
    // Made first, as an elevation that gives no text fails before the rest.
    if (r.elevationAsked)
        t.elevation = FormatGeneral(r.elevation.value);
    if (r.side == LineSide::Outside)
        return {OutsideLineText, OutsideLineText, OutsideLineText, OutsideLineText, OutsideLineText};
    t.offset = OffsetText(r.side, std::fabs(r.signedOffset));
    t.station = FormatGeneral(Round3(r.station));
    t.footX = FormatGeneral(Round3(r.footX));
    t.footY = FormatGeneral(Round3(r.footY));
    return t;
}

InverseResult InverseStation(const CentreLine &alignment, double x, double y, const InverseHooks &hooks)
{
    InverseResult r = InverseStationValues(alignment, x, y, hooks);
    r.texts = InverseTextsOf(r);
    return r;
}

InverseResult InverseStationValues(const CentreLine &alignment, double x, double y, const InverseHooks &hooks)
{
    checkedFinite(x);
    checkedFinite(y);
    CheckSearchSpan(alignment);
    const auto *table = dynamic_cast<const Alignment *>(&alignment);
    if (!table)
        return InverseStationPlain(alignment, x, y, hooks);
    TrialScan scan(*table, x, y, hooks.points);
    Search search(alignment, x, y, hooks, &scan);
    return search.run();
}

InverseResult InverseStationPlain(const CentreLine &alignment, double x, double y, const InverseHooks &hooks)
{
    checkedFinite(x);
    checkedFinite(y);
    CheckSearchSpan(alignment);
    Search search(alignment, x, y, hooks, nullptr);
    InverseResult r = search.run();
    r.texts = InverseTextsOf(r);
    return r;
}

InverseResult InverseStation(const CentreLine &alignment, const QString &xText, const QString &yText,
                             const InverseHooks &hooks)
{
    const double x = ParseNumber(xText);
    const double y = ParseNumber(yText);
    return InverseStation(alignment, x, y, hooks);
}

} // namespace survey
