/*
 * Builds the texts of a picked-point list and rounds cell values to int, keeping no state between
 * calls.
 */
#include "core/files/pointlist.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"

#include <limits>

namespace survey {

QString SuggestedStation(const QString &prefix, const QString &startStation, int listed)
{
    return prefix + FormatGeneral(ParseNumber(startStation) + listed + 1);
}

QString PickedPointLine(const QString &station, const QString &x, const QString &y)
{
    return station + QStringLiteral(" x=") + x + QStringLiteral(" y=") + y;
}

int WholeCellNumber(double value)
{
    const double whole = RoundHalfEven(value);
    // Tested before the cast, since converting an out-of-range double to int is undefined:
    // 2147483647.5 rounds up to 2147483648 and throws.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        throw ArithmeticError::overflow();
    return static_cast<int>(whole);
}

} // namespace survey
