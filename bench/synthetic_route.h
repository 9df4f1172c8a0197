#pragma once
// A long generated alignment for benchmarks: repeating straight, transition
// into an arc, arc, transition out, with alternating turns. Each element starts
// where the previous one ends (computed with the engine), so the table is as
// consistent as a designed one.
#include "core/exampletables.h"
#include "core/geometry.h"
#include "core/numberformat.h"
#include "core/texttable.h"

#include <memory>

inline std::unique_ptr<survey::TextTable> MakeSyntheticRoute(int elements)
{
    using namespace survey;
    // Lengths (m) and radii of one cycle; the cycle is 100 m long, so 2,000 elements run about 50 km.
    struct Kind { double length; double rs; double re; };
    const Kind cycle[4] = {{40, 0, 0}, {20, 0, 600}, {20, 600, 600}, {20, 600, 0}};
    QList<QStringList> rows;
    double station = 0;
    Tinput e{QString(), 0, 0, 3000000, 500000, 30, QStringLiteral("右"), 0, 0};
    for (int i = 0; i < elements; ++i) {
        const Kind k = cycle[i % 4];
        const bool left = (i / 4) % 2 == 1;
        e.name = QStringLiteral("E%1").arg(i + 1);
        e.startStation = station;
        e.endStation = station + k.length;
        e.turn = left ? QStringLiteral("左") : QStringLiteral("右");
        e.startRadius = k.rs;
        e.endRadius = k.re;
        rows.append({e.name, FormatGeneral(e.startStation), FormatGeneral(e.endStation), FormatGeneral(e.startX),
                     FormatGeneral(e.startY), FormatGeneral(e.startAzimuth), e.turn, FormatGeneral(e.startRadius),
                     FormatGeneral(e.endRadius)});
        const StakePoint end = ElementPoint(e, e.endStation);
        e.startX = end.X;
        e.startY = end.Y;
        e.startAzimuth = end.azimuth;
        station = e.endStation;
    }
    auto t = std::make_unique<TextTable>(9, 0);
    FillTable(*t, ElementTableHeader(), rows);
    return t;
}
