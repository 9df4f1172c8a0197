/*
 * Turns the equation file of a command line into a StationEquations object and reads station
 * arguments through it. The file is loaded into a text table first, and the equations are then
 * built from its cells. Each stage catches CalcError and throws it again with its source named:
 * FatalError for the file, UsageError for an argument.
 */
#include "cli/equationoption.h"
#include "cli/clierror.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"
#include "core/stations/equationtable.h"
#include "core/stations/foundstation.h"

namespace cli {

namespace {
QString Source(const CommandLine &line)
{
    return QStringLiteral("equation file ") + Quoted(line.value(QStringLiteral("equations")));
}
} // namespace

std::unique_ptr<survey::TextTable> LoadEquationTableOption(const CommandLine &line)
{
    if (!line.has(QStringLiteral("equations")))
        return nullptr;
    auto table = survey::MakeEquationTable();
    try {
        survey::LoadGridFile(*table, line.value(QStringLiteral("equations")));
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("cannot read %1: %2").arg(Source(line), e.message()));
    }
    return table;
}

std::shared_ptr<const survey::StationEquations> LoadEquationsOption(const CommandLine &line,
                                                                    std::optional<survey::LineExtent> extent)
{
    // Called outside the try below: a file that cannot be read already arrives as a FatalError
    // with its own wording, and the catch here covers bad contents.
    const auto table = LoadEquationTableOption(line);
    if (!table)
        return nullptr;
    try {
        // Shared because a StationRun keeps its own pointer to the equations.
        auto equations = std::make_shared<const survey::StationEquations>(survey::ReadStationEquations(*table, extent));
        return equations->empty() ? nullptr : equations;
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("%1: %2").arg(Source(line), e.message()));
    }
}

QList<survey::DisplayedStation> DisplayedStationOptions(const CommandLine &line, const QString &name,
                                                        const survey::StationEquations &equations)
{
    QList<survey::DisplayedStation> out;
    for (const QString &text : line.values(name)) {
        try {
            // Keeps the order given; the first text that fails ends the call, so no partial list
            // is returned.
            out.append(equations.read(text));
        } catch (const survey::CalcError &e) {
            throw UsageError(QStringLiteral("--%1: %2").arg(name, e.message()));
        }
    }
    return out;
}

survey::DisplayedStation DisplayedStationOption(const CommandLine &line, const QString &name,
                                                const survey::StationEquations &equations)
{
    try {
        return equations.read(line.value(name));
    } catch (const survey::CalcError &e) {
        throw UsageError(QStringLiteral("--%1: %2").arg(name, e.message()));
    }
}

QString FoundStationText(const survey::StationEquations &equations, double internal)
{
    // The survey:: prefix is needed, since an unqualified call would also find this function
    // itself.
    return survey::FoundStationText(equations, internal);
}

} // namespace cli
