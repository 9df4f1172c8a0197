#pragma once
// A batch of stations by interval across station equations.
//
// On each chain segment the batch visits the displayed stations first + k * interval
// (first = the displayed station the run starts at, so that a line starting on
// a whole station lists whole multiples of the interval) that lie on that
// segment, and each break once, as both its stations ("K1+050.000=K1+100.000"),
// in place of any visited station at either of its ends. With no equation it
// is the run of core/base/stationcount.h exactly: StationCount(first, last,
// interval) stations StationAt(first, interval, k).
//
// Rows are made on demand, so a long run costs no memory:
//   StationBatch batch(eq, 0, 3000, 20);
//   for (long long k = 0; k < batch.count(); ++k) { BatchStation s = batch.at(k); ... }
#include "core/stations/stationequations.h"

#include <vector>

namespace survey {

struct BatchStation {
    double internal = 0;        // for the engine
    DisplayedStation displayed; // at a break: its ahead station
    int equation = -1;          // at a break: the equation (0-based); else -1

    bool isBreak() const { return equation >= 0; }
};

// The station column of a batch row: a break as both its stations, else the
// displayed station in the form that reads back.
QString BatchStationText(const StationEquations &equations, const BatchStation &s, StationNotation notation);
// The remark column of a batch row: the break's note, empty elsewhere.
QString BatchStationRemark(const StationEquations &equations, const BatchStation &s);

class StationBatch {
public:
    // From the internal station `from` up to `to`, both included. Throws
    // CalcError for an interval that is not above 0, `to` below `from`, or a
    // segment of more stations than StationCount allows.
    StationBatch(const StationEquations &equations, double from, double to, double interval);

    long long count() const { return m_count; }
    BatchStation at(long long k) const;
    const StationEquations &equations() const { return m_equations; }

private:
    struct Piece {
        long long firstRow; // the batch row of its first station
        int segment;
        int equation;       // a break: its equation, one row; else -1
        long long firstK;   // a run of stations: first + k * interval for k = firstK ...
        long long rows;
    };
    StationEquations m_equations;
    double m_first = 0; // displayed station of the run's start
    double m_interval = 0;
    std::vector<Piece> m_pieces;
    long long m_count = 0;
};

} // namespace survey
