#pragma once
// The vertical profile: grade-change points with their vertical curves.
//
// Columns: 0 name, 1 grade in I1, 2 grade out I2 (decimal ratios, rising
// positive: 5 % is 0.05), 3 curve radius R, 4 station of the point,
// 5 elevation of the point; metres. Row 0 is the header.
// For a row: w = I1 - I2 (w > 0 crest, else sag), L = |w R|, T = L/2,
// curve from BC = station - T to EC = station + T.
#include <QString>
#include <utility>

namespace survey {

class TextTable;

struct Tnewinput {
    QString name;
    double gradeIn = 0;
    double gradeOut = 0;
    double radius = 0;
    double station = 0;
    double elevation = 0;
};

namespace ProfileColumn {
enum : int { Name, GradeIn, GradeOut, Radius, Station, Elevation, Count };
}

Tnewinput ReadProfileRow(const TextTable &table, int row);
// Rows in use, from row 1 up to the first station cell that is empty or one space.
int CountProfileRows(const TextTable &table);
// (BC, EC) of a row.
std::pair<double, double> CurveExtent(const Tnewinput &row);
// (x - s0) g + h0.
double GradeElevation(double x, double grade, double h0, double s0);
// Elevation on the vertical curve of a row: the parabola is measured from BC on
// the incoming side (x <= station) and from EC on the outgoing side.
double CurveElevation(const Tnewinput &row, double x);

struct ElevationResult {
    double value = 0;
    bool ok = true;
    QString error; // the failure's own text when !ok
    // No interval holds the station (beyond the profile's outer bounds): the
    // value is the 0 the windows show; the command-line tool leaves such a row out.
    bool outsideProfile = false;
};

// Said of a station that no interval of the profile holds.
inline const QString StationOutsideProfileText = QStringLiteral("里程超出竖曲线表范围");

// Design elevation of a station over intervals (approach grade, curve) per row
// and a final grade; the last interval holding the station wins, and a station
// no interval holds gives 0 (outsideProfile). Never throws: a broken table (or
// none) gives ok == false and value 0. Callers show "输入数据错误" for such a
// result.
ElevationResult ElevationAtStation(const TextTable &table, double station);
// The same, throwing the failure instead.
double ElevationAtStationOrThrow(const TextTable &table, double station);

} // namespace survey
