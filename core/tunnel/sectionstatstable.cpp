#include "core/tunnel/sectionstatstable.h"
#include "core/base/numberformat.h"
#include "core/tunnel/scanstatstable.h"

namespace survey {
namespace {

// The totals are summed before this rounding, so they can differ from the rows as shown: three
// areas of 0.0004 would each round to 0, while their sum of 0.0012 shows as 0.001.
QString Rounded(double v) { return FormatGeneral(Round3(v)); }

// The scan statistics' columns of a band, with the section's two in front
// of its counts and the section's own columns after them.
QStringList Row(const QStringList &bandRow, const QString &outline, const QString &supportClass)
{
    QStringList row = bandRow.mid(0, 2);
    row << outline << supportClass << bandRow.mid(2);
    return row;
}

} // namespace

QStringList SectionStatisticsHeader()
{
    return Row(ScanStatisticsHeader(), QStringLiteral("断面轮廓"), QStringLiteral("衬砌类型"))
        << QStringLiteral("侵限点数") << QStringLiteral("超挖面积(m²)") << QStringLiteral("欠挖面积(m²)")
        << QStringLiteral("至下一断面超挖方量(m³)") << QStringLiteral("至下一断面欠挖方量(m³)")
        << QStringLiteral("备注");
}

QList<QStringList> SectionStatisticsRows(const SectionStatistics &s, const TunnelSections &sections,
                                         const AreaLimits &limits, const StationEquations &equations)
{
    QList<QStringList> rows;
    for (const SectionBandRow &b : s.rows) {
        const SectionRange &range = sections.assignment.ranges()[static_cast<size_t>(b.range)];
        const bool measured = b.area.status == AreaStatus::Measured;
        rows.append(Row(ScanBandRow(b.stats, StationForm::Metres, equations), range.outline, range.supportClass)
                    << QString::number(b.intrusions) << (measured ? Rounded(b.area.over) : QString())
                    << (measured ? Rounded(b.area.under) : QString())
                    << (b.hasVolume ? Rounded(b.overVolume) : QString())
                    << (b.hasVolume ? Rounded(b.underVolume) : QString()) << AreaStatusText(b.area, limits));
    }
    QStringList total = Row(ScanBandRow(s.whole.total), QString(), QString());
    total[0] = QStringLiteral("全部");
    total[1] = QString();
    rows.append(total << QString::number(s.intrusions) << Rounded(s.overArea) << Rounded(s.underArea)
                      << Rounded(s.overVolume) << Rounded(s.underVolume) << QStringLiteral("平均断面法"));
    rows.append({QStringLiteral("超出断面"), QString(), QString(), QString(), QString::number(s.whole.outside)});
    rows.append({QStringLiteral("计算失败"), QString(), QString(), QString(), QString::number(s.whole.failed)});
    rows.append({QStringLiteral("其中超出线路"), QString(), QString(), QString(), QString::number(s.whole.offRoute)});
    rows.append({QStringLiteral("其中未分配断面"), QString(), QString(), QString(), QString::number(s.noSection)});
    return rows;
}

QStringList SectionTypeHeader()
{
    return QStringList{QStringLiteral("断面轮廓"), QStringLiteral("衬砌类型"), QStringLiteral("分配长度(m)"),
                       QStringLiteral("断面数"), QStringLiteral("无面积断面数")}
        << ScanStatisticsHeader().mid(2)
        << QStringList{QStringLiteral("侵限点数"), QStringLiteral("超挖面积(m²)"), QStringLiteral("欠挖面积(m²)"),
                       QStringLiteral("超挖方量(m³)"), QStringLiteral("欠挖方量(m³)")};
}

QList<QStringList> SectionTypeRows(const SectionStatistics &s)
{
    QList<QStringList> rows;
    for (const SectionTypeTotals &t : s.types)
        rows.append(QStringList{t.outline, t.supportClass, Rounded(t.assignedLength), QString::number(t.sections),
                                QString::number(t.sectionsWithoutArea)}
                    << ScanBandRow(t.stats).mid(2)
                    << QStringList{QString::number(t.intrusions), Rounded(t.overArea), Rounded(t.underArea),
                                   Rounded(t.overVolume), Rounded(t.underVolume)});
    return rows;
}

} // namespace survey
