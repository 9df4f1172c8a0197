#pragma once
// How many stations a run from `first` to `last` by `interval` visits:
// N = floor((last - first) / interval + 1), evaluated in 80-bit extended
// precision from the doubles as read, with no tolerance. So 0 to 1 by 0.1
// gives 10 (the quotient lies just below 10), 0 to 2.1 by 0.1 gives 21 and
// 0 to 100 by 10 gives 11.
//
// Where the compiler's long double is not the 80-bit format, the floor is taken
// exactly (an error-free comparison of k * interval with last - first); the
// two agree except when the exact quotient lies within half an extended unit
// of an integer below it.
#include <cstdint>

namespace survey {

// Throws ArithmeticError for interval 0, CalcError ("计算点数超出范围") when N
// lies outside the 32-bit signed range. N may be 0 or negative; callers decide.
std::int64_t StationCount(double first, double last, double interval);
// The exact floor rule, used where long double is not 80-bit (exposed for tests).
std::int64_t StationCountExact(double first, double last, double interval);

// The k-th station, k * interval + first, formed in extended precision.
double StationAt(double first, double interval, std::int64_t k);

} // namespace survey
