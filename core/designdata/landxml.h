#pragma once
// LandXML 1.0 - 1.2 alignments and design profiles, in and out of the
// program's element and profile tables.
//
//   file -> ReadLandXml (one streaming pass; progress, may be stopped)
//        -> LandXmlDocument -> ListLandXmlAlignments (names to pick from)
//                           -> ImportLandXml (one alignment) -> element rows,
//                              profile rows, equation rows, warnings; nothing
//                              is written into any table here
//   element table + profile table (+ equation table) -> ExportLandXml
//                                                     -> LandXML 1.2 bytes
//
// Stations: every station a LandXML file writes (the alignment's staStart, an
// equation's staInternal, a profile's PVIs) is the internal station, staStart
// plus the distance along the line, with no equation applied; only staBack and
// staAhead are displayed stations. That is the stationing of the element and
// profile tables too, so element and profile stations go in and out as they
// are, and each <StaEquation> becomes a row of the equation table (back and
// ahead stations, displayed) instead of a cut in the element rows.
//
// Positions in a LandXML file are "northing easting [elevation]"; the tables'
// X is the northing and Y the easting. A line's azimuth comes from its Start
// and End, an arc's from its Center, a clothoid's from its chord and its own
// shape. A line's dir attribute (decimal degrees counter-clockwise from east,
// as design programs and the export write it) is taken only where it agrees
// with the points within what their written digits can tell: writers disagree
// on its zero and unit, but on a straight a few millimetres long it carries
// the direction the points cannot. Declared radii and lengths are taken when
// they agree with the geometry as far as the points' digits go; a value derived
// from points is written with the fewest decimals that move it by no more than
// their precision (and at most a micrometre), so arithmetic noise never reaches
// a cell. Lengths are metres, or whatever
// unit the file declares (it is reported, never converted).
//
// Example: the one alignment of a file into an element table, and what the
// import has to say about it (fileName names the file).
//   const LandXmlImport imp = ImportLandXml(OpenLandXmlFile(fileName));
//   TextTable elements(ElementColumn::Count, 1);
//   FillTable(elements, ElementTableHeader(), imp.elementRows); // profileRows likewise, when not empty
//   for (const LandXmlWarning &w : imp.warnings)
//       qWarning().noquote() << LandXmlWarningText(w);
#include "core/base/calcerror.h"
#include "core/line/elementjoints.h"
#include "core/stations/stationequations.h"

#include <QByteArray>
#include <QList>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace survey {

class TextTable;
struct LandXmlRawFile;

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
    int firstRow = 0;      // 1-based element rows it became (one row: an
    int lastRow = 0;       // equation no longer cuts an element)
    double startX = 0, startY = 0, endX = 0, endY = 0;
};

// What an import reports without refusing the file. The amounts are the
// kind's, as its comment names them (metres unless it says otherwise); the
// figures a text shows rounded are kept unrounded here.
enum class LandXmlWarningKind {
    LengthUnit,         // the file's lengths are not metres; names: its unit (empty: imperial, unnamed)
    ZeroLengthSkipped,  // a Line, Curve or Spiral of length 0 got no row
    DeclaredLength,     // declared: the length attribute; derived: the chord (Line) or the arc from centre and ends (Curve)
    CentreDistances,    // a Curve's centre: derived its distance to the start, other to the end
    DeclaredRadius,     // declared: a Curve's radius attribute; derived: centre to start
    SpiralChord,        // declared: the Spiral's length; derived: its ends' distance; other: the chord of a clothoid that long
    TangentOffPi,       // derived: the start tangent the geometry gives, degrees; other: the PI's direction minus it, arc seconds
    StationBack,        // declared: staBack; derived: the station reckoned from staInternal and the equations before
    EquationOffLine,    // declared: the equation's staInternal, not between the line's ends; ignored
    ShortChain,         // declared: staAhead; derived: staBack, behind it (stations skipped); into the equation table
    LongChain,          // declared: staAhead; derived: staBack, beyond it (stations met twice); into the equation table
    JointGap,           // joint: an element row that ends away from the next one's start
    OtherProfiles,      // names: the design profiles after the first, not imported
    ProfileTooShort,    // the design profile has fewer than two points; not imported
    FlatVerticalCurve,  // a vertical curve between equal grades: left out
    CircularAsParabola, // a CircCurve imported as the parabola of the same radius
    ProfileBeyondLine,  // declared: the profile's last station, beyond derived: the line's internal end, but not
                        // beyond other: its displayed end (the profile looks written in displayed stations)
    // The road tables (ImportLandXmlRoad, landxmlroad.h):
    CrossSectOpenSurfaces,  // names: the open surfaces (slopes, ditches to the ground) not imported; declared: how
                            // many; derived: in how many sections
    CrossSectUnevenLayer,   // names: a closed surface whose depth differs along it (a kerb), no layer taken;
                            // declared, derived: its depth at its inner and outer end; other: sections like it
    CrossSectSkipped,       // a <CrossSect> not imported; names: why (one of the CrossSectWhy words)
    SuperelevationLevel,    // declared: BeginRunoffSta, derived: StartofRunoutSta (0 when absent): the file's
                            // level stations, not carried (the table's two stages put them by its normal fall)
    SuperelevationAndSections, // the file has both: its designed sections already carry their superelevation
};

// Why a designed cross-section was not imported (LandXmlWarning::names[0]
// of CrossSectSkipped).
inline const QString CrossSectWhyNoCentre = QStringLiteral("centre");     // its top does not start at the centre line
inline const QString CrossSectWhyHeight = QStringLiteral("height");       // nor at the profile's height, relative or absolute
inline const QString CrossSectWhyGap = QStringLiteral("gap");             // its surfaces leave a gap or overlap
inline const QString CrossSectWhyVertical = QStringLiteral("vertical");   // a face steeper than the table holds

struct LandXmlWarning {
    LandXmlWarningKind kind = LandXmlWarningKind::LengthUnit;
    qint64 line = 0;      // of the element in the file (0: the file or profile as a whole)
    QString element;      // the element's tag: Line, Curve, Spiral, StaEquation, ParaCurve, CircCurve
    double declared = 0;  // the file's own figure
    double derived = 0;   // the figure its geometry gives
    double other = 0;     // a third figure, for the kinds that name one
    QStringList names;
    JointMismatch joint{};
};
using LandXmlWarnings = QList<LandXmlWarning>;

// The sentence a user reads: "第12行：<Line> 标注长度 100 与起终点距离 99.5 不符，按起终点导入".
QString LandXmlWarningText(const LandXmlWarning &warning);

struct LandXmlImport {
    QString alignmentName;
    qint64 alignmentLine = 0;        // of its <Alignment>, to find it again in the document
    QList<QStringList> elementRows;  // nine cells each, the element table's columns
    QList<QStringList> profileRows;  // six cells each; empty without a design profile
    QList<QStringList> equationRows; // four cells each, the equation table's columns; empty without equations
    LandXmlWarnings warnings;        // in the order the import met them
    std::vector<LandXmlElementSource> sources;
};

struct LandXmlReadHooks {
    // Told now and then how many bytes were read of how many (0: a device of
    // unknown size). It may throw to stop the reading; the throw comes out of
    // ReadLandXml as it is.
    std::function<void(qint64 done, qint64 total)> progress;
};

// A file read once: its alignments and named points as written, nothing else
// (a ground surface of hundreds of megabytes is passed over, not kept).
// Copies share the one reading.
class LandXmlDocument {
public:
    LandXmlDocument();
    explicit LandXmlDocument(std::shared_ptr<const LandXmlRawFile> file);
    bool isEmpty() const { return !m_file; }
    const LandXmlRawFile &raw() const;

private:
    std::shared_ptr<const LandXmlRawFile> m_file;
};

// Reads a LandXML document from the device as it streams in. Throws
// LandXmlError for a file that is not LandXML (naming the line), nested
// deeper than any design file, or damaged anywhere.
LandXmlDocument ReadLandXml(QIODevice &device, const LandXmlReadHooks &hooks = {});
LandXmlDocument ReadLandXml(const QByteArray &bytes);
// Opens and reads the file (throws CalcError with the system's text when it
// cannot be opened).
LandXmlDocument OpenLandXmlFile(const QString &fileName, const LandXmlReadHooks &hooks = {});

// The alignments of a file in file order.
QList<LandXmlAlignmentSummary> ListLandXmlAlignments(const LandXmlDocument &document);
QList<LandXmlAlignmentSummary> ListLandXmlAlignments(const QByteArray &bytes);

// One alignment as table rows. alignmentName may be empty when the file holds
// exactly one; a name two alignments share is refused as ambiguous. Throws
// LandXmlError (the tables stay as they are).
LandXmlImport ImportLandXml(const LandXmlDocument &document, const QString &alignmentName = QString());
LandXmlImport ImportLandXml(const QByteArray &bytes, const QString &alignmentName = QString());
// The alignment at `index` in ListLandXmlAlignments' order (the window picks
// by position, so two alignments of one name stay apart).
LandXmlImport ImportLandXmlAlignment(const LandXmlDocument &document, int index);

// The whole file as bytes, up to MaxLandXmlBytes (throws CalcError with the
// system's text, or saying the file is larger).
constexpr qint64 MaxLandXmlBytes = 64 * 1024 * 1024;
QByteArray ReadLandXmlFile(const QString &fileName);

struct LandXmlExportOptions {
    QString alignmentName = QStringLiteral("surveycalc");
    QString date;  // "YYYY-MM-DD"; empty: today
    QString time;  // "hh:mm:ss"; empty: now
    // The line's equation table; null or without rows: no equations.
    const TextTable *equations = nullptr;
};

// The counted rows of an element table (and, when profile is given and holds
// rows, of a profile table) as a LandXML 1.2 document. Each row of the
// equation table becomes a <StaEquation> (staInternal, staBack, staAhead; a
// prefix as the Property "prefix" of its Feature, a remark as desc). Without
// one, a gap or an overlap of stations between consecutive rows is written as
// a station equation, as tables made before equation tables have them. Throws
// the tables' conversion errors, CalcError for an empty element table, for a
// gap between element rows when an equation table is given (its rows must
// then be continuous), for an equation that cannot hold on the line, and for
// a profile whose vertical curves overlap (the file could only carry them as
// other heights).
QByteArray ExportLandXml(const TextTable &elements, const TextTable *profile, const LandXmlExportOptions &options,
                         QStringList *warnings = nullptr);

// Writes the bytes atomically.
void SaveLandXmlFile(const QByteArray &bytes, const QString &fileName);

} // namespace survey
