#pragma once
// LandXML 1.0 - 1.2 alignments and design profiles, in and out of the
// program's element and profile tables.
//
//   file bytes -> ListLandXmlAlignments (names to pick from)
//              -> ImportLandXml (one alignment) -> element rows, profile rows,
//                 warnings; nothing is written into any table here
//   element table + profile table -> ExportLandXml -> LandXML 1.2 bytes
//
// Positions in a LandXML file are "northing easting [elevation]"; the tables'
// X is the northing and Y the easting. Directions are never read from the
// file's dir attributes (writers disagree on their zero and their unit):
// a line's azimuth comes from its Start and End, an arc's from its Center, a
// clothoid's from its chord and its own shape. Lengths are metres, or whatever
// unit the file declares (it is reported, never converted).
#include "core/calcerror.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace survey {

class TextTable;

// A file that cannot be imported; the message names what and where
// ("第12行：<Spiral> 缺少 <Start>").
class LandXmlError : public CalcError {
public:
    using CalcError::CalcError;
};

struct LandXmlAlignmentSummary {
    QString name;
    int line = 0;          // of the <Alignment> element
    int elements = 0;      // Line, Curve and Spiral children of its CoordGeom
    bool hasProfile = false;
};

// Where one element of the file went in the element rows, with the file's own
// end points, so an import can be staked against them.
struct LandXmlElementSource {
    int line = 0;          // of the element in the file
    int firstRow = 0;      // 1-based element rows it became (several when a
    int lastRow = 0;       // station equation splits it)
    double startX = 0, startY = 0, endX = 0, endY = 0;
};

struct LandXmlImport {
    QString alignmentName;
    QList<QStringList> elementRows;  // nine cells each, the element table's columns
    QList<QStringList> profileRows;  // six cells each; empty without a design profile
    QStringList warnings;
    std::vector<LandXmlElementSource> sources;
};

// The alignments of a file in file order. Throws LandXmlError for a file that
// is not LandXML at all.
QList<LandXmlAlignmentSummary> ListLandXmlAlignments(const QByteArray &bytes);

// One alignment as table rows. alignmentName may be empty when the file holds
// exactly one. Throws LandXmlError (the tables stay as they are).
LandXmlImport ImportLandXml(const QByteArray &bytes, const QString &alignmentName = QString());

// Reads the file (throws CalcError with the system's text when it cannot).
QByteArray ReadLandXmlFile(const QString &fileName);

struct LandXmlExportOptions {
    QString alignmentName = QStringLiteral("surveycalc");
    QString date;  // "YYYY-MM-DD"; empty: today
    QString time;  // "hh:mm:ss"; empty: now
};

// The counted rows of an element table (and, when profile is given and holds
// rows, of a profile table) as a LandXML 1.2 document. A gap or an overlap of
// stations between consecutive rows is written as a station equation. Throws
// the tables' conversion errors and CalcError for an empty element table.
QByteArray ExportLandXml(const TextTable &elements, const TextTable *profile, const LandXmlExportOptions &options,
                         QStringList *warnings = nullptr);

// Writes the bytes atomically.
void SaveLandXmlFile(const QByteArray &bytes, const QString &fileName);

} // namespace survey
