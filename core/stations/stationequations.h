#pragma once
// Station equations (断链): the stations a line displays against the one
// continuous station it is computed in.
//
// The element and profile tables hold internal stations: continuous from the
// first element's start, accumulated along the line. Drawings, stake-out
// sheets and the site read displayed stations, which jump at each equation:
// after a short chain (短链, ahead > back) a stretch of stations is skipped,
// after a long chain (长链, ahead < back) a stretch is run over again. The
// equations cut the line into chain segments 0..n; segment s (s > 0) starts at
// the ahead station of equation s-1 and every segment runs at one metre per
// metre, so
//
//   displayed = ahead[s-1] + (internal - break[s-1])    on segment s > 0
//   displayed = internal                                 on segment 0
//
// where break[j] is the internal station of equation j. A break itself
// belongs to the segment after it. With no equation, displayed and internal
// are the same doubles, and every text is the one written without equations.
//
// A displayed station in a long chain's repeated range lies on more than one
// segment, and a text must say which: "K1+060(2)" (the second pass) or, where
// the segments carry different prefixes (冠号), "AK1+060". A bare text there is
// refused, naming every place it could mean; the same form is written, so what
// is written reads back.
//
//   StationEquations eq = ReadStationEquations(table, {{0, 3000}});
//   DisplayedStation d = eq.read("K1+060(2)");       // throws when ambiguous
//   double x = eq.toInternal(d);                      // for the engine
//   QString text = eq.format(eq.toDisplayed(x), StationNotation::KText);
#include <QString>
#include <cmath>
#include <optional>
#include <vector>

namespace survey {

enum class ChainKind {
    Short, // 短链: the ahead station lies ahead of the back station, stations skipped
    Long,  // 长链: the ahead station lies behind, stations repeated
};

// One row of the equation table.
struct StationEquation {
    double back = 0;  // 断链前里程: displayed station of the break on the segment before it
    double ahead = 0; // 断链后里程: the same point's displayed station on the segment after it
    QString prefix;   // 冠号 of the stations after it, upper case; empty: the segment before's
    QString remark;   // 备注, as typed
    int row = 0;      // table row (1 = first), for messages

    ChainKind kind() const { return ahead > back ? ChainKind::Short : ChainKind::Long; }
    double amount() const { return std::fabs(ahead - back); } // metres skipped or repeated
};

// A station as displayed: its value and the chain segment it lies on
// (0 before the first equation, s after equation s-1).
struct DisplayedStation {
    double value = 0;
    int segment = 0;
};

enum class StationNotation {
    Metres, // FormatGeneral: "1060", "1060(2)"
    KText,  // FormatKStation with the segment's prefix: "K1+060.000", "K1+060.000(2)", "AK1+060.000"
};

// The stretch of internal stations an element table covers, to check the
// equations against.
struct LineExtent {
    double start = 0;
    double end = 0;
};

// "短链" or "长链".
QString ChainKindText(ChainKind kind);
// What the remark column of a batch says at a break: "短链50m", and the
// equation's own remark after a "，" when it has one.
QString EquationNote(const StationEquation &equation);

class StationEquations {
public:
    // No equations: displayed = internal.
    StationEquations() = default;
    // Throws CalcError naming the table row of an equation that cannot hold:
    // equal back and ahead stations, a back station not beyond the previous
    // equation's ahead station (out of order), and, when the line is given, a
    // break at or before the line's start or at or beyond its end.
    explicit StationEquations(std::vector<StationEquation> equations, std::optional<LineExtent> line = {});

    bool empty() const { return m_equations.empty(); }
    const std::vector<StationEquation> &equations() const { return m_equations; }
    int segmentCount() const { return static_cast<int>(m_equations.size()) + 1; }
    // Internal station of equation j's break (0-based).
    double breakAt(int equation) const { return m_breaks[static_cast<size_t>(equation)]; }
    // The prefix stations of a segment are written with: "K" on segment 0,
    // then each equation's prefix, or the segment before's when it gives none.
    QString prefixOf(int segment) const { return m_prefixes[static_cast<size_t>(segment)]; }
    // Σ长链 - Σ短链: how much longer the line is than its displayed stations say.
    double lengthGain() const;

    DisplayedStation toDisplayed(double internal) const;
    double toInternal(const DisplayedStation &station) const;
    // The segments, in line order, whose displayed range holds the value:
    // none inside a short chain's skipped stretch, two or more in a long
    // chain's repeated one.
    std::vector<int> segmentsHolding(double value) const;

    // Which pass over its value a station is (1 = the first along the line);
    // 0 where the value lies on one segment only.
    int passOf(const DisplayedStation &station) const;

    // A station text as a user or a file writes it: metres or a K-text, with
    // an optional pass "(n)", or a break written "back=ahead". Throws
    // ConversionError quoting the text and saying why in Chinese: a station in
    // a skipped stretch, a bare station that lies on more than one segment
    // (naming each), a pass or prefix that names no segment holding it (a
    // prefix the line never uses, or typed on its first, plain-K stretch,
    // reads as K where one segment holds the station).
    DisplayedStation read(const QString &text) const;
    // The station as it reads back: the pass is named only where the value
    // lies on more than one segment. The K-text is rounded to the millimetre
    // (and the pass judged on the rounded value); metres are written unrounded.
    QString format(const DisplayedStation &station, StationNotation notation) const;
    // The station to the millimetre a text writes, on its own segment: where
    // an equation's station is finer than the millimetre, the nearest
    // millimetre could lie in a skipped stretch or on another pass, and the
    // millimetre towards the segment's inside is taken instead.
    DisplayedStation rounded(const DisplayedStation &station) const;
    // A break as both its stations, "K1+050.000=K1+100.000" or "1050=1100".
    QString formatBreak(int equation, StationNotation notation) const;

    // The displayed range of a segment: from the ahead station of the
    // equation before it to the back station of the one after it (which
    // belongs to the next segment), infinite at the line's ends.
    double lowOf(int segment) const;
    double highOf(int segment) const;

private:
    // "断链K1+100.000=K1+050.000前": where a segment lies, for messages, told
    // by the equation at its end or ("后") at its start.
    QString placeOf(int segment, bool beforeItsEnd) const;

    std::vector<StationEquation> m_equations;
    std::vector<double> m_breaks;     // internal station of each break
    std::vector<QString> m_prefixes = {QStringLiteral("K")}; // per segment
};

} // namespace survey
