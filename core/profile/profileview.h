#pragma once
// A parsed view of a vertical profile table, for elevation lookups.
//
// The view reads the counted profile rows once; a lookup then takes O(log n)
// with exactly the rule of the plain scan over the rows (ElevationByScan): the
// intervals are the approach grade [previous EC, BC] and the curve [BC, EC] of
// each row in row order, then the final grade [last EC, upper bound]; the last
// interval holding the station wins, also for unsorted or overlapping rows.
// A row that does not read (its first unreadable cell, or a curve extent that
// overflows) makes every lookup fail with that row's failure, the first such
// row's, as the scan does.
//
//     survey::ProfileView view(profileTable);          // parse once
//     std::optional<double> h = view.elevationIfHeld(3100); // 424.78 on the example
//     // empty: no interval holds the station (beyond the open bounds)
//
// Stations and elevations in metres.
#include "core/profile/profile.h"

#include <exception>
#include <optional>
#include <vector>

namespace survey {

class TextTable;

class ProfileView {
public:
    explicit ProfileView(const TextTable &table);

    // The elevation, or nothing when no interval holds the station. Throws the
    // table's failure, or the evaluation's (an overflow at this station).
    std::optional<double> elevationIfHeld(double station) const;

private:
    enum class Kind { ApproachGrade, Curve, FinalGrade };
    struct Interval {
        double low;
        double high;
        Kind kind;
        int row; // index into m_rows
    };
    void build(const std::vector<Interval> &intervals);

    std::exception_ptr m_error; // the first row that did not read
    // The counted rows 1..n at 0..n-1; with no counted row, row 0 as the final
    // grade's row, read only when that grade is asked for.
    std::vector<Tnewinput> m_rows;
    std::exception_ptr m_finalRowError;
    // Sorted distinct interval ends; the winning interval at each end and in
    // the open gap to the next end (-1: none).
    std::vector<double> m_points;
    std::vector<int> m_atPoint;
    std::vector<int> m_afterPoint;
    std::vector<Interval> m_intervals;
};

// The plain reference: reads and scans every row on each call. Kept to prove
// the view against.
std::optional<double> ElevationByScan(const TextTable &table, double station);

} // namespace survey
