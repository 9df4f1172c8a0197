/*
 * Converts a cell between its text and its typed value: empty, number or text.
 */
#include "automation/spreadsheet.h"

#include "core/base/numberformat.h"

namespace automation {

CellValue CellValue::fromCellText(const QString &text)
{
    if (text.isEmpty())
        return empty();
    double value = 0;
    // Text that does not parse as a number is kept unchanged.
    if (survey::TryParseNumber(text, value))
        return fromNumber(value);
    return fromText(text);
}

// Empty counts as 0. A text cell throws ConversionError without a parsing attempt, even if its
// text looks like a number.
double CellValue::toNumber() const
{
    switch (kind) {
    case Kind::Empty:
        return 0;
    case Kind::Number:
        return number;
    case Kind::Text:
        break;
    }
    throw survey::ConversionError(text);
}

QString CellValue::toText() const
{
    switch (kind) {
    case Kind::Empty:
        return QString();
    case Kind::Number:
        return survey::FormatGeneral(number);
    case Kind::Text:
        break;
    }
    return text;
}

} // namespace automation
