// surveycalc-cli section: design heights across the road, at stations x
// offsets or at measured points, from the element and profile tables and the
// standard cross-section, superelevation and widening tables.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/inputtables.h"
#include "cli/pointrows.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/files/gridfile.h"
#include "core/line/alignment.h"
#include "core/road/roaddesign.h"
#include "core/road/roadpoint.h"

namespace cli {
namespace {

// A road table's file, or the table `fallback` makes when the option is left out.
std::unique_ptr<survey::TextTable> LoadRoadTable(const CommandLine &line, const QString &option, int columns,
                                                 std::unique_ptr<survey::TextTable> (*fallback)())
{
    const QString fileName = line.value(option);
    if (fileName.isEmpty())
        return fallback();
    auto table = std::make_unique<survey::TextTable>(columns, 1);
    try {
        survey::LoadGridFile(*table, fileName);
    } catch (const survey::CalcError &e) {
        throw FatalError(QStringLiteral("--%1 %2: %3").arg(option, Quoted(fileName), e.message()));
    }
    return table;
}

// "0.04/0.06": the layer tops below the surface, "/" between them.
QString LayerTopsText(const std::vector<double> &tops)
{
    QStringList texts;
    for (size_t i = 1; i < tops.size(); ++i)
        texts << survey::FormatGeneral(survey::Round3(tops[i]));
    return texts.join(QLatin1Char('/'));
}

QString SideWord(survey::RoadSide side) { return survey::RoadSideText(side); }

} // namespace

survey::RoadDesign LoadRoadDesign(const CommandLine &line, const survey::StationEquations *equations)
{
    const auto sectionTable = LoadRoadTable(line, QStringLiteral("cross-section"), survey::SectionColumn::Count,
                                            survey::MakeExampleSectionTemplateTable);
    const auto superTable = LoadRoadTable(line, QStringLiteral("superelevation"), survey::SuperelevationColumn::Count,
                                          survey::MakeSuperelevationTable);
    const auto wideningTable = LoadRoadTable(line, QStringLiteral("widening"), survey::WideningColumn::Count,
                                             survey::MakeWideningTable);
    const survey::StationEquations none;
    try {
        return survey::ReadRoadDesign(*sectionTable, *superTable, *wideningTable, equations ? *equations : none);
    } catch (const survey::CalcError &e) {
        throw FatalError(e.message());
    }
}

void SectionStationRows(const survey::Alignment &route, const survey::TextTable &profile,
                        const survey::RoadDesign &road, const StationRun &stations, const QList<double> &offsets,
                        TableOutput &out, RunReport &report)
{
    QStringList header = {QStringLiteral("里程"),     QStringLiteral("偏距"),     QStringLiteral("X"),
                          QStringLiteral("Y"),        QStringLiteral("部位"),     QStringLiteral("设计高程"),
                          QStringLiteral("横坡(%)"),  QStringLiteral("结构层顶高程")};
    QList<int> textColumns = {4, 7};
    if (stations.equations) {
        header << QStringLiteral("备注");
        textColumns << 8;
    }
    out.writeRow(header);
    out.setTextColumns(textColumns);
    for (long long k = 0; k < stations.count; ++k) {
        report.step(k);
        for (double offset : offsets) {
            const QString rowName = StationRowName(stations, k) + QStringLiteral(" offset ") + survey::FormatGeneral(offset);
            try {
                const survey::RoadStationPoint r = survey::RoadPointAt(route, profile, road, stations.at(k), offset);
                QStringList texts = {StationTextAt(stations, k),
                                     survey::FormatGeneral(offset),
                                     survey::FormatGeneral(survey::Round3(r.x)),
                                     survey::FormatGeneral(survey::Round3(r.y)),
                                     r.point.partName,
                                     survey::FormatGeneral(survey::Round3(r.point.designHeight)),
                                     survey::FormatGeneral(survey::RoundDigits(r.point.crossFall, 3)),
                                     LayerTopsText(r.point.layerTops)};
                if (stations.equations)
                    texts << StationRemarkAt(stations, k);
                out.writeRow(texts);
            } catch (const survey::CalcError &e) {
                report.rowLeftOut(rowName, e.message());
            }
        }
    }
    report.finish();
}

void SectionPointRows(const survey::Alignment &route, const survey::TextTable &profile,
                      const survey::RoadDesign &road, PointSource &points, TableOutput &out, RunReport &report,
                      int jobs, const survey::StationEquations *equations)
{
    out.writeRow({QStringLiteral("name"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("H"),
                  QStringLiteral("里程"), QStringLiteral("偏距"), QStringLiteral("侧别"), QStringLiteral("部位"),
                  QStringLiteral("设计高程"), QStringLiteral("横坡(%)"), QStringLiteral("填挖高度"),
                  QStringLiteral("填挖")});
    out.setTextColumns({0, 6, 7, 11});
    route.stretches(); // parse the table once, before the threads read it
    auto compute = [&](const PointRecord &p) {
        RowOutcome row;
        try {
            const double x = survey::ParseNumber(p.coords[0]);
            const double y = survey::ParseNumber(p.coords[1]);
            const double h = survey::ParseNumber(p.coords[2]);
            const survey::MeasuredRoadPoint m = survey::MeasureRoadPoint(route, profile, road, x, y, h);
            const QString station = equations ? FoundStationText(*equations, m.inverse.station)
                                              : survey::FormatGeneral(survey::Round3(m.inverse.station));
            row.cells = {p.name,
                         p.coords[0],
                         p.coords[1],
                         p.coords[2],
                         station,
                         survey::FormatGeneral(survey::Round3(m.point.offset)),
                         SideWord(m.point.side),
                         m.point.partName,
                         survey::FormatGeneral(survey::Round3(m.point.designHeight)),
                         survey::FormatGeneral(survey::RoundDigits(m.point.crossFall, 3)),
                         survey::FormatGeneral(survey::Round3(m.fill)),
                         survey::CutFillText(m.fill)};
        } catch (const survey::CalcError &e) {
            return RowOutcome::LeftOut(e.message());
        }
        return row;
    };
    WritePointRows(points, jobs, compute, out, report);
}

int RunSection(const CommandLine &line)
{
    const QString outPath = line.value(QStringLiteral("out"));
    CheckOutputAvailable(OutputKindFor(outPath));
    const bool byPoints = line.has(QStringLiteral("points"));
    const QList<double> offsets = NumberOptions(line, QStringLiteral("offset"));
    const int jobs = JobsOption(line);

    const auto elements = LoadInputTable(TableKind::Elements, line.value(QStringLiteral("elements")));
    const auto profile = LoadInputTable(TableKind::Profile, line.value(QStringLiteral("profile")));
    const survey::Alignment route(*elements);
    const double first = route.element(1).startStation;
    const double last = route.element(route.count()).endStation;
    const auto equations = LoadEquationsOption(line, survey::LineExtent{first, last});

    const survey::RoadDesign road = LoadRoadDesign(line, equations.get());

    if (byPoints) {
        PointFile points(line.value(QStringLiteral("points")), 3);
        if (points.count() == 0)
            PrintError(QStringLiteral("note: %1 holds no points").arg(points.name()));
        CheckSearchable(route, line.value(QStringLiteral("elements")), TableKind::Elements);
        if (points.count() >= 0)
            CheckRowsFit(outPath, points.count() + 1);
        const auto out = OpenTableOutput(outPath);
        RunReport report(QStringLiteral("points"), points.count(), StderrIsTerminal());
        SectionPointRows(route, *profile, road, points, *out, report, jobs, equations.get());
        out->finish();
        return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
    }

    StationRun stations;
    if (equations) {
        if (line.has(QStringLiteral("interval"))) {
            const double from = equations->toInternal(DisplayedStationOption(line, QStringLiteral("from"), *equations));
            const double to = equations->toInternal(DisplayedStationOption(line, QStringLiteral("to"), *equations));
            stations = StationRun::Batch(equations, from, to, NumberOption(line, QStringLiteral("interval"), 0));
        } else {
            stations = StationRun::Displayed(equations, DisplayedStationOptions(line, QStringLiteral("station"), *equations));
        }
    } else if (line.has(QStringLiteral("interval"))) {
        stations = IntervalRun(NumberOption(line, QStringLiteral("from"), 0), NumberOption(line, QStringLiteral("to"), 0),
                               NumberOption(line, QStringLiteral("interval"), 0));
    } else {
        stations = StationRun::List(NumberOptions(line, QStringLiteral("station")));
    }
    stations.kNotation = line.value(QStringLiteral("stations")) == QLatin1String("k");

    CheckRowsFit(outPath, stations.count * offsets.size() + 1);
    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("stations"), stations.count, StderrIsTerminal());
    SectionStationRows(route, *profile, road, stations, offsets, *out, report);
    out->finish();
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
