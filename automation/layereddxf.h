#pragma once
// Drawings with named layers as DXF files, for the plan, profile and scan
// exports.
//
// Written as AutoCAD R12 DXF (AC1009), which every CAD program reads: a
// layer table with a colour for each layer, the text style "HZ" on the GB
// engineering fonts (gbenor.shx with the big font gbcbig.shx, so Chinese
// labels show in a Chinese CAD program), and lines, polylines, points and
// single-line texts, each on its layer. Texts and layer names are stored in
// code page 936 and the header says so ($DWGCODEPAGE ANSI_936). ReadDxf
// (dxffile.h) reads the entities back.
#include "automation/cad.h"

#include <QList>
#include <QString>

namespace automation {

struct DxfLayer {
    QString name;   // Chinese names need a CAD program that reads code page 936
    int colour = 7; // AutoCAD colour index: 1 red, 3 green, 5 blue, 7 white/black, 8 grey
};

struct LayeredDrawing {
    struct Line {
        QString layer;
        CadPoint start;
        CadPoint end;
    };
    struct Polyline {
        QString layer;
        QList<CadPoint> vertices;
        bool closed = false;
        int colour = 256; // 256: the layer's colour
    };
    struct Point {
        QString layer;
        CadPoint position;
    };
    struct Text {
        QString layer;
        QString text;
        CadPoint insertion; // left end of the base line
        double height = 2.5;
        double rotation = 0; // degrees counter-clockwise from +x
    };
    QList<DxfLayer> layers;
    QList<Line> lines;
    QList<Polyline> polylines;
    QList<Point> points;
    QList<Text> texts;
};

// The name of the text style every text uses.
inline const QString ChineseTextStyle = QStringLiteral("HZ");

// The file's bytes.
QByteArray LayeredDxfBytes(const LayeredDrawing &drawing);
// Writes the file in one step; throws AutomationError when it cannot be written.
void WriteLayeredDxf(const LayeredDrawing &drawing, const QString &path);

} // namespace automation
