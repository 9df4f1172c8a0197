#pragma once
// The program's number and angle texts.
//
// Every number shown or written is produced by FormatGeneral (at most 15
// significant digits, no trailing zeros, never "-0"); every number taken from
// an edit box, a table cell or a file is read by ParseNumber. Coordinates and
// stations shown to the user are first rounded with Round3. Other windows read
// some of these texts back, so they are exact to the character.
//
// The decimal separator is an argument of every function; its default is the
// separator chosen once at start-up (SetDecimalSeparator), a point unless the
// program is told otherwise. No thousands separator is ever written or read.
#include <QChar>
#include <QString>

namespace survey {

// The ASCII character of a full-width form (U+FF01..U+FF5E, and the
// full-width blank U+3000 as a space); any other character unchanged.
QChar NarrowForm(QChar c);
QString NarrowForms(const QString &text);

// The separator used when a caller passes none. Set once at start-up.
QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);

// General format, 15 significant digits: the value's 18-digit expansion,
// rounded half up at the 15th digit. Fixed notation from 1E-4 up to below
// 1E15, scientific ("1E-5", "1E15") outside. Throws ArithmeticError for a
// NaN or an infinity, so none ever becomes a text, and for a value so near
// the largest double that its rounded text would not read back.
QString FormatGeneral(double value, QChar separator = DecimalSeparator());
// The same texts made step by step through strings: the reference
// FormatGeneral is checked against, character for character.
QString FormatGeneralPlain(double value, QChar separator = DecimalSeparator());

// Reads a number: blanks (code 32 only) around it, optional sign, digits with
// an optional separator, optional exponent. Throws ConversionError with
// "'<text>' is not a valid floating point value" for anything else, and for
// a value beyond the double range. The full-width forms that a Chinese input
// method types ("１２３．５", "－", "＋", "Ｅ", the blank U+3000) read as the
// ASCII characters they stand for (NarrowForm), so "１２３．５" is 123.5 and
// "１２，５" is refused like "12,5" where the separator is a point.
double ParseNumber(const QString &text, QChar separator = DecimalSeparator());
// The same, answering false instead of throwing.
bool TryParseNumber(const QString &text, double &value, QChar separator = DecimalSeparator());

// The number a value's general text reads back as: ParseNumber(FormatGeneral(
// value)), without making the text (a value of 15 significant digits or fewer
// reads back as itself; others from their digits rounded as the text rounds
// them). Throws as FormatGeneral does. GeneralValueByText makes the text and
// reads it back, and always gives the same answer.
double GeneralValue(double value, QChar separator = DecimalSeparator());
double GeneralValueByText(double value, QChar separator = DecimalSeparator());

// Rounds to n decimals (n >= 1) the way the "#.000" pattern does: first to 15
// significant digits, then half up at the n-th decimal of the double's
// 18-digit expansion, then read back. A small negative value that rounds to
// zero gives 0 without a sign.
// The answer is worked out from the value's shortest digits where they
// decide it (a value below 10^(15 - n) that is not a tie at the n-th
// decimal); RoundDigitsByText lays out and reads back the texts every time,
// and always gives the same answer.
double RoundDigits(double value, int decimals, QChar separator = DecimalSeparator());
double RoundDigitsByText(double value, int decimals, QChar separator = DecimalSeparator());
inline double Round3(double value) { return RoundDigits(value, 3); }

// Nearest whole number, an exact half to the even neighbour (62.5 -> 62).
double RoundHalfEven(double value);
// round(v * 1000) / 1000 with RoundHalfEven: millimetres, halves to even.
double RoundMillimetreHalfEven(double value);

struct DmsAngle {
    double degrees = 0;
    double minutes = 0;
    double seconds = 0;
};

// Whole degrees and minutes truncated towards zero, seconds to 0.1 with halves
// to even; a 60 in the seconds, then in the minutes, carries once each. The
// carries test for +60 only, so a negative angle never carries.
DmsAngle DegreesToDms(double degrees);
// The other way: d + m/60 + s/3600, summed in that order, no checks of the
// parts' ranges (an angle typed as 0 deg 90 min is 1.5 degrees).
double DmsToDegrees(double degrees, double minutes, double seconds);

// "62度19分16.7秒", used by the single-point stake-out and the converter window.
QString DmsWordsText(const DmsAngle &angle, QChar separator = DecimalSeparator());
// "62°19′16.7″", used by the batch stake-out.
QString DmsSymbolsText(const DmsAngle &angle, QChar separator = DecimalSeparator());
// "45-0-0", used by the bearing tool.
QString DmsDashText(const DmsAngle &angle, QChar separator = DecimalSeparator());

} // namespace survey
