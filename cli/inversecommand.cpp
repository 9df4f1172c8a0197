// surveycalc-cli inverse: station, side and offset of measured points.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/inputtables.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "core/alignment.h"
#include "core/calcerror.h"
#include "core/inverse.h"
#include "core/profile.h"

namespace cli {

void InverseRows(const survey::Alignment &route, const survey::TextTable &profile,
                 const std::vector<PointRecord> &points, const QString &source, TableOutput &out, RunReport &report)
{
    out.writeRow({QStringLiteral("name"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("里程"),
                  QStringLiteral("边距"), QStringLiteral("对应中桩X坐标"), QStringLiteral("对应中桩Y坐标"),
                  QStringLiteral("对应中桩高程")});
    out.setTextColumns({0, 4}); // the point's name, and the side with its offset
    survey::InverseHooks hooks;
    hooks.elevation = [&profile](double s) { return survey::ElevationAtStation(profile, s); };
    for (size_t i = 0; i < points.size(); ++i) {
        report.step(static_cast<long long>(i));
        const PointRecord &p = points[i];
        try {
            const survey::InverseResult r = survey::InverseStation(route, p.coords[0], p.coords[1], hooks);
            if (r.emptyTable)
                throw survey::CalcError(survey::EmptyElementTableText);
            if (!r.elevation.ok) {
                report.rowLeftOut(PointRowName(source, p), QStringLiteral("elevation: ") + r.elevation.error);
                continue;
            }
            out.writeRow({p.name, p.coords[0], p.coords[1], r.texts.station, r.texts.offset, r.texts.footX,
                          r.texts.footY, r.texts.elevation});
        } catch (const survey::CalcError &e) {
            report.rowLeftOut(PointRowName(source, p), e.message());
        }
    }
    report.finish();
}

int RunInverse(const CommandLine &line)
{
    const QString outPath = line.value(QStringLiteral("out"));
    CheckOutputAvailable(OutputKindFor(outPath));
    const auto elements = LoadInputTable(TableKind::Elements, line.value(QStringLiteral("elements")));
    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));
    const QString pointsFile = line.value(QStringLiteral("points"));
    const std::vector<PointRecord> points = ReadPointFile(pointsFile, 2);
    if (points.empty())
        PrintError(QStringLiteral("note: %1 holds no points").arg(PointSourceName(pointsFile)));
    const survey::Alignment route(*elements);

    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("points"), static_cast<long long>(points.size()), StderrIsTerminal());
    InverseRows(route, *profile, points, PointSourceName(pointsFile), *out, report);
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
