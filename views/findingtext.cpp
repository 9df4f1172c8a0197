/*
 * Turns continuity findings into numbered list rows. ListFindings empties the list and takes each
 * row's text from FindingText, which puts the row number and column name before the sentence
 * chosen by What. The kind decides which fields of a finding are read and what its amount means:
 * metres, millimetres, an angle, a station or a count.
 */
#include "views/findingtext.h"

#include "core/line/elementtable.h"
#include "core/line/inverse.h"
#include "core/base/numberformat.h"
#include "core/base/stationrange.h"

#include <QListWidget>

#include <cmath>

namespace views {

namespace {

using survey::FindingKind;

// Fixed decimals keep trailing zeros, so 0.35 with 3 decimals reads 0.350, and 0.0004 reads 0.000.
QString Amount(double v, int decimals) { return QString::number(v, 'f', decimals); }

QString Radius(double signedRadius)
{
    // Zero stands for a straight and is tested first, as it would otherwise pass the sign test
    // below as a right turn.
    if (signedRadius == 0)
        return QStringLiteral("直线");
    const auto turn = signedRadius < 0 ? survey::TurnDirection::Left : survey::TurnDirection::Right;
    // The sign is spent on the turn word, so -500 gives the left-turn text followed by 500. Up to
    // ten significant digits are kept, without trailing zeros.
    return survey::TurnText(turn) + QString::number(std::fabs(signedRadius), 'g', 10);
}

QString What(const survey::ContinuityFinding &f)
{
    switch (f.kind) {
    case FindingKind::EmptyTable:
        return QStringLiteral("表中没有数据");
    case FindingKind::Unreadable:
        return QStringLiteral("'%1' 不是数字").arg(f.text);
    case FindingKind::OutOfOrder:
        return QStringLiteral("里程顺序颠倒 %1 m").arg(Amount(f.amount, 3));
    case FindingKind::ZeroLength:
        return QStringLiteral("长度为零");
    case FindingKind::ReversedRange:
        // The amount is negated for display: -2.5 reads 2.500 m.
        return QStringLiteral("终点里程小于起点 %1 m").arg(Amount(-f.amount, 3));
    case FindingKind::PositionGap:
        return QStringLiteral("接缝错位 %1 mm").arg(Amount(f.amount, 1));
    case FindingKind::AzimuthKink:
        return QStringLiteral("切线角折角 %1″").arg(Amount(f.amount, 1));
    case FindingKind::StationGap:
        return QStringLiteral("里程断开 %1 m").arg(Amount(f.amount, 3));
    case FindingKind::StationOverlap:
        return QStringLiteral("里程重叠 %1 m").arg(Amount(f.amount, 3));
    case FindingKind::RadiusJump:
        return QStringLiteral("半径突变 %1→%2").arg(Radius(f.previousRadius), Radius(f.nextRadius));
    case FindingKind::NotComputable:
        return QStringLiteral("无法计算: %1").arg(f.text);
    case FindingKind::GradeMismatch:
        return QStringLiteral("前坡与上一行后坡差 %1‰").arg(Amount(f.amount, 3));
    case FindingKind::ElevationMismatch:
        return QStringLiteral("高程与坡度不符 %1 mm").arg(Amount(f.amount, 1));
    case FindingKind::CurveTooLong:
        return QStringLiteral("竖曲线超过相邻变坡点 %1 m").arg(Amount(f.amount, 3));
    case FindingKind::CurveOverlap:
        return QStringLiteral("竖曲线与相邻曲线重叠 %1 m").arg(Amount(f.amount, 3));
    case FindingKind::StationOutOfRange:
        return QStringLiteral("里程 %1 超出 ±%2 m 的范围").arg(survey::FormatGeneral(f.amount),
                                                          survey::FormatGeneral(survey::MaxStation));
    case FindingKind::TooLong:
        return QStringLiteral("线元长 %1 m，超过 %2 m，无法计算").arg(survey::FormatGeneral(f.amount),
                                                                   survey::FormatGeneral(survey::MaxElementLength));
    case FindingKind::TurnsTooFar:
        return QStringLiteral("切线转角 %1°，超过一周，无法计算").arg(Amount(f.amount, 1));
    case FindingKind::CurvatureReverses:
        return QStringLiteral("曲率在线元内由一侧转到另一侧，无法导出 LandXML");
    case FindingKind::SpanTooWide:
        return QStringLiteral("起止里程相差 %1 m，超过 %2 m，无法反算里程").arg(survey::FormatGeneral(f.amount),
                                                                           survey::FormatGeneral(survey::MaxSearchSpan));
    case FindingKind::CurvatureChange:
        return QStringLiteral("无缓和曲线，曲率由 %1 变为 %2").arg(Radius(f.previousRadius), Radius(f.nextRadius));
    case FindingKind::EquationUnreadable:
        return f.text;
    case FindingKind::EquationNoChain:
        return QStringLiteral("断链前后里程相同（%1），不是断链").arg(survey::FormatGeneral(f.amount));
    case FindingKind::EquationOutOfOrder:
        return QStringLiteral("断链前里程在第%1行断链后里程之前 %2 m，断链须按里程顺序排列").arg(f.otherRow).arg(Amount(f.amount, 3));
    case FindingKind::EquationOffLine:
        return QStringLiteral("断链前里程 %1 按线路连续里程在 %2，不在线路 %3 至 %4 之内")
            .arg(survey::FormatGeneral(f.amount), Amount(f.station, 3), Amount(f.low, 3), Amount(f.high, 3));
    case FindingKind::RepeatedRange:
        // The amount is a count here, so 3.0 is cast to print as 3.
        return QStringLiteral("里程 %1 至 %2 在同一冠号下经过 %3 次，长链只应重复一次")
            .arg(Amount(f.low, 3), Amount(f.high, 3))
            .arg(static_cast<int>(f.amount));
    case FindingKind::AssignmentUnreadable:
    case FindingKind::OutlineUnreadable:
        // The finding's text is the whole message for these kinds, whereas Unreadable only quotes
        // it.
        return f.text;
    case FindingKind::AssignmentGap:
        return QStringLiteral("与第%1行之间 %2 m 没有分配断面").arg(f.otherRow).arg(Amount(f.amount, 3));
    case FindingKind::AssignmentOverlap:
        return QStringLiteral("与第%1行重叠 %2 m（重叠处按后一行）").arg(f.otherRow).arg(Amount(f.amount, 3));
    case FindingKind::FootOffRoad:
        // The sign of high picks the foot, low is its Xn, and the sign of amount picks above or
        // below. With high 1, low 0.5 and amount -12.34 the text names the right foot at Xn 0.500,
        // 12.3 mm below the road.
        return QStringLiteral("断面%1脚（Xn %2）%3路面 %4 mm")
            .arg(f.high > 0 ? QStringLiteral("右") : QStringLiteral("左"), Amount(f.low, 3),
                 f.amount > 0 ? QStringLiteral("高出") : QStringLiteral("低于"), Amount(std::fabs(f.amount), 1));
    }
    // Reached only by a kind without a case above; its row then ends after the colon.
    return {};
}

} // namespace

QString FindingText(const survey::ContinuityFinding &f, const QStringList &header)
{
    // value() gives an empty name for a column outside the header, where indexing would not be
    // allowed. The last two texts go into one arg call, so a "%2" typed in a table cell and quoted
    // by What is not taken for a placeholder.
    return QStringLiteral("第%1行 %2: %3").arg(f.row).arg(header.value(f.column).trimmed(), What(f));
}

void ListFindings(QListWidget &list, const survey::ContinuityFindings &findings, const QStringList &header)
{
    // The empty table name leaves the prefix off each row.
    ListFindings(list, {{QString(), header, findings}});
}

void ListFindings(QListWidget &list, const QList<NamedFindings> &tables)
{
    list.clear();
    // Counts across the tables: after two findings in the first, the next table starts at 3. Still
    // zero at the end, it means that no table had a finding, or that no table was given.
    int n = 0;
    for (const NamedFindings &t : tables)
        for (const survey::ContinuityFinding &f : t.findings)
            list.addItem(QStringLiteral("%1. %2%3")
                             .arg(++n)
                             .arg(t.table.isEmpty() ? QString() : t.table + QStringLiteral("："),
                                  FindingText(f, t.header)));
    if (n == 0)
        list.addItem(QStringLiteral("未发现问题"));
}

} // namespace views
