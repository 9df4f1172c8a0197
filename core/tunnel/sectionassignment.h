#pragma once
// Which section a tunnel has where: the section assignment table (断面分配表).
//
// A tunnel changes its section along its length: the support class (衬砌类型)
// sets the outline and the thicknesses of the lining layers, and emergency
// bays widen it. Each row of the table gives a station range and what holds
// there:
//
//   0 起点里程, 1 终点里程   displayed stations (metres or K-texts, "(n)" for
//                            the pass of a long chain), read through the
//                            line's station equations into internal stations
//   2 断面轮廓               the outline's name: the file name of its section
//                            table (an element table in the section system,
//                            like the one-click window's), beside the
//                            assignment file
//   3 衬砌类型               the support class, a free text ("Ⅴa", "Ⅳ级")
//   4 二衬厚度(m), 5 初支厚度(m), 6 预留变形量(m)   layer thicknesses, metres
//   7 轴线偏距(m)             optional: the tunnel axis (the section's origin)
//                            lies this far to the right of the route's centre
//                            line, horizontally; negative to the left
//   8 原点高差(m)             optional: the section's origin lies this far
//                            above the profile's design elevation at the
//                            route station (for an origin at 内轨顶 or at the
//                            springing line rather than on the road surface)
//   9 超高旋转               optional: "是" turns the section with the road's
//                            superelevation (the slope of its superelevated
//                            carriageway, rising to the right positive: the
//                            section turns counter-clockwise looking along
//                            the route by atan of it), blank or "否" keeps it upright
//   10 旋转中心Xn(m), 11 旋转中心Yn(m)   optional: the point it turns about,
//                            in the section's system (blank 0: the origin)
//
// Row 0 is the header; rows count from row 1 up to the first blank start
// station. The file is a parameter file like the element table's
// (core/files/gridfile.h). At a station that ends one range and starts the
// next, the later row wins, as an element table's rows do at a joint; a
// station no range holds has no section, and nothing is borrowed from a
// neighbour.
//
//   const SectionAssignment a(ReadSectionAssignment(table, equations));
//   const int i = a.find(1234.5);           // -1 when no range holds it
//   const SectionRange &r = a.ranges()[i];  // r.outline, r.layers.lining ...
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace survey {

class StationEquations;
class TextTable;

namespace AssignmentColumn {
enum : int {
    From, To, Outline, SupportClass, Lining, Support, Reserve, AxisOffset, OriginHeight,
    RotateWithRoad, PivotXn, PivotYn, Count
};
}

// The most rows the table may hold. A tunnel of 20 km changing section every
// 30 m has under a thousand; ten thousand is a file read by mistake.
constexpr int MaxAssignmentRows = 10000;
// The thickest layer read, metres. Designs give thicknesses in centimetres;
// a "45" typed for 45 cm must be refused, not read as 45 m.
constexpr double MaxLiningThickness = 2.0;
// The largest axis offset and origin height read, metres: twin bores on one
// centre line lie some 15 m either side of it; beyond 50 m the row is taken
// for a slip (centimetres typed for metres) and refused.
constexpr double MaxSectionShift = 50.0;

// The layers between the design inner outline (设计内轮廓) and the excavation
// line, metres, each a parallel offset outward: the secondary lining (二衬)
// next to the inner outline, then the reserved deformation (预留变形量)
// between the lining and the primary support (初支), which is sprayed on the
// rock. The excavation line lies at their sum.
struct LayerThickness {
    double lining = 0;  // 二衬
    double support = 0; // 初支
    double reserve = 0; // 预留变形量
};

struct SectionRange {
    int row = 0;        // table row (1 = first), for messages
    double from = 0;    // internal stations, from <= to
    double to = 0;
    QString fromText;   // the stations as the table writes them
    QString toText;
    QString outline;    // 断面轮廓, trimmed
    QString supportClass;
    LayerThickness layers;
    double axisOffset = 0;   // metres, + right of the route
    double originHeight = 0; // metres above the profile's elevation
    bool rotateWithRoad = false; // turned by the road's superelevation
    double pivotXn = 0;      // the point it turns about, metres
    double pivotYn = 0;
};

QStringList SectionAssignmentHeader();
// The header and no row.
std::unique_ptr<TextTable> MakeSectionAssignmentTable();

// The counted rows as ranges. Throws CalcError naming the row and column of a
// cell that does not read ("断面分配表第2行“终点里程”：…"): a station that is
// no station or that names no single place, a range that runs backwards, an
// empty outline name, a thickness that is no number, negative or beyond
// MaxLiningThickness, an offset or height (blank reads 0) that is no number or
// beyond MaxSectionShift either way; and a table of more than MaxAssignmentRows rows before
// reading any.
std::vector<SectionRange> ReadSectionAssignment(const TextTable &table, const StationEquations &equations);
// Throws ReadSectionAssignment's CalcError for a table of more than
// MaxAssignmentRows counted rows.
void CheckAssignmentRowCount(int rows);
// One counted row (1 = first) as ReadSectionAssignment reads it; on a cell
// that does not read, *failingColumn (when given) is set to its column
// before the CalcError is thrown.
SectionRange ReadSectionRange(const TextTable &table, int row, const StationEquations &equations,
                              int *failingColumn = nullptr);

class SectionAssignment {
public:
    SectionAssignment() = default;
    explicit SectionAssignment(std::vector<SectionRange> ranges) : m_ranges(std::move(ranges)) {}
    const std::vector<SectionRange> &ranges() const { return m_ranges; }
    // The index of the range that holds an internal station: the last row
    // whose from <= station <= to, its ends taken to a nanometre either way;
    // -1 when none does.
    int find(double station) const;
    // True when a range turns its section with the road (超高旋转).
    bool turnsWithRoad() const;

private:
    std::vector<SectionRange> m_ranges;
};

// A stretch between the first range's start and the last range's end that no
// range holds, in internal stations: what a scan there cannot be judged on.
struct AssignmentGap {
    double from = 0;
    double to = 0;
};
std::vector<AssignmentGap> UncoveredStretches(const SectionAssignment &assignment);

// Per range, the metres of internal stations it holds: its own stretch less
// what later rows overlapping it take (find() gives them those stations).
// Over the ranges they add up to the stretches the table covers.
std::vector<double> HeldLengths(const SectionAssignment &assignment);

} // namespace survey
