#pragma once
// Stations in kilometre notation: "K12+345.678" is station 12345.678 m.
//
// The kilometre mark may carry one more letter in front of the K, as design
// drawings use for a line's name ("DK", "AK", "ZK"). Reading accepts the plain
// number as well, so a K-text and "12345.678" name the same station. Metres
// after the "+" must be below 1000: "K12+1345" is a typing error, not K13+345.
// Full-width characters read as their ASCII forms ("Ｋ１２＋３４５" is
// K12+345), as ParseNumber reads them. Stations lie within ±MaxStation
// (stationrange.h): beyond it a text is refused both ways.
#include <QString>

namespace survey {

// A station read from a K-text or a plain number (ParseNumber). Throws
// ConversionError quoting the text and saying in Chinese why it is no station
// ("'K1+1000' 不是有效的里程：“+”后的米数须小于1000"), also for a station
// beyond ±MaxStation.
double ParseStation(const QString &text);
// The same, answering false instead of throwing; why, when asked, holds the
// message ParseStation would throw.
bool TryParseStation(const QString &text, double &station, QString *why = nullptr);

// "K12+345.678": rounded to the millimetre (Round3), metres always with three
// whole digits and three decimals. prefix replaces "K" ("DK"). A negative
// station is written with a leading minus: "-K0+012.500". Throws CalcError
// (StationOutOfRangeText) for a station beyond ±MaxStation or not a number.
QString FormatKStation(double station, const QString &prefix = QStringLiteral("K"));

// The drawings' labels: `decimals` places at most (0 for whole metres), the
// trailing zeros dropped: 120 -> "K0+120", 1081.018 -> "K1+081.018",
// 1081.5 -> "K1+081.5", -20 -> "-K0+020". Rounded half away from zero.
// Empty for a station beyond ±MaxStation: a drawing leaves it unlabelled.
QString KStationLabel(double station, int decimals = 3);

// True when the text is a K-text (not a plain number).
bool IsKStationText(const QString &text);

// A station text as written where a line's stations repeat (station
// equations): the station, the letters of its kilometre mark ("AK", "K";
// empty for a plain number) and the pass it names by a suffix ("K1+060(2)",
// "1060(2)": 2; 0 when it has none). Full-width brackets read as ASCII ones.
struct StationText {
    double value = 0;
    QString prefix; // upper case
    int pass = 0;
};
// The most passes a suffix may name: no line runs over one stretch of
// stations more often than this.
constexpr int MaxStationPass = 99;
// TryParseStation with the prefix kept and an optional "(n)" suffix, n from 1
// to MaxStationPass; why holds the reason when it answers false.
bool TryParseStationText(const QString &text, StationText &station, QString *why = nullptr);
// The station text with its pass: "K1+060" and 2 give "K1+060(2)"; pass 0
// leaves the text as it is.
QString WithPass(const QString &text, int pass);

} // namespace survey
