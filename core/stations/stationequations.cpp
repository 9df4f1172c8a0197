/*
 * Converts between internal stations, which run on continuously, and displayed stations, which
 * jump at each equation. The constructor checks the equations in order and fills m_breaks, the
 * internal station of each break, and m_prefixes, one per segment; the const methods rely on both.
 * Segment s starts at equation s - 1 and ends at equation s, so n equations make n + 1 segments.
 * Where a displayed value occurs on several segments, read and format settle which is meant
 * through segmentsHolding, by pass number or prefix.
 */
#include "core/stations/stationequations.h"
#include "core/base/calcerror.h"
#include "core/base/kstation.h"
#include "core/base/numberformat.h"
#include "core/base/stationrange.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace survey {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A break written "back=ahead" names an equation when both stations agree
// with it to the half millimetre a K-text is rounded to.
constexpr double kBreakMatch = 0.0005;

QString RowText(const StationEquation &e)
{
    return QStringLiteral("断链表第%1行").arg(e.row);
}

} // namespace

QString ChainKindText(ChainKind kind)
{
    return kind == ChainKind::Short ? QStringLiteral("短链") : QStringLiteral("长链");
}

QString EquationNote(const StationEquation &equation)
{
    QString note = ChainKindText(equation.kind()) + FormatGeneral(Round3(equation.amount())) + QLatin1Char('m');
    const QString remark = equation.remark.trimmed();
    if (!remark.isEmpty())
        note += QStringLiteral("，") + remark;
    return note;
}

StationEquations::StationEquations(std::vector<StationEquation> equations, std::optional<LineExtent> line)
    : m_equations(std::move(equations))
{
    for (size_t j = 0; j < m_equations.size(); ++j) {
        const StationEquation &e = m_equations[j];
        // m_prefixes must already hold the first segment's prefix here, or back() would have
        // nothing to return for j = 0.
        const QString prefixBefore = m_prefixes.back();
        if (e.back == e.ahead)
            throw CalcError(QStringLiteral("%1：断链前后里程相同（%2），不是断链")
                                .arg(RowText(e), FormatKStation(e.back, prefixBefore)));
        // Up to the first break both stations are equal; after it, the length of the segment
        // between is added to the previous break. With 100=150 and then 300=280, the breaks lie at
        // 100 and 100 + (300 - 150) = 250.
        const double at = j == 0 ? e.back : m_breaks.back() + (e.back - m_equations[j - 1].ahead);
        // Keeps m_breaks strictly rising, which the binary search in toDisplayed needs. Written as
        // a negated comparison, it refuses NaN too.
        if (j > 0 && !(e.back > m_equations[j - 1].ahead))
            throw CalcError(QStringLiteral("%1：断链前里程 %2 不在上一断链（第%3行）的断链后里程 %4 之后，断链须按里程顺序排列")
                                .arg(RowText(e), FormatKStation(e.back, prefixBefore))
                                .arg(m_equations[j - 1].row)
                                .arg(FormatKStation(m_equations[j - 1].ahead, prefixBefore)));
        // Testing the first break is enough: the order check puts the later ones after it.
        if (j == 0 && line && !(at > line->start))
            throw CalcError(QStringLiteral("%1：断链前里程 %2 不在线路起点 %3 之后")
                                .arg(RowText(e), FormatKStation(e.back, prefixBefore),
                                     FormatKStation(line->start)));
        // The end is compared with the internal station, since displayed values have jumped by
        // then: the break 300=280 above lies at 250, so a line ending at 260 accepts it.
        if (line && !(at < line->end))
            throw CalcError(QStringLiteral("%1：断链 %2=%3 不在线路终点之前（按线路连续里程在 %4，终点 %5）")
                                .arg(RowText(e), FormatKStation(e.back, prefixBefore),
                                     FormatKStation(e.ahead, e.prefix.isEmpty() ? prefixBefore : e.prefix),
                                     FormatGeneral(Round3(at)), FormatGeneral(Round3(line->end))));
        // The accumulated station is checked because jumps can carry it away from the value typed
        // in the row.
        if (!StationInRange(at))
            throw CalcError(QStringLiteral("%1：%2").arg(RowText(e), StationOutOfRangeText(at)));
        m_breaks.push_back(at);
        // An empty prefix means no change, so the segment inherits the one before it.
        m_prefixes.push_back(e.prefix.isEmpty() ? prefixBefore : e.prefix);
    }
}

// The sum is what must be added to a displayed station on the last segment to get the internal
// one: for 100=150 and 300=280 it is -50 + 20 = -30.
double StationEquations::lengthGain() const
{
    double gain = 0;
    for (const StationEquation &e : m_equations)
        gain += e.back - e.ahead;
    return gain;
}

// The first segment has no lower bound and the last no upper one, so stations beyond the line's
// ends still belong to a segment; a LineExtent given to the constructor plays no part.
double StationEquations::lowOf(int segment) const
{
    return segment == 0 ? -kInfinity : m_equations[static_cast<size_t>(segment - 1)].ahead;
}

double StationEquations::highOf(int segment) const
{
    return segment + 1 == segmentCount() ? kInfinity : m_equations[static_cast<size_t>(segment)].back;
}

DisplayedStation StationEquations::toDisplayed(double internal) const
{
    // The break belongs to the segment after it: count the breaks at or before.
    const auto s = static_cast<int>(std::upper_bound(m_breaks.begin(), m_breaks.end(), internal) - m_breaks.begin());
    if (s == 0)
        return {internal, 0};
    const auto j = static_cast<size_t>(s - 1);
    // With 100=150, internal 120 becomes 150 + (120 - 100) = 170 on segment 1, and internal 100
    // itself becomes 150.
    return {m_equations[j].ahead + (internal - m_breaks[j]), s};
}

// The inverse of toDisplayed: 170 on segment 1 of 100=150 gives 100 + (170 - 150) = 120. The
// segment must exist. The value is not checked against its bounds; one outside is simply carried
// on in a straight line.
double StationEquations::toInternal(const DisplayedStation &station) const
{
    if (station.segment == 0)
        return station.value;
    const auto j = static_cast<size_t>(station.segment - 1);
    return m_breaks[j] + (station.value - m_equations[j].ahead);
}

// Lists the segments in line order, so a position in the result plus one is the pass number. Both
// ends count: with 100=150 and 300=280, the value 290 gives segments 1 and 2, 100 gives segment 0,
// and 120, which is skipped, gives none.
std::vector<int> StationEquations::segmentsHolding(double value) const
{
    std::vector<int> holding;
    for (int s = 0; s < segmentCount(); ++s)
        if (lowOf(s) <= value && value <= highOf(s))
            holding.push_back(s);
    return holding;
}

// Names a segment by the equation at its end or the one at its start. The caller must not ask for
// the end of the last segment or the start of the first, as no equation stands there.
QString StationEquations::placeOf(int segment, bool beforeItsEnd) const
{
    const int j = beforeItsEnd ? segment : segment - 1;
    return QStringLiteral("断链%1%2").arg(formatBreak(j, StationNotation::KText),
                                        beforeItsEnd ? QStringLiteral("前") : QStringLiteral("后"));
}

// Settles a typed station in stages: a text with "=" must match a break; otherwise the segments
// holding the value are narrowed by pass number if one is given, else by prefix. Whatever still
// fits more than one place is refused with the choices listed, never guessed.
DisplayedStation StationEquations::read(const QString &text) const
{
    QString why;
    const QString narrow = NarrowForms(text);
    if (narrow.contains(QLatin1Char('='))) {
        StationText back;
        StationText ahead;
        const QString left = narrow.section(QLatin1Char('='), 0, 0);
        const QString right = narrow.section(QLatin1Char('='), 1);
        if (!TryParseStationText(left, back, &why) || !TryParseStationText(right, ahead, &why))
            throw ConversionError(text, why);
        // A break is returned as its ahead station on the following segment, the same form
        // toDisplayed gives for that point.
        for (size_t j = 0; j < m_equations.size(); ++j)
            if (std::fabs(m_equations[j].back - back.value) <= kBreakMatch &&
                std::fabs(m_equations[j].ahead - ahead.value) <= kBreakMatch)
                return {m_equations[j].ahead, static_cast<int>(j) + 1};
        throw ConversionError(text, QStringLiteral("'%1' 不是断链表中的断链").arg(text));
    }

    StationText station;
    if (!TryParseStationText(text, station, &why))
        throw ConversionError(text, why);
    const std::vector<int> holding = segmentsHolding(station.value);
    // Remembers the form typed, so the places offered in the ambiguity message are written the
    // same way.
    const StationNotation notation = station.prefix.isEmpty() ? StationNotation::Metres : StationNotation::KText;
    if (holding.empty()) {
        for (size_t j = 0; j < m_equations.size(); ++j) {
            // Strict bounds suffice, because the two stations of the break itself are held by the
            // segments on either side.
            if (m_equations[j].back < station.value && station.value < m_equations[j].ahead)
                throw ConversionError(text, QStringLiteral("'%1' 落在短链 %2 跳过的里程内，线路上没有这个里程")
                                                .arg(text, formatBreak(static_cast<int>(j), StationNotation::KText)));
        }
        throw ConversionError(text, QStringLiteral("'%1' 不在线路的任何一段里程内").arg(text));
    }
    // A prefix other than the plain K names the segments that carry it.
    const bool namedPrefix = !station.prefix.isEmpty() && station.prefix != QLatin1String("K");
    auto prefixFits = [&](int s) { return !namedPrefix || prefixOf(s) == station.prefix; };

    if (station.pass > 0) {
        // The pass counts all segments holding the value, whatever their prefix. With 300=280,
        // "290(2)" is the segment after the break; a lettered prefix must then agree with that
        // segment.
        if (station.pass > static_cast<int>(holding.size()))
            throw ConversionError(text, QStringLiteral("'%1'：线路只经过这个里程%2次").arg(text).arg(holding.size()));
        const int s = holding[static_cast<size_t>(station.pass - 1)];
        if (!prefixFits(s))
            throw ConversionError(text, QStringLiteral("'%1'：第%2次经过处的冠号是 %3，不是 %4")
                                            .arg(text).arg(station.pass).arg(prefixOf(s), station.prefix));
        return {station.value, s};
    }
    // A typed plain K narrows the choice here too: if a K and an AK segment both hold the value, K
    // picks the first without a pass number.
    std::vector<int> candidates;
    for (int s : holding)
        if (prefixOf(s) == station.prefix)
            candidates.push_back(s);
    if (candidates.empty()) {
        // A single segment holding the value reads under any prefix, unless
        // it carries a lettered prefix of its own and the one typed is
        // another segment's: "DK" on an AK stretch names a place the line
        // lacks. The plain K of the first segment is the table's default,
        // and drawings that letter the whole line (DK throughout) write theirs there.
        const bool anotherSegments =
            std::find(m_prefixes.begin(), m_prefixes.end(), station.prefix) != m_prefixes.end() &&
            prefixOf(holding.front()) != QLatin1String("K");
        if (namedPrefix && (holding.size() > 1 || anotherSegments))
            throw ConversionError(text, QStringLiteral("'%1'：冠号为 %2 的里程段不含这个里程").arg(text, station.prefix));
        candidates = holding;
    }
    if (candidates.size() == 1)
        return {station.value, candidates.front()};
    // Each place told by the equation that repeats the stretch: before it for
    // all but the last pass, after it for the last.
    QStringList places;
    for (size_t i = 0; i < candidates.size(); ++i)
        places << QStringLiteral("%1（%2）").arg(format({station.value, candidates[i]}, notation),
                                              placeOf(candidates[i], i + 1 < candidates.size()));
    throw ConversionError(text, QStringLiteral("'%1' 在线路上有%2处：%3；请写明是第几次经过，如 %4")
                                    .arg(text)
                                    .arg(candidates.size())
                                    .arg(places.join(QStringLiteral("、")),
                                         WithPass(text.trimmed(), 2)));
}

// Returns 0 when no pass is needed or the station's segment does not hold the value, otherwise its
// 1-based place among the holders. The exact value is used, so rounding must come first where the
// written digits decide.
int StationEquations::passOf(const DisplayedStation &station) const
{
    const std::vector<int> holding = segmentsHolding(station.value);
    if (holding.size() < 2)
        return 0;
    const auto at = std::find(holding.begin(), holding.end(), station.segment);
    return at == holding.end() ? 0 : static_cast<int>(at - holding.begin()) + 1;
}

DisplayedStation StationEquations::rounded(const DisplayedStation &station) const
{
    // A station of no segment of these equations (a total made without them) is only rounded.
    if (station.segment < 0 || station.segment >= segmentCount())
        return {Round3(station.value), station.segment};
    const double low = lowOf(station.segment);
    const double high = highOf(station.segment);
    double value = Round3(station.value);
    // Rounding may cross the segment's end, so it is redone towards the inside: with a low bound
    // of 100.0004, 100.00045 would round to 100.000 and is raised to 100.001 instead.
    if (value < low)
        value = std::ceil(station.value * 1000) / 1000;
    else if (value > high)
        value = std::floor(station.value * 1000) / 1000;
    // A segment shorter than a millimetre holds no whole millimetre.
    if (!(low <= value && value <= high))
        value = station.value;
    return {value, station.segment};
}

QString StationEquations::format(const DisplayedStation &station, StationNotation notation) const
{
    // Metres are written as given, unrounded; RoundedStationText calls rounded first for that
    // reason.
    if (notation == StationNotation::Metres)
        return WithPass(FormatGeneral(station.value), passOf(station));
    // The pass is judged on the millimetres written. A K-text names it by its
    // prefix when no other segment holding the station shares it, else by "(n)".
    const DisplayedStation written = rounded(station);
    const std::vector<int> holding = segmentsHolding(written.value);
    const bool prefixNamesIt = std::none_of(holding.begin(), holding.end(), [&](int s) {
        return s != station.segment && prefixOf(s) == prefixOf(station.segment);
    });
    // The nearest millimetre, as FormatKStation rounds, wherever it stays on the segment.
    const double shown = written.value == Round3(station.value) ? station.value : written.value;
    return WithPass(FormatKStation(shown, prefixOf(station.segment)), prefixNamesIt ? 0 : passOf(written));
}

// The index is 0-based and must be valid. The back station takes the prefix of the segment the
// equation ends, the ahead station that of the segment it opens.
QString StationEquations::formatBreak(int equation, StationNotation notation) const
{
    const StationEquation &e = m_equations[static_cast<size_t>(equation)];
    if (notation == StationNotation::Metres)
        return FormatGeneral(e.back) + QLatin1Char('=') + FormatGeneral(e.ahead);
    return FormatKStation(e.back, prefixOf(equation)) + QLatin1Char('=') + FormatKStation(e.ahead, prefixOf(equation + 1));
}

} // namespace survey
