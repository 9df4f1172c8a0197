#pragma once
// The numbers of a LandXML file as the import reads them: each failure names
// the file's line. Only core/designdata/landxml*.cpp include this header.
#include "core/base/stationrange.h"

#include <QString>
#include <QXmlStreamAttributes>
#include <optional>

namespace survey::landxml {

// Coordinates, stations and elevations read, metres either way of zero: the
// range of every station and design coordinate (MaxStation, MaxCoordinate).
static_assert(MaxStation == MaxCoordinate);
constexpr double kMaxMagnitude = MaxCoordinate;
// Digits counted for a number written in exponent form, or with more decimals
// than a double holds.
constexpr int kFullDecimals = 12;

QString Limit();
// A finite number; throws LandXmlError "第12行：<what> 的值 'x' 不是数字".
double Number(const QString &text, const QString &what, qint64 line);
// A coordinate, station or elevation: a Number within kMaxMagnitude.
double Position(const QString &text, const QString &what, qint64 line);
std::optional<double> PositionAttribute(const QXmlStreamAttributes &attrs, const char *name, const QString &element,
                                        qint64 line);
// The decimals a number was written with.
int WrittenDecimals(const QString &text);
// The value with the fewest decimals within `tolerance` of it.
double Tidy(double v, double tolerance);

} // namespace survey::landxml
