#pragma once
// Station, side and offset of a measured point from its plane coordinates.
//
// A three-pass scan along the centre line: every 10 m from the start, then
// every 1 m within 10 m of the best station, then every 0.001 m within 1 m of
// it. A trial replaces the best only when strictly nearer, so among equally
// near stations the first met wins. The side is decided by comparing the
// distances of the point from the two perpendicular points at the found
// offset; when the found station is the line's first start or last end
// station and the point coincides (within 0.001 m) with neither of them, it
// lies off the ends of the line and every result reads "点不在线路范围内".
//
// The result texts are the interface to the tunnel windows and must stay as
// they are: station "120", offset "左边距=7" / "右边距=0.35", foot X and Y,
// all rounded with Round3; the elevation unrounded.
//
// Example: a point 10 m west of station 50 on alignment.h's straight due north.
//   TextTable table(ElementColumn::Count, 2);
//   table.setRowTexts(1, {"直线", "0", "100", "1000", "2000", "0", "无", "0", "0"});
//   const Alignment line(table);
//   const InverseResult r = InverseStation(line, 1050, 1990);
//   // r.station 50, r.side LineSide::Left, r.signedOffset -10; r.texts.offset "左边距=10"
#include "core/profile/profile.h"

#include <QString>
#include <functional>

namespace survey {

class CentreLine;
class PointCache;

// Written into every result when the point lies off the line's ends.
inline const QString OutsideLineText = QStringLiteral("点不在线路范围内");
// Shown when the element table has no element rows.
inline const QString EmptyElementTableText = QStringLiteral("线路要素表数据缺失，请补充完整");

// Which side of the line's running direction the point lies on; Outside when
// it lies off the line's ends. A point on the line itself is on the left.
enum class LineSide { Left, Right, Outside };

struct InverseTexts {
    QString station;   // Edit3
    QString offset;    // Edit4
    QString footX;     // Edit5
    QString footY;     // Edit6
    QString elevation; // Edit7
};

struct InverseResult {
    bool emptyTable = false;  // nothing computed; the texts are empty
    LineSide side = LineSide::Outside; // Outside: every text is OutsideLineText
    InverseTexts texts{};
    ElevationResult elevation{}; // what the elevation source answered (ok when none was asked)
    double station = 0;        // the found station, unrounded
    // The found distance, unrounded: negative on the left, positive on the
    // right. Off the line's ends it is still the nearest trial's distance,
    // signed by the side it would have had.
    double signedOffset = 0;
    // The centre-line point at the found station, unrounded.
    double footX = 0;
    double footY = 0;
    bool elevationAsked = false; // an elevation source was given
};

// The offset text of a side and a distance: "左边距=7", "右边距=0.35" (the
// distance rounded with Round3); OutsideLineText for LineSide::Outside.
QString OffsetText(LineSide side, double distance);
// The word of the side followed by the distance (FormatGeneral after Round3):
// leftWord for LineSide::Left, rightWord for Right; OutsideLineText for Outside.
QString SidedDistanceText(LineSide side, double distance, const QString &leftWord, const QString &rightWord);

struct InverseHooks {
    // Before each trial station (each pass in the pruned search): the gauge position (trials done so far, at
    // most `maximum`) and its maximum N1 + 2022. A window lets pending events
    // run here. Called once more at the end with position == maximum.
    std::function<void(int position, int maximum)> progress;
    // The design elevation of the found station; left out, the elevation text stays empty.
    std::function<ElevationResult(double station)> elevation;
    // Points computed by earlier searches on the same line, shared with this
    // one (core/line/pointcache.h); nullptr for none. The result is the same.
    PointCache *points = nullptr;
};

// The longest distance from the first element's start station to the last
// element's end station the search accepts, metres. No road or tunnel line is
// a thousand kilometres long; the coarse pass makes one trial per 10 m of it.
constexpr double MaxSearchSpan = 1.0e6;

// Throws CalcError naming the span when the line's stations span more than
// MaxSearchSpan either way (a typing slip such as 1e9 for 1000): the search
// would make more trials than any real line needs, or more than it can count.
// InverseStation checks it first; a caller running many points may check once
// before the run.
void CheckSearchSpan(const CentreLine &alignment);
// The rule CheckSearchSpan applies to the first element's start station and
// the last element's end station (false for a NaN).
bool SearchSpanInRange(double firstStart, double lastEnd);

// Reads X and Y with ParseNumber (throws ConversionError before anything
// else), then searches. Trial stations that no element holds (a gap between
// elements) are skipped. Failures of the table or the engine throw.
InverseResult InverseStation(const CentreLine &alignment, const QString &xText, const QString &yText,
                             const InverseHooks &hooks = {});
InverseResult InverseStation(const CentreLine &alignment, double x, double y, const InverseHooks &hooks = {});
// The same search leaving the texts empty, for runs over many points that
// want the numbers only; InverseTextsOf makes the texts InverseStation gives.
InverseResult InverseStationValues(const CentreLine &alignment, double x, double y, const InverseHooks &hooks = {});
InverseTexts InverseTextsOf(const InverseResult &r);
// The reference: every trial station evaluated. InverseStation skips only
// trials that provably cannot be the nearest (core/line/trialscan.h) and gives the
// same result; the progress hook is called before every trial here, once a
// pass there.
InverseResult InverseStationPlain(const CentreLine &alignment, double x, double y, const InverseHooks &hooks = {});

} // namespace survey
