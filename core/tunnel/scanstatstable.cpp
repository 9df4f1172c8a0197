/*
 * Lays scan statistics out as rows of text: one row for each band, one for the whole scan, then
 * three counts of points that have no band. ScanStatisticsHeader and ScanBandRow must keep the
 * same ten columns in the same order, as nothing but position ties a value to its caption.
 */
#include "core/tunnel/scanstatstable.h"
#include "core/base/numberformat.h"
#include "core/stations/foundstation.h"

namespace survey {
namespace {

QString Metres(double v) { return FormatGeneral(Round3(v)); }

QString PerCent(double share)
{
    constexpr int kPerCentDecimals = 1;
    // The share is a fraction: 1 failing point of 3 gives 33.333 and is written as 33.3.
    return FormatGeneral(RoundDigits(share * 100.0, kPerCentDecimals));
}

} // namespace

QStringList ScanStatisticsHeader()
{
    return {QStringLiteral("起点里程"), QStringLiteral("终点里程"), QStringLiteral("点数"),
            QStringLiteral("超挖点数"), QStringLiteral("欠挖点数"), QStringLiteral("最大超挖(m)"),
            QStringLiteral("最大欠挖(m)"), QStringLiteral("平均(m)"), QStringLiteral("超限点数"),
            QStringLiteral("超限比例(%)")};
}

QString ScanBandEndText(const DisplayedStation &end, StationForm stations, const StationEquations &equations)
{
    return RoundedStationText(equations, end,
                              stations == StationForm::KText ? StationNotation::KText : StationNotation::Metres);
}

QStringList ScanBandRow(const BandStatistics &b, StationForm stations, const StationEquations &equations)
{
    // The displayed ends are used, not the internal ones, so a band cut at a break shows the
    // stations of its own segment.
    return {ScanBandEndText(b.displayedFrom, stations, equations),
            ScanBandEndText(b.displayedTo, stations, equations),
            QString::number(b.count),
            QString::number(b.over),   QString::number(b.under), Metres(b.maxOver),
            Metres(b.maxUnder),        Metres(b.mean),           QString::number(b.failing),
            PerCent(b.failingShare())};
}

QList<QStringList> ScanStatisticsRows(const ScanStatistics &s, StationForm stations, const StationEquations &equations)
{
    QList<QStringList> rows;
    for (const BandStatistics &b : s.bands)
        rows.append(ScanBandRow(b, stations, equations));
    QStringList total = ScanBandRow(s.total);
    // The label and the blank replace both station cells, so the station form used for this row
    // does not matter.
    total[0] = QStringLiteral("全部");
    total[1] = QString();
    rows.append(total);
    // The closing rows hold three cells, with the number under the point count column. The last is
    // a part of the failed row above it, so the two must not be added together.
    rows.append({QStringLiteral("超出断面"), QString(), QString::number(s.outside)});
    rows.append({QStringLiteral("计算失败"), QString(), QString::number(s.failed)});
    rows.append({QStringLiteral("其中超出线路"), QString(), QString::number(s.offRoute)});
    return rows;
}

} // namespace survey
