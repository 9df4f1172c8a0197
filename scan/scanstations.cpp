/*
 * Writes stations and statistics tables as text for the scan window, so that the core's rows and
 * the window's own labels give stations in one K-text form under the same equations.
 */
#include "scan/scanstations.h"

#include "core/tunnel/scanstatstable.h"
#include "core/tunnel/sectionstatstable.h"

QString StationLabel(const survey::StationEquations &equations, double station)
{
    return StationLabel(equations, equations.toDisplayed(station));
}

QString StationLabel(const survey::StationEquations &equations, const survey::DisplayedStation &station)
{
    return survey::ScanBandEndText(station, survey::StationForm::KText, equations);
}

QList<QStringList> ScanStatisticsTexts(const survey::ScanStatistics &statistics,
                                       const survey::StationEquations &equations)
{
    return survey::ScanStatisticsRows(statistics, survey::StationForm::KText, equations);
}

QList<QStringList> SectionStatisticsTexts(const survey::SectionStatistics &statistics,
                                          const survey::TunnelSections &sections, const survey::AreaLimits &limits,
                                          const survey::StationEquations &equations)
{
    QList<QStringList> rows = survey::SectionStatisticsRows(statistics, sections, limits);
    // The band rows come first, in the order of the rows.
    for (std::size_t k = 0; k < statistics.rows.size(); ++k) {
        // The core's text is kept except in the first two cells, the band's start and end, which
        // are rewritten here; the table must hold at least as many rows as the statistics.
        QStringList &row = rows[static_cast<qsizetype>(k)];
        row[0] = StationLabel(equations, statistics.rows[k].stats.from);
        row[1] = StationLabel(equations, statistics.rows[k].stats.to);
    }
    return rows;
}
