/*
 * Builds ground cross-sections in two ways: from text, and from surveyed shots projected onto a
 * centre line. In the text a BEGIN line opens a section, the lines after it add points to the last
 * one, and a section is checked once the next BEGIN or the end of the text closes it. Shots are
 * grouped in the order given, by nearness of station. A bad text line stops the reading with its
 * number, while a shot outside the line is set aside and the rest go on.
 */
#include "core/road/groundsections.h"
#include "core/base/calcerror.h"
#include "core/base/stationrange.h"
#include "core/base/numberformat.h"
#include "core/files/gridfile.h"
#include "core/line/inverse.h"
#include "core/stations/stationequations.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace survey {
namespace {

// A section of more points than this is no ground line but a file read by mistake.
constexpr size_t MaxGroundPoints = 100000;

[[noreturn]] void Refuse(int line, const QString &why)
{
    throw CalcError(QStringLiteral("地面线第%1行：%2").arg(line).arg(why));
}

// A comma, plain or full-width, takes the blanks around it along, so "3.5 , 101.2" gives two
// fields. Empty fields are kept: "BEGIN," has an empty second one, which the reader tests for.
QStringList Fields(const QString &line)
{
    static const QRegularExpression separators(QStringLiteral("\\s*[,，]\\s*|\\s+"));
    return line.trimmed().split(separators);
}

double Number(int line, const QString &text, const char *what)
{
    double v = 0;
    if (!TryParseNumber(text, v))
        Refuse(line, QStringLiteral("%1 '%2' 不是数字").arg(QString::fromUtf8(what), text));
    // Beyond any site: the slope's pieces against such a ground would overflow.
    if (!(std::fabs(v) <= MaxCoordinate))
        Refuse(line, QStringLiteral("%1 '%2' 超出范围（绝对值不大于 %3 米）")
                         .arg(QString::fromUtf8(what), text, FormatGeneral(MaxCoordinate)));
    return v;
}

void CloseSection(const GroundSection &s)
{
    if (s.points.empty())
        Refuse(s.line, QStringLiteral("该断面没有地面点"));
    // Sorting a copy brings equal offsets together and leaves the points in file order: -5, 0, 3,
    // 0 sorts to -5, 0, 0, 3 and is refused. The line reported is the section's BEGIN line.
    std::vector<double> offsets;
    for (const GroundPoint &p : s.points)
        offsets.push_back(p.offset);
    std::sort(offsets.begin(), offsets.end());
    if (std::adjacent_find(offsets.begin(), offsets.end()) != offsets.end())
        Refuse(s.line, QStringLiteral("该断面有偏距相同的两点"));
}

} // namespace

std::vector<GroundSection> ReadGroundSections(const QString &text, const StationEquations &equations)
{
    std::vector<GroundSection> sections;
    const QStringList lines = SplitGridLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        // Blank lines are counted too, so the number matches the text.
        const int number = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = Fields(line);
        if (f.first().compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0) {
            if (!sections.empty())
                CloseSection(sections.back());
            if (f.size() < 2 || f[1].isEmpty())
                Refuse(number, QStringLiteral("BEGIN 后缺少里程"));
            GroundSection s;
            s.line = number;
            // A station that does not read is reported again with its line number in front.
            try {
                s.station = equations.toInternal(equations.read(f[1]));
            } catch (const CalcError &e) {
                Refuse(number, e.message());
            }
            sections.push_back(s);
            continue;
        }
        if (sections.empty())
            Refuse(number, QStringLiteral("地面点之前缺少“BEGIN,里程”行"));
        // Fields after the second are ignored.
        if (f.size() < 2)
            Refuse(number, QStringLiteral("须为“偏距,高程”"));
        GroundSection &s = sections.back();
        if (s.points.size() >= MaxGroundPoints)
            Refuse(number, QStringLiteral("一个断面超过%1个点").arg(static_cast<qulonglong>(MaxGroundPoints)));
        s.points.push_back({Number(number, f[0], "偏距"), Number(number, f[1], "高程")});
    }
    if (!sections.empty())
        CloseSection(sections.back());
    return sections;
}

std::vector<GroundSection> LoadGroundSections(const QString &fileName, const StationEquations &equations)
{
    try {
        return ReadGroundSections(ReadGridFileText(fileName), equations);
    } catch (const CalcError &e) {
        throw CalcError(fileName + QStringLiteral("：") + e.message());
    }
}

// Each shot is compared with the first of its group, not the previous one, so a group cannot creep
// along the line. With tolerance 0.5, stations 100.0, 100.3 and 100.6 give a section at the mean
// 100.15 and a new one starting at 100.6. Returning to an earlier station opens another section.
GatheredSections GatherGroundSections(const CentreLine &line, const std::vector<GroundShot> &shots, double tolerance)
{
    GatheredSections out;
    double first = 0;
    double sum = 0;
    int count = 0;
    const auto close = [&] {
        // No group is open at the first shot, or when every shot was left out.
        if (count > 0)
            out.sections.back().station = checkedFinite(sum / count);
        count = 0;
        sum = 0;
    };
    for (size_t i = 0; i < shots.size(); ++i) {
        const InverseResult r = InverseStationValues(line, shots[i].x, shots[i].y);
        if (r.emptyTable)
            throw CalcError(EmptyElementTableText);
        if (r.side == LineSide::Outside) {
            // The index here counts from 0, while a section's line counts shots from 1. The open
            // group stays open across such a shot.
            out.leftOut.push_back({static_cast<int>(i), OutsideLineText});
            continue;
        }
        if (count == 0 || std::fabs(r.station - first) > tolerance) {
            close();
            GroundSection s;
            s.line = static_cast<int>(i) + 1;
            out.sections.push_back(s);
            first = r.station;
        }
        out.sections.back().points.push_back({r.signedOffset, shots[i].h});
        sum += r.station;
        ++count;
    }
    // The last group gets its station only here.
    close();
    return out;
}

} // namespace survey
