/*
 * Supplies the element, section and profile tables of a run, either built in or read from a file.
 * A file's table is returned only after its counted rows have passed the cell checks, so the
 * calculations start from numbers that parse. What differs between the kinds sits in one KindInfo
 * record, which drives both the checks and the wording of messages. The search-span check is
 * separate because it needs the line built from a table.
 */
#include "cli/inputtables.h"
#include "cli/clierror.h"

#include "core/base/calcerror.h"
#include "core/line/elementtable.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/line/inverse.h"
#include "core/base/numberformat.h"
#include "core/profile/profile.h"

namespace cli {
namespace {

using survey::ElementColumn::EndRadius;
using survey::ElementColumn::EndStation;
using survey::ElementColumn::StartAzimuth;
using survey::ElementColumn::StartRadius;
using survey::ElementColumn::StartStation;
using survey::ElementColumn::StartX;
using survey::ElementColumn::StartY;

// What the loader and the checks need to know about one kind of table. Column indexes count from
// 0; messages add 1 to give the field number.
struct KindInfo {
    QString fileWord;       // "element file"
    QString rowWord;        // what a counted row is
    int columns;
    int countColumn;        // the cell whose blank ends the table
    // Cells that must hold a number in every counted row.
    QList<int> numberColumns;
    QStringList header;
};

KindInfo Info(TableKind kind)
{
    switch (kind) {
    // Sections share the element layout, so the two kinds differ only in the file word.
    case TableKind::Elements:
    case TableKind::Section:
        return {kind == TableKind::Elements ? QStringLiteral("element file") : QStringLiteral("section file"),
                QStringLiteral("element"),
                survey::ElementColumn::Count,
                StartStation,
                {StartStation, EndStation, StartX, StartY, StartAzimuth, StartRadius, EndRadius},
                survey::ElementTableHeader()};
    case TableKind::Profile:
        break;
    }
    return {QStringLiteral("profile file"),
            QStringLiteral("grade-change point"),
            survey::ProfileColumn::Count,
            survey::ProfileColumn::Station,
            {survey::ProfileColumn::GradeIn, survey::ProfileColumn::GradeOut, survey::ProfileColumn::Radius,
             survey::ProfileColumn::Station, survey::ProfileColumn::Elevation},
            survey::ProfileTableHeader()};
}

// Sections are counted as elements, matching the shared layout in Info.
int CountRows(TableKind kind, const survey::TextTable &table)
{
    return kind == TableKind::Profile ? survey::CountProfileRows(table) : survey::CountElements(table);
}

std::unique_ptr<survey::TextTable> ExampleTable(TableKind kind)
{
    switch (kind) {
    case TableKind::Elements:
        return survey::MakeExampleElementTable();
    case TableKind::Profile:
        return survey::MakeExampleProfileTable();
    case TableKind::Section:
        return survey::MakeExampleSectionTable();
    }
    // Reached only by a value that is none of the three enumerators.
    return nullptr;
}

} // namespace

void CheckInputTable(TableKind kind, const survey::TextTable &table, const QString &source)
{
    const KindInfo info = Info(kind);
    const int n = CountRows(kind, table);
    if (n == 0)
        throw FatalError(QStringLiteral("%1 holds no %2 rows: line 2, field %3 (%4), is empty or missing")
                             .arg(source, info.rowWord)
                             .arg(info.countColumn + 1)
                             .arg(info.header.value(info.countColumn).trimmed()));
    // The file's line i + 1 is table row i.
    for (int row = 1; row <= n; ++row) {
        for (int column : info.numberColumns) {
            const QString text = table.cell(row, column);
            double v = 0;
            // Only whether the text parses matters here; v is not used. A failure is then sorted
            // into an empty cell or a malformed one.
            if (survey::TryParseNumber(text, v))
                continue;
            const QString where = QStringLiteral("%1, line %2, field %3 (%4)")
                                      .arg(source)
                                      .arg(row + 1)
                                      .arg(column + 1)
                                      .arg(info.header.value(column).trimmed());
            if (survey::IsBlankCell(text))
                throw FatalError(where + QStringLiteral(" is empty"));
            throw FatalError(where + QStringLiteral(": %1 is not a valid floating point value").arg(Quoted(text)));
        }
        // Elements the engine refuses (a tangent turning more than a full circle).
        if (kind != TableKind::Profile) {
            // Called for its exception, the element itself being discarded. It follows the number
            // checks, so a bad number is reported with its field, while a refusal here names just
            // the line.
            try {
                survey::ReadElement(table, row);
            } catch (const survey::CalcError &e) {
                throw FatalError(QStringLiteral("%1, line %2: %3").arg(source).arg(row + 1).arg(e.message()));
            }
        }
    }
}

// Takes the line rather than the table, so a caller loads the table, builds the line from it and
// then calls this, with the same file name and kind for the message.
void CheckSearchable(const survey::CentreLine &line, const QString &fileName, TableKind kind)
{
    try {
        survey::CheckSearchSpan(line);
    } catch (const survey::CalcError &e) {
        // An empty name means the example table, as in LoadInputTable.
        const QString source = fileName.isEmpty() ? QStringLiteral("example table")
                                                  : Info(kind).fileWord + QLatin1Char(' ') + Quoted(fileName);
        throw FatalError(QStringLiteral("%1: %2").arg(source, e.message()));
    }
}

std::unique_ptr<survey::TextTable> LoadInputTable(TableKind kind, const QString &fileName)
{
    // Example tables are returned directly, without going through CheckInputTable.
    if (fileName.isEmpty())
        return ExampleTable(kind);
    const KindInfo info = Info(kind);
    const QString source = info.fileWord + QLatin1Char(' ') + Quoted(fileName);
    // Starts with the kind's column count and no rows; the rows come from the file.
    auto table = std::make_unique<survey::TextTable>(info.columns, 0);
    try {
        survey::LoadGridFile(*table, fileName);
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("cannot read %1: %2").arg(source, e.message()));
    }
    CheckInputTable(kind, *table, source);
    return table;
}

} // namespace cli
