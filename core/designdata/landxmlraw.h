#pragma once
// What the LandXML reader keeps of a file: the alignments' elements, station
// equations and first design profile as the file wrote them (texts and
// attributes with their line numbers), and the named points. Nothing is
// converted here; landxmlimport.cpp turns one alignment into table rows.
// Only core/designdata/landxml*.cpp include this header.
#include "core/designdata/landxml.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

#include <vector>

namespace survey {

// Where in the file a message points: "第12行".
inline QString AtLine(qint64 line) { return QStringLiteral("第%1行").arg(line); }

struct LandXmlRawPoint {
    bool present = false;
    QString text; // "N E [Z]"
    QString ref;  // pntRef to a CgPoint
    qint64 line = 0;
};

struct LandXmlRawElement {
    QString kind; // Line, Curve, Spiral
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    LandXmlRawPoint start, end, center, pi;
};

struct LandXmlRawProfilePoint {
    QString kind; // PVI, ParaCurve, CircCurve
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    QString text;
};

struct LandXmlRawEquation {
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    QString prefix; // the Property "prefix" of a Feature inside it, as the export writes it
};

// A designed cross-section (<CrossSect>): its surfaces, each a run of coded
// points "offset elevation".
struct LandXmlRawCrossSectPoint {
    QString code;
    QString text;
    qint64 line = 0;
};

struct LandXmlRawCrossSectSurf {
    QString name;
    QString side;        // "left", "right" or empty
    bool closed = false; // closedArea="true": a solid with a top and a bottom
    qint64 line = 0;
    std::vector<LandXmlRawCrossSectPoint> points;
};

struct LandXmlRawCrossSect {
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    std::vector<LandXmlRawCrossSectSurf> surfaces;
    int otherChildren = 0; // children other than DesignCrossSectSurf (ground lines, features)
};

// A <Superelevation>: its attributes and the texts of its children by name
// (BeginRunoutSta, FullSuperelev, ...), LandXML 1.2 writing them either way.
struct LandXmlRawSuperelevation {
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    QHash<QString, QString> children;
    QHash<QString, qint64> childLines;
};

struct LandXmlRawAlignment {
    QString name;
    qint64 line = 0;
    QXmlStreamAttributes attrs;
    std::vector<LandXmlRawElement> elements;
    std::vector<LandXmlRawEquation> equations;
    std::vector<LandXmlRawProfilePoint> profile;
    std::vector<LandXmlRawCrossSect> crossSects;
    std::vector<LandXmlRawSuperelevation> superelevations;
    QStringList otherProfAligns;
    bool profAlignSeen = false;
    QString refusal; // the first element that cannot be imported
};

struct LandXmlRawFile {
    std::vector<LandXmlRawAlignment> alignments;
    QHash<QString, QString> cgPoints;
    QString linearUnit;
    QString directionUnit;
    bool imperial = false;
};

} // namespace survey
