// surveycalc-cli excavation: over/under-excavation of measured tunnel points.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/inputtables.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "core/alignment.h"
#include "core/calcerror.h"
#include "core/tunnel.h"

namespace cli {
namespace {

// Why a point's row is left out when the chain stopped before its end. A
// point off the ends of the route has no base point: say it plainly.
QString StopText(const survey::ExcavationResult &r)
{
    if (r.stopped == survey::ExcavationStop::OffTheRoute)
        return QStringLiteral("the point lies beyond the ends of the route (") + survey::OutsideLineText
            + QLatin1Char(')');
    return r.failure;
}

} // namespace

void ExcavationRows(const survey::Alignment &route, const survey::TextTable &profile, const survey::Alignment &section,
                    const std::vector<PointRecord> &points, const QString &source, TableOutput &out,
                    RunReport &report)
{
    out.writeRow({QStringLiteral("name"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z"),
                  QStringLiteral("超欠挖"), QStringLiteral("实测点位置"), QStringLiteral("实测点里程"),
                  QStringLiteral("Xn"), QStringLiteral("Yn")});
    out.setTextColumns({0, 4, 5}); // the point's name, the verdict, the side with its offset
    for (size_t i = 0; i < points.size(); ++i) {
        report.step(static_cast<long long>(i));
        const PointRecord &p = points[i];
        try {
            const survey::ExcavationResult r =
                survey::RunExcavation(route, profile, section, p.coords[0], p.coords[1], p.coords[2]);
            if (r.stopped != survey::ExcavationStop::None) {
                report.rowLeftOut(PointRowName(source, p), StopText(r));
                continue;
            }
            if (!r.elevation.ok) {
                report.rowLeftOut(PointRowName(source, p), QStringLiteral("elevation: ") + r.elevation.error);
                continue;
            }
            out.writeRow({p.name, p.coords[0], p.coords[1], p.coords[2], r.verdict, r.routeOffset, r.routeStation,
                          r.section.Xn, r.section.Yn});
        } catch (const survey::CalcError &e) {
            report.rowLeftOut(PointRowName(source, p), e.message());
        }
    }
    report.finish();
}

int RunExcavation(const CommandLine &line)
{
    const QString outPath = line.value(QStringLiteral("out"));
    CheckOutputAvailable(OutputKindFor(outPath));
    const auto elements = LoadInputTable(TableKind::Elements, line.value(QStringLiteral("elements")));
    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));
    const auto sectionTable = LoadInputTable(TableKind::Section, line.value(QStringLiteral("section")));
    const QString pointsFile = line.value(QStringLiteral("points"));
    const std::vector<PointRecord> points = ReadPointFile(pointsFile, 3);
    if (points.empty())
        PrintError(QStringLiteral("note: %1 holds no points").arg(PointSourceName(pointsFile)));
    const survey::Alignment route(*elements);
    const survey::Alignment section(*sectionTable);

    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("points"), static_cast<long long>(points.size()), StderrIsTerminal());
    ExcavationRows(route, *profile, section, points, PointSourceName(pointsFile), *out, report);
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
