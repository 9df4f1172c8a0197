#include "scan/scanstations.h"

#include "core/tunnel/scanstatstable.h"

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
