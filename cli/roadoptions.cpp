/*
 * Turns the road options of the command line into the design objects the section and slope
 * computations work on. Each option first passes through LoadRoadTable, which yields a text table
 * either from the named file or from a built-in maker. A core reader then parses the table or
 * tables together with the station equations. A CalcError from either step leaves here as a
 * FatalError.
 */
#include "cli/roadoptions.h"
#include "cli/clierror.h"

#include "core/base/calcerror.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"

namespace cli {
namespace {

// A road table's file, or the table `fallback` makes when the option is left out.
std::unique_ptr<survey::TextTable> LoadRoadTable(const CommandLine &line, const QString &option, int columns,
                                                 std::unique_ptr<survey::TextTable> (*fallback)())
{
    // An option given with an empty value counts as left out: both take the fallback table.
    const QString fileName = line.value(option);
    if (fileName.isEmpty())
        return fallback();
    auto table = std::make_unique<survey::TextTable>(columns, 1);
    try {
        survey::LoadGridFile(*table, fileName);
    } catch (const survey::CalcError &e) {
        // One command can load several tables, so the option and file go in front of the reason to
        // tell which one failed.
        throw FatalError(QStringLiteral("--%1 %2: %3").arg(option, Quoted(fileName), e.message()));
    }
    return table;
}

} // namespace

survey::RoadDesign LoadRoadDesignOptions(const CommandLine &line, const survey::StationEquations &equations)
{
    const auto sectionTable = LoadRoadTable(line, QStringLiteral("cross-section"), survey::SectionColumn::Count,
                                            survey::MakeExampleSectionTemplateTable);
    const auto superTable = LoadRoadTable(line, QStringLiteral("superelevation"), survey::SuperelevationColumn::Count,
                                          survey::MakeSuperelevationTable);
    const auto wideningTable = LoadRoadTable(line, QStringLiteral("widening"), survey::WideningColumn::Count,
                                             survey::MakeWideningTable);
    try {
        // All three tables are parsed in one call, so a failure here cannot be tied to one option;
        // the reader's message is passed on as it stands.
        return survey::ReadRoadDesign(*sectionTable, *superTable, *wideningTable, equations);
    } catch (const survey::CalcError &e) {
        throw FatalError(e.message());
    }
}

survey::SlopeDesign LoadSlopeDesignOption(const CommandLine &line, const survey::StationEquations &equations)
{
    const auto table = LoadRoadTable(line, QStringLiteral("slopes"), survey::SlopeColumn::Count,
                                     survey::MakeExampleSlopeTable);
    try {
        return survey::ReadSlopeDesign(*table, equations);
    } catch (const survey::CalcError &e) {
        throw FatalError(e.message());
    }
}

} // namespace cli
