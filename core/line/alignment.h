#pragma once
// A parsed view of a curve element table, for the engine.
//
// The view parses the counted element rows once and is rebuilt whenever the
// table's revision changes, so every computation still sees the texts as they
// stand. Finding the element of a station takes O(log n) with the same rule as
// FindElement: the last counted row whose start <= station <= end wins, also
// for unsorted or overlapping rows, and an unreadable cell in any counted row
// makes every lookup fail with that cell's conversion error (the first such
// row, first such column), or an element the table refuses (ReadElement).
//
// Example: a straight of 100 m due north from (1000, 2000), staked at 50 m.
//   TextTable table(ElementColumn::Count, 2); // the header row and one element row
//   table.setRowTexts(1, {"直线", "0", "100", "1000", "2000", "0", "无", "0", "0"});
//   const Alignment line(table);
//   const std::optional<StakePoint> p = line.pointAt(50); // nothing where no row holds the station
//   // p->X 1050, p->Y 2000, p->azimuth 0; line.find(50) == 1
#include "core/line/elementtable.h"
#include "core/line/geometry.h"

#include <exception>
#include <optional>
#include <vector>

namespace survey {

class TextTable;

// Said when no element holds a station (a gap between elements or outside the table).
inline const QString StationOutsideLineText = QStringLiteral("所求里程超出曲线起止里程范围");

// What the inverse search needs of a centre line.
class CentreLine {
public:
    virtual ~CentreLine() = default;
    virtual int count() const = 0;             // CountElements
    virtual Tinput element(int row) const = 0; // ReadElement
    // PointAtStation: the centre-line point, or nothing when no element holds
    // the station (a gap or outside the table). Throws the lookup's and the
    // engine's failures.
    virtual std::optional<StakePoint> pointAt(double station) const = 0;
};

class Alignment : public CentreLine {
public:
    explicit Alignment(const TextTable &table) : m_table(&table) {}

    const TextTable &table() const { return *m_table; }

    int count() const override;
    Tinput element(int row) const override;
    int find(double station) const;     // FindElement
    std::optional<StakePoint> pointAt(double station) const override;

    // The stretches of stations that one row holds, in station order: each
    // distinct start or end station alone (from == to), then the open stretch
    // up to the next one (from < to, both ends excluded); row 0 is a gap.
    // find() of any station in [first from, last to] is the row of its
    // stretch. Empty when a counted row does not read.
    struct Stretch {
        double from;
        double to;
        int row;
    };
    const std::vector<Stretch> &stretches() const;
    // Runs of consecutive stretches, each with a disk that holds every point
    // the engine computes in them (the integration's error included), so the
    // inverse search can pass over a whole run far from the point at once.
    // tame: every element of the run evaluates without a failure all over its
    // stretches (core/line/trialscan.h). Empty when stretches() is.
    struct StretchRun {
        size_t first;     // stretches [first, end)
        size_t end;
        double cx, cy;    // centre
        double radius;    // metres from the centre
        double magnitude; // the size of the coordinates met, for their rounding
        bool tame;
    };
    const std::vector<StretchRun> &stretchRuns() const;
    // The element of a counted row that reads, and its shape; only for rows
    // that stretches() names.
    const Tinput &readElement(int row) const { return *m_rows[static_cast<size_t>(row - 1)].element; }
    const ElementShape &shape(int row) const { return m_shapes[static_cast<size_t>(row - 1)]; }

private:
    struct RowEntry {
        std::optional<Tinput> element;
        std::exception_ptr error; // why the row did not read
    };
    void refresh() const;
    [[noreturn]] void throwRowError(const RowEntry &entry) const;

    const TextTable *m_table;
    mutable bool m_valid = false;
    mutable quint64 m_revision = 0;
    mutable std::vector<RowEntry> m_rows; // counted rows 1..n at index 0..n-1
    mutable int m_firstBadRow = 0;        // 0 when every counted row reads
    // Sorted distinct end points; the winning row at each point and in each open
    // gap to the next point (0 = none).
    mutable std::vector<double> m_points;
    mutable std::vector<int> m_atPoint;
    mutable std::vector<int> m_afterPoint;
    mutable std::vector<Stretch> m_stretches;
    mutable std::vector<ElementShape> m_shapes; // counted rows 1..n at index 0..n-1, when every row reads
    mutable std::vector<StretchRun> m_runs;
};

} // namespace survey
