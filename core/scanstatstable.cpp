/*
 * Turns scan statistics into rows of text: the bands, their total, then two rows of bare counts.
 * Bands and total both pass through ScanBandRow, whose cell order must match the header.
 */
#include "core/scanstatstable.h"
#include "core/numberformat.h"

namespace survey {
namespace {

QString Metres(double v) { return FormatGeneral(Round3(v)); }

// Takes a fraction and rounds after scaling: 0.1234 becomes 12.3.
QString PerCent(double share)
{
    constexpr int kPerCentDecimals = 1;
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

QStringList ScanBandRow(const BandStatistics &b)
{
    return {Metres(b.from),      Metres(b.to),         QString::number(b.count), QString::number(b.over),
            QString::number(b.under), Metres(b.maxOver), Metres(b.maxUnder),     Metres(b.mean),
            QString::number(b.failing), PerCent(b.failingShare())};
}

QList<QStringList> ScanStatisticsRows(const ScanStatistics &s)
{
    QList<QStringList> rows;
    for (const BandStatistics &b : s.bands)
        rows.append(ScanBandRow(b));
    QStringList total = ScanBandRow(s.total);
    // The total's two station cells are given up for the row's name and a blank.
    total[0] = QStringLiteral("全部");
    total[1] = QString();
    rows.append(total);
    // This row and the next have three cells, with the count under 点数, so readers must accept rows
    // shorter than the header.
    rows.append({QStringLiteral("超出断面"), QString(), QString::number(s.outside)});
    rows.append({QStringLiteral("计算失败"), QString(), QString::number(s.failed)});
    return rows;
}

} // namespace survey
