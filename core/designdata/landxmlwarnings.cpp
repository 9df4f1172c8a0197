// The sentences of the LandXML import's warnings, made from their figures:
// lengths and stations at the millimetre, angles' differences at the tenth of
// a second, declared figures as the file wrote them.
#include "core/base/numberformat.h"
#include "core/designdata/landxml.h"
#include "core/designdata/landxmlraw.h"

namespace survey {
namespace {

// Three decimals of a metre, so computed lengths don't show floating-point tails.
QString Mm(double metres) { return FormatGeneral(Round3(metres)); }

} // namespace

// declared, derived, other and names change meaning with the kind, so whoever fills a warning and
// the case that prints it must agree on them. Where several strings go into one arg call, Qt
// replaces them in a single pass, so a percent sign in text from the file is not taken for a
// placeholder.
QString LandXmlWarningText(const LandXmlWarning &w)
{
    const QString at = AtLine(w.line);
    switch (w.kind) {
    // names holds the unit here; value(0) gives an empty string for an empty list, and the
    // sentence then falls back to the general word for imperial units.
    case LandXmlWarningKind::LengthUnit: {
        const QString unit = w.names.value(0);
        return QStringLiteral("文件的长度单位为 %1，数值按原样导入，未换算为米")
            .arg(unit.isEmpty() ? QStringLiteral("英制") : unit);
    }
    case LandXmlWarningKind::ZeroLengthSkipped:
        return QStringLiteral("%1：长度为0的 <%2> 已略去").arg(at, w.element);
    // A line's length is checked against the distance between its end points, other elements'
    // against centre and end points, hence two sentences.
    case LandXmlWarningKind::DeclaredLength:
        if (w.element == QLatin1String("Line"))
            return QStringLiteral("%1：<Line> 标注长度 %2 与起终点距离 %3 不符，按起终点导入")
                .arg(at, FormatGeneral(w.declared), Mm(w.derived));
        return QStringLiteral("%1：<%2> 标注长度 %3 与圆心、起终点算得的 %4 不符，按几何导入")
            .arg(at, w.element, FormatGeneral(w.declared), Mm(w.derived));
    // derived is the distance from the centre to the start, other the one to the end.
    case LandXmlWarningKind::CentreDistances:
        return QStringLiteral("%1：<%2> 圆心到起点 %3 m、到终点 %4 m，不等").arg(at, w.element, Mm(w.derived), Mm(w.other));
    case LandXmlWarningKind::DeclaredRadius:
        return QStringLiteral("%1：<%2> 标注半径 %3 与圆心到起点的距离 %4 不符，按几何导入")
            .arg(at, w.element, FormatGeneral(w.declared), Mm(w.derived));
    // derived is the measured distance between the end points, declared the spiral's length, and
    // other the chord that a spiral of that length would have.
    case LandXmlWarningKind::SpiralChord:
        return QStringLiteral("%1：<%2> 的起终点相距 %3 m，而长度 %4 m 的回旋线弦长为 %5 m")
            .arg(at, w.element, Mm(w.derived), FormatGeneral(w.declared), Mm(w.other));
    // derived is a direction in degrees, while other is a difference in arc seconds, rounded to
    // one decimal.
    case LandXmlWarningKind::TangentOffPi:
        return QStringLiteral("%1：<%2> 起点切线按几何算得 %3°，与指向 <PI> 的方向相差 %4″")
            .arg(at, w.element, FormatGeneral(w.derived), FormatGeneral(RoundDigits(w.other, 1)));
    case LandXmlWarningKind::StationBack:
        return QStringLiteral("%1：<StaEquation> 的 staBack %2 与前面的里程推算值 %3 不符，按 staInternal 处理")
            .arg(at, FormatGeneral(w.declared), Mm(w.derived));
    case LandXmlWarningKind::EquationOffLine:
        return QStringLiteral("%1：<StaEquation> 的位置 %2 不在线路起终点之间，已忽略").arg(at, FormatGeneral(w.declared));
    // The displayed station jumps forward: derived 1000 and declared 1050 give a 50 m gap, written
    // 1000=1050. The difference is taken before rounding.
    case LandXmlWarningKind::ShortChain:
        return QStringLiteral("%1：断链（短链）%2 m：%3=%4，已写入断链表")
            .arg(at, Mm(w.declared - w.derived), Mm(w.derived), Mm(w.declared));
    // The reverse case, with the subtraction turned round to stay positive: derived 1050 and
    // declared 1000 give 50 m, and the stations from 1000 to 1050 occur twice. The third and
    // fourth placeholders are each used twice for this.
    case LandXmlWarningKind::LongChain:
        return QStringLiteral("%1：断链（长链）%2 m：%3=%4，里程 %4 至 %3 经过两次，已写入断链表")
            .arg(at, Mm(w.derived - w.declared), Mm(w.derived), Mm(w.declared));
    // The whole sentence comes from the joint record, with no line prefix added here.
    case LandXmlWarningKind::JointGap:
        return JointMismatchText(w.joint);
    case LandXmlWarningKind::OtherProfiles:
        return QStringLiteral("纵断面有多条设计线，只导入第一条；未导入：%1").arg(w.names.join(QStringLiteral("、")));
    case LandXmlWarningKind::ProfileTooShort:
        return QStringLiteral("纵断面设计线少于两个点，未导入");
    case LandXmlWarningKind::FlatVerticalCurve:
        return QStringLiteral("%1：<%2> 两侧坡度相同，竖曲线已略去").arg(at, w.element);
    // Three ends are compared: declared is the profile's, derived the line's in continuous
    // stations, other the line's in stations after the equations.
    case LandXmlWarningKind::ProfileBeyondLine:
        return QStringLiteral("%1：纵断面终点里程 %2 超出线路连续里程的终点 %3，却在断链后里程的终点 %4 之内："
                              "LandXML 的纵断面应按连续里程书写，此文件似按断链后里程书写，高程会对不上里程，请核对")
            .arg(at, Mm(w.declared), Mm(w.derived), Mm(w.other));
    case LandXmlWarningKind::CircularAsParabola:
        return QStringLiteral("%1：圆形竖曲线 <%2> 按同半径的抛物线导入").arg(at, w.element);
    // The figures are counts here: derived of cross-sections, declared of open surfaces; names
    // lists the surfaces.
    case LandXmlWarningKind::CrossSectOpenSurfaces:
        return QStringLiteral("%1起：%2 个横断面中的 %3 条开放断面线（%4：边坡、边沟等接地面线，随地面而变）未导入标准横断面表")
            .arg(at, FormatGeneral(w.derived), FormatGeneral(w.declared), w.names.join(QStringLiteral("、")));
    // One warning stands for several places: the line, name and two thicknesses describe one of
    // them, and other is the number of places. Thicknesses keep four decimals, so small
    // differences still show.
    case LandXmlWarningKind::CrossSectUnevenLayer:
        return QStringLiteral("%1起：断面块 %2 内侧厚 %3、外侧厚 %4，厚度不一（共 %5 处），未作为结构层导入")
            .arg(at, w.names.value(0), FormatGeneral(RoundDigits(w.declared, 4)), FormatGeneral(RoundDigits(w.derived, 4)),
                 FormatGeneral(w.other));
    // names holds a reason code here, not a name from the file. Only the height reason uses the
    // two figures, and a code that matches none of the three tested gets the sentence about
    // vertical or too steep faces.
    case LandXmlWarningKind::CrossSectSkipped: {
        const QString why = w.names.value(0);
        QString text;
        if (why == CrossSectWhyNoCentre)
            text = QStringLiteral("断面顶面不从中线开始");
        else if (why == CrossSectWhyHeight)
            text = QStringLiteral("中线处高程 %1 既不是相对纵断面的0，也不是纵断面高程 %2")
                       .arg(FormatGeneral(w.declared), FormatGeneral(w.derived));
        else if (why == CrossSectWhyGap)
            text = QStringLiteral("各断面块之间有空隙或重叠");
        else
            text = QStringLiteral("有竖直或陡于标准横断面表所能表示的面");
        return QStringLiteral("%1：<CrossSect> %2，该横断面未导入").arg(at, text);
    }
    case LandXmlWarningKind::SuperelevationAndSections:
        return QStringLiteral("文件既有设计横断面又有超高：设计横断面已含超高，两表同用会重复超高，请只用其一");
    // Both figures are stations from the file, declared for the run-in and derived for the
    // run-out, as ImportLandXmlSuperelevation fills them.
    case LandXmlWarningKind::SuperelevationLevel:
        return QStringLiteral("%1：<Superelevation> 的路拱水平点里程（BeginRunoffSta %2，StartofRunoutSta %3）未导入："
                              "两段渐变按标准横断面的路拱横坡定出水平点，请核对")
            .arg(at, FormatGeneral(w.declared), FormatGeneral(w.derived));
    }
    // Each case returns, so this is reached only by a kind without a case, which gives an empty
    // text. A new kind needs its own case above.
    return QString();
}

} // namespace survey
