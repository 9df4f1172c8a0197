#pragma once
// Stations in kilometre notation: "K12+345.678" is station 12345.678 m.
//
// The kilometre mark may carry one more letter in front of the K, as design
// drawings use for a line's name ("DK", "AK", "ZK"). Reading accepts the plain
// number as well, so a K-text and "12345.678" name the same station. Metres
// after the "+" must be below 1000: "K12+1345" is a typing error, not K13+345.
#include <QString>

namespace survey {

// A station read from a K-text or a plain number (ParseNumber). Throws
// ConversionError quoting the text when it is neither.
double ParseStation(const QString &text);
bool TryParseStation(const QString &text, double &station);

// "K12+345.678": rounded to the millimetre (Round3), metres always with three
// whole digits and three decimals. prefix replaces "K" ("DK"). A negative
// station is written with a leading minus: "-K0+012.500".
QString FormatKStation(double station, const QString &prefix = QStringLiteral("K"));

// The drawings' labels: `decimals` places at most (0 for whole metres), the
// trailing zeros dropped: 120 -> "K0+120", 1081.018 -> "K1+081.018",
// 1081.5 -> "K1+081.5", -20 -> "-K0+020". Rounded half away from zero.
// Empty for a station too large to label.
QString KStationLabel(double station, int decimals = 3);

// True when the text is a K-text (not a plain number).
bool IsKStationText(const QString &text);

} // namespace survey
