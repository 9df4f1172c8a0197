// surveycalc-cli section: design heights across the road, at stations x
// offsets or at measured points, from the element and profile tables and the
// standard cross-section, superelevation and widening tables.
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/equationoption.h"
#include "cli/inputtables.h"
#include "cli/pointrows.h"
#include "cli/roadoptions.h"
#include "cli/runreport.h"
#include "cli/tableoutput.h"
#include "cli/terminal.h"

#include "core/base/calcerror.h"
#include "core/base/numberformat.h"
#include "core/line/alignment.h"
#include "core/road/edgestakes.h"
#include "core/road/roaddesign.h"
#include "core/road/roadlayer.h"
#include "core/road/roadpoint.h"

namespace cli {
namespace {

// "0.04/0.06": the layer tops below the surface, "/" between them.
QString LayerTopsText(const std::vector<double> &tops)
{
    QStringList texts;
    // Starts at 1 because entry 0 is not a layer below the surface: {12.5, 12.46, 12.32} gives
    // "12.46/12.32", and a list of one entry or none gives an empty text.
    for (size_t i = 1; i < tops.size(); ++i)
        texts << survey::FormatGeneral(survey::Round3(tops[i]));
    return texts.join(QLatin1Char('/'));
}

QString SideWord(survey::RoadSide side) { return survey::RoadSideText(side); }

} // namespace

// Writes one row for each pair of station and offset, with the offsets running fastest: 3 stations
// and 2 offsets give 6 rows under the header. All of it runs on the calling thread. A CalcError
// costs just the one row it came from, and the remaining offsets of that station are still tried.
void SectionStationRows(const survey::Alignment &route, const survey::TextTable &profile,
                        const survey::RoadDesign &road, const StationRun &stations, const QList<double> &offsets,
                        TableOutput &out, RunReport &report)
{
    QStringList header = {QStringLiteral("里程"),     QStringLiteral("偏距"),     QStringLiteral("X"),
                          QStringLiteral("Y"),        QStringLiteral("部位"),     QStringLiteral("设计高程"),
                          QStringLiteral("横坡(%)"),  QStringLiteral("结构层顶高程")};
    // Zero-based positions in the header above: 4 is the part name, 7 the layer tops, and 8 the
    // remark that exists only with station equations. They must be changed together with the
    // header and the order of the row texts below.
    QList<int> textColumns = {4, 7};
    if (stations.equations) {
        header << QStringLiteral("备注");
        textColumns << 8;
    }
    out.writeRow(header);
    out.setTextColumns(textColumns);
    for (long long k = 0; k < stations.count; ++k) {
        // Progress counts stations, not rows, to match the total RunSection gives the report. It
        // stands outside the try below, which is meant for rows that cannot be computed, while a
        // stop signal has to end the run.
        report.step(k);
        for (double offset : offsets) {
            // Built before the try so that the handler can use it; the offset is part of it
            // because the station alone would fit several rows.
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

// Computes the rows of measured points on several threads through WritePointRows, which writes
// them in point order on the calling thread and finishes the report. The compute lambda shares the
// route, profile, road, equations and layer by reference between threads, so it must only read
// them. A null equations pointer gives plain station numbers, and an empty layer leaves out the
// layer column.
void SectionPointRows(const survey::Alignment &route, const survey::TextTable &profile,
                      const survey::RoadDesign &road, PointSource &points, TableOutput &out, RunReport &report,
                      int jobs, const survey::StationEquations *equations, const std::optional<survey::RoadLayer> &layer)
{
    QStringList header = {QStringLiteral("name"), QStringLiteral("X"),    QStringLiteral("Y"),
                          QStringLiteral("H"),    QStringLiteral("里程"), QStringLiteral("偏距"),
                          QStringLiteral("侧别"), QStringLiteral("部位")};
    if (layer)
        header << QStringLiteral("层位");
    header << QStringLiteral("设计高程") << QStringLiteral("横坡(%)") << QStringLiteral("填挖高度") << QStringLiteral("填挖");
    out.writeRow(header);
    // The layer column goes in at index 8 and pushes the cut or fill word from 11 to 12; the
    // columns before it keep their places.
    out.setTextColumns(layer ? QList<int>{0, 6, 7, 8, 12} : QList<int>{0, 6, 7, 11});
    route.stretches(); // parse the table once, before the threads read it
    auto compute = [&](const PointRecord &p) {
        RowOutcome row;
        try {
            const double x = survey::ParseNumber(p.coords[0]);
            const double y = survey::ParseNumber(p.coords[1]);
            // Index 2 exists because RunSection opens the point file with three coordinates; a
            // caller with another point source must supply three as well.
            const double h = survey::ParseNumber(p.coords[2]);
            const survey::MeasuredRoadPoint m = survey::MeasureRoadPoint(route, profile, road, x, y, h);
            const QString station = equations ? FoundStationText(*equations, m.inverse.station)
                                              : survey::FormatGeneral(survey::Round3(m.inverse.station));
            // The design height and the fill written below both come from this one result, so the
            // two columns refer to the same level whether or not a layer is given.
            const survey::LayerCutFill judged = survey::CutFillAgainst(m, layer);
            // Name and coordinates are repeated as they were read, not reformatted: "500.100"
            // stays "500.100", so a row can be matched with its input line.
            row.cells = {p.name,
                         p.coords[0],
                         p.coords[1],
                         p.coords[2],
                         station,
                         survey::FormatGeneral(survey::Round3(m.point.offset)),
                         SideWord(m.point.side),
                         m.point.partName};
            if (layer)
                row.cells << survey::RoadLayerText(*layer);
            row.cells << survey::FormatGeneral(survey::Round3(judged.design))
                      << survey::FormatGeneral(survey::RoundDigits(m.point.crossFall, 3))
                      << survey::FormatGeneral(survey::Round3(judged.fill)) << survey::CutFillText(judged.fill);
        } catch (const survey::CalcError &e) {
            // Caught within the point's own computation, so a bad point becomes a left-out row
            // that WritePointRows names with this reason, and the other points go on.
            return RowOutcome::LeftOut(e.message());
        }
        return row;
    };
    WritePointRows(points, jobs, compute, out, report);
}

void SectionEdgeRows(const survey::Alignment &route, const survey::TextTable &profile,
                     const survey::RoadDesign &road, const StationRun &stations, TableOutput &out, RunReport &report)
{
    // Worked out once from the road and handed to both the header and each row, so that the
    // columns of the two agree.
    const survey::EdgeStakeLayout layout = survey::EdgeStakeLayoutOf(road);
    QStringList header = QStringList{QStringLiteral("里程")} + survey::EdgeStakeHeader(layout);
    if (stations.equations) {
        header << QStringLiteral("备注");
        // The number of edge columns depends on the layout, so the remark's index is taken from
        // the finished header: 10 names put it at 9.
        out.setTextColumns({0, static_cast<int>(header.size()) - 1});
    }
    out.writeRow(header);
    WriteStationRows(stations, out, report, [&](long long k) {
        const survey::EdgeStakeRow r = survey::EdgeStakesAt(route, profile, road, layout, stations.at(k));
        return RowOutcome{false, QString(), QStringList{StationTextAt(stations, k)} + survey::EdgeStakeTexts(r)};
    });
}

// Reads the options, tables and points before the output is opened, so that input found bad up to
// then stops the run with no table begun. After that it takes one of three ways: measured points,
// edge stakes by station, or stations by offsets.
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
    // Elements are numbered from 1, so element(count()) is the last one. The two stations bound
    // the line for the equations and are the default range of --edges.
    const double first = route.element(1).startStation;
    const double last = route.element(route.count()).endStation;
    const auto equations = LoadEquationsOption(line, survey::LineExtent{first, last});

    // The loader takes a reference, so an empty set stands in when the run has no station
    // equations.
    const survey::StationEquations none;
    const survey::RoadDesign road = LoadRoadDesignOptions(line, equations ? *equations : none);

    std::optional<survey::RoadLayer> layer;
    if (line.has(QStringLiteral("layer"))) {
        try {
            layer = survey::ReadRoadLayer(line.value(QStringLiteral("layer")));
        } catch (const survey::CalcError &e) {
            // A layer that does not read is a wrong option value, hence UsageError and not the
            // FatalError used for table contents.
            throw UsageError(QStringLiteral("--layer: ") + e.message());
        }
    }

    if (byPoints) {
        // Three coordinates a point: X, Y and the measured height. A file that can be read twice
        // is checked to its end here, before the output is opened.
        PointFile points(line.value(QStringLiteral("points")), 3);
        if (points.count() == 0)
            PrintError(QStringLiteral("note: %1 holds no points").arg(points.name()));
        CheckSearchable(route, line.value(QStringLiteral("elements")), TableKind::Elements);
        // A count of -1 means a stream whose length is not known yet, so the size check is
        // skipped. The 1 is the header row: 500 points need 501 rows.
        if (points.count() >= 0)
            CheckRowsFit(outPath, points.count() + 1);
        const auto out = OpenTableOutput(outPath);
        RunReport report(QStringLiteral("points"), points.count(), StderrIsTerminal());
        SectionPointRows(route, *profile, road, points, *out, report, jobs, equations.get(), layer);
        out->finish();
        return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
    }

    // --edges with --interval alone runs the whole line; --from and --to narrow it.
    const bool edges = line.has(QStringLiteral("edges"));
    const StationRun stations = StationRunOptions(line, equations, [&](const QString &option) {
        // The line's own end stations are used directly; an end that was given, or any end without
        // --edges, goes through RangeEndOption.
        if (edges && !line.has(option))
            return option == QLatin1String("from") ? first : last;
        return RangeEndOption(line, option, equations.get());
    });

    // With --edges a station takes one row, otherwise one for each offset: 101 stations at 3
    // offsets need 303 rows and the header, 304 in all.
    CheckRowsFit(outPath, stations.count * (edges ? 1 : offsets.size()) + 1);
    const auto out = OpenTableOutput(outPath);
    RunReport report(QStringLiteral("stations"), stations.count, StderrIsTerminal());
    if (edges)
        SectionEdgeRows(route, *profile, road, stations, *out, report);
    else
        SectionStationRows(route, *profile, road, stations, offsets, *out, report);
    out->finish();
    // The table is completed even when rows were left out; the exit code is what tells a calling
    // script that it has gaps.
    return report.rowsLeftOut() > 0 ? ExitRowsLeftOut : ExitSuccess;
}

} // namespace cli
