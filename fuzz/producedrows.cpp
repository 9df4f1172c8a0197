/*
 * Tests rows of cell texts by putting them to use, first as tables read by the alignment and
 * profile engine, then as a LandXML document. CheckProducedRows checks the raw cells, copies the
 * rows into text tables, evaluates the elements and the profile, reads any equations against the
 * line's extent, and finally exports the tables and imports the result. A CalcError from reading
 * or evaluating the rows counts as a broken promise, whereas a refusal by the export ends the
 * check quietly. Failures go to Broken, mostly with the row or station at fault.
 */
#include "fuzz/producedrows.h"

#include "fuzz/fuzzinput.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/designdata/landxml.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"

#include <cmath>
#include <initializer_list>

namespace fuzz {
namespace {

using survey::ElementColumn::EndRadius;
using survey::ElementColumn::EndStation;
using survey::ElementColumn::StartAzimuth;
using survey::ElementColumn::StartRadius;
using survey::ElementColumn::StartStation;
using survey::ElementColumn::StartX;
using survey::ElementColumn::StartY;

// The cell count is tested before any cell is indexed, because row[c] needs c to be below
// row.size(). Columns not named in numbers are not parsed, so what they hold is not judged here.
void CheckCells(const QList<QStringList> &rows, int columns, std::initializer_list<int> numbers, const char *table)
{
    for (const QStringList &row : rows) {
        if (row.size() != columns)
            Broken(table, QStringLiteral("row with %1 cells: %2").arg(row.size()).arg(row.join(QLatin1Char('|'))));
        for (int c : numbers) {
            double v = 0;
            if (!survey::TryParseNumber(row[c], v) || !std::isfinite(v))
                Broken(table, QStringLiteral("cell %1 is no finite number: %2").arg(c).arg(row.join(QLatin1Char('|'))));
        }
    }
}

std::unique_ptr<survey::TextTable> Table(const QStringList &header, const QList<QStringList> &rows, int columns)
{
    auto table = std::make_unique<survey::TextTable>(columns, 1);
    survey::FillTable(*table, header, rows);
    return table;
}

void PointOfRow(const survey::Alignment &line, int row, double station)
{
    // Seventeen significant digits identify a double exactly, so the station in the message can be
    // used again unchanged.
    const QString where = QStringLiteral("row %1 station %2").arg(row).arg(station, 0, 'g', 17);
    try {
        const auto p = line.pointAt(station);
        if (!p)
            Broken("no element holds a station of an element row:", where);
        if (!std::isfinite(p->X) || !std::isfinite(p->Y) || !std::isfinite(p->azimuth))
            Broken("a point that is not finite:", where);
        // The texts are thrown away. The calls matter because FormatGeneral can refuse a value
        // with a CalcError, for instance one near the end of the double range, and the catch below
        // then reports it.
        survey::FormatGeneral(survey::Round3(p->X));
        survey::FormatGeneral(survey::Round3(p->Y));
    } catch (const survey::CalcError &e) {
        Broken("the engine refuses a station of an element row:", where + QLatin1Char(' ') + e.message());
    }
}

void EvaluateElements(const survey::TextTable &elements, qsizetype rows)
{
    const survey::Alignment line(elements);
    // The loop below runs to line.count(), so a smaller count would leave the last rows untested
    // without a word.
    if (line.count() != rows)
        Broken("element rows the table does not count:", QStringLiteral("%1 of %2").arg(line.count()).arg(rows));
    for (int row = 1; row <= line.count(); ++row) {
        // Declared outside the try so that this handler covers just the reading of the row;
        // PointOfRow reports its own failures.
        survey::Tinput e;
        try {
            e = line.element(row);
        } catch (const survey::CalcError &ex) {
            Broken("the engine refuses an element row:", QStringLiteral("row %1: ").arg(row) + ex.message());
        }
        // For stations 100 and 300 the middle is 100 + 200 / 2 = 200. Halving the difference
        // avoids the overflow that adding two huge stations of the same sign could cause.
        for (double s : {e.startStation, e.startStation + (e.endStation - e.startStation) / 2, e.endStation})
            PointOfRow(line, row, s);
    }
}

void EvaluateProfile(const survey::TextTable &profile, qsizetype rows)
{
    // Without profile rows the count must be 0 and the loop does not run, so an absent profile
    // passes.
    if (survey::CountProfileRows(profile) != rows)
        Broken("profile rows the table does not count");
    for (int row = 1; row <= rows; ++row) {
        try {
            const survey::Tnewinput p = survey::ReadProfileRow(profile, row);
            const survey::ElevationResult h = survey::ElevationAtStation(profile, p.station);
            // Trouble can come back in the result as well as by exception, so the flags are tested
            // besides the catch. The first and last grade-change points must count as inside the
            // profile too.
            if (!h.ok || h.outsideProfile || !std::isfinite(h.value))
                Broken("no elevation at a grade-change point:", QStringLiteral("row %1 %2").arg(row).arg(h.error));
            survey::FormatGeneral(survey::Round3(h.value));
        } catch (const survey::CalcError &e) {
            Broken("the profile refuses a grade-change point:", QStringLiteral("row %1: ").arg(row) + e.message());
        }
    }
}

} // namespace

// The cells are checked first, so that a malformed row is reported as such before the engine meets
// it. When equationRows is not empty, elementRows must not be empty either, since the extent is
// taken from the first and last elements.
void CheckProducedRows(const QList<QStringList> &elementRows, const QList<QStringList> &profileRows,
                       const QList<QStringList> &equationRows)
{
    CheckCells(elementRows, survey::ElementColumn::Count,
               {StartStation, EndStation, StartX, StartY, StartAzimuth, StartRadius, EndRadius}, "element table:");
    CheckCells(profileRows, survey::ProfileColumn::Count,
               {survey::ProfileColumn::GradeIn, survey::ProfileColumn::GradeOut, survey::ProfileColumn::Radius,
                survey::ProfileColumn::Station, survey::ProfileColumn::Elevation},
               "profile table:");

    const auto elements = Table(survey::ElementTableHeader(), elementRows, survey::ElementColumn::Count);
    const auto profile = Table(survey::ProfileTableHeader(), profileRows, survey::ProfileColumn::Count);
    EvaluateElements(*elements, elementRows.size());
    EvaluateProfile(*profile, profileRows.size());
    const auto equations = Table(survey::EquationTableHeader(), equationRows, survey::EquationColumn::Count);
    if (!equationRows.isEmpty()) {
        const survey::Alignment line(*elements);
        try {
            // The extent runs from the first row's start to the last row's end: rows 0 to 100 and
            // 100 to 250 give 0 to 250.
            survey::ReadStationEquations(*equations, survey::LineExtent{line.element(1).startStation,
                                                                        line.element(line.count()).endStation});
        } catch (const survey::CalcError &e) {
            Broken("equation rows that do not read on their line:", e.message());
        }
    }

    // The export may refuse what it cannot write; what it writes, the import reads.
    survey::LandXmlExportOptions options{QStringLiteral("fuzz"), QStringLiteral("2026-01-01"),
                                         QStringLiteral("00:00:00")};
    // A plain pointer: the table stays owned by this function and outlives the export.
    options.equations = equations.get();
    QByteArray xml;
    try {
        xml = survey::ExportLandXml(*elements, profileRows.isEmpty() ? nullptr : profile.get(), options);
    } catch (const survey::CalcError &) {
        return;
    }
    try {
        // No name is passed, which asks for the document's one alignment. Equations are then
        // compared by number, not by content: 2 out and 1 back is a failure.
        const survey::LandXmlImport again = survey::ImportLandXml(xml);
        if (again.equationRows.size() != equationRows.size())
            Broken("equations lost or gained by the export:",
                   QStringLiteral("%1 went out, %2 came back").arg(equationRows.size()).arg(again.equationRows.size()));
    } catch (const survey::CalcError &e) {
        Broken("an exported document that does not import:", e.message());
    }
}

} // namespace fuzz
