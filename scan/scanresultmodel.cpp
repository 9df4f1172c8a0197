/*
 * Serves the checked points to table views and to the report from two parallel arrays, a point and
 * its result sharing one row index. cellText makes the texts for both the display and rowTexts, so
 * the window and the workbook agree, while SortRole hands out the values behind them. Results have
 * to be set before sections, because new results drop the old sections. The filter model sorts by
 * SortRole and reads the result array directly to decide which rows to show.
 */
#include "scan/scanresultmodel.h"
#include "scan/scancolours.h"

#include "core/base/numberformat.h"
#include "core/stations/foundstation.h"

#include <cmath>

using survey::ScanResult;
using survey::ScanVerdict;

ScanResultModel::ScanResultModel(QObject *parent) : QAbstractTableModel(parent) {}

void ScanResultModel::setResults(std::vector<survey::ScanPoint> points, std::vector<ScanResult> results)
{
    beginResetModel();
    m_points = std::move(points);
    m_results = std::move(results);
    // Keeps one result per point, so that every row can index both arrays: missing results are
    // default ones and surplus ones are cut off.
    m_results.resize(m_points.size());
    // The old sections belong to the old results by row, so they go, and the table returns to its
    // ten basic columns.
    m_sections.reset();
    m_pointSections.clear();
    endResetModel();
}

void ScanResultModel::setSections(std::shared_ptr<const survey::TunnelSections> sections,
                                  const std::vector<survey::SectionPointPlace> &places)
{
    // A full reset, since the column count may change between 10 and 13.
    beginResetModel();
    m_sections = std::move(sections);
    m_pointSections.clear();
    if (m_sections) {
        // Sized by the results, not by places: rows beyond the end of places keep range -1 and no
        // intrusion, and cellText can still index them.
        m_pointSections.resize(m_results.size());
        for (std::size_t i = 0; i < m_pointSections.size() && i < places.size(); ++i)
            m_pointSections[i] = {places[i].range, places[i].intrusion};
    }
    endResetModel();
}

void ScanResultModel::setTolerance(const survey::ScanTolerance &t)
{
    m_tolerance = t;
    // An empty table has no last row to name in the signal. The display role is included because
    // the 判定 text follows the tolerance as well as the background.
    if (!m_points.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                           {Qt::BackgroundRole, Qt::DisplayRole});
}

void ScanResultModel::setEquations(const survey::StationEquations &equations)
{
    m_equations = equations;
    if (!m_points.empty())
        Q_EMIT dataChanged(index(0, Station), index(rowCount() - 1, Station), {Qt::DisplayRole});
}

QStringList ScanResultModel::headerTexts() const
{
    // The order must match the Column and SectionColumn enums, by which cellText chooses its text.
    QStringList header{QStringLiteral("行号"), QStringLiteral("点名"), QStringLiteral("X"), QStringLiteral("Y"),
                       QStringLiteral("Z"), QStringLiteral("里程"), QStringLiteral("偏距"), QStringLiteral("结论"),
                       QStringLiteral("超欠挖(m)"), QStringLiteral("判定")};
    if (m_sections)
        header << QStringLiteral("断面轮廓") << QStringLiteral("衬砌类型") << QStringLiteral("侵限");
    return header;
}

int ScanResultModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gives 0, as Qt expects of flat models.
    return parent.isValid() ? 0 : static_cast<int>(m_points.size());
}

int ScanResultModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_sections)
        return SectionColumnCount;
    return ColumnCount;
}

QString ScanResultModel::cellText(int row, int column) const
{
    // The row is not checked here; callers must pass one from 0 to rowCount() - 1.
    const survey::ScanPoint &p = m_points[static_cast<std::size_t>(row)];
    const ScanResult &r = m_results[static_cast<std::size_t>(row)];
    const auto metres = [](double v) { return survey::FormatGeneral(survey::Round3(v)); };
    switch (column) {
    case Line: return QString::number(p.line);
    case Name: return p.name;
    case X: return survey::FormatGeneral(p.x);
    case Y: return survey::FormatGeneral(p.y);
    case Z: return survey::FormatGeneral(p.z);
    case Station: return r.checked() ? survey::FoundStationText(m_equations, r.station) : QString();
    case Offset:
        if (!r.checked())
            return QString();
        // The sign becomes a side and the number is written without it: -1.25 reads 左1.25, and 0
        // counts as 右.
        return (r.routeOffset < 0 ? QStringLiteral("左") : QStringLiteral("右")) + metres(std::abs(r.routeOffset));
    case Verdict: return r.verdict == ScanVerdict::Failed && !r.failure.isEmpty()
            ? survey::ScanVerdictText(r.verdict) + QStringLiteral("：") + r.failure
            : survey::ScanVerdictText(r.verdict);
    case Amount: return r.checked() ? metres(r.amount) : QString();
    case Judgement:
        switch (survey::ClassifyScanResult(r, m_tolerance)) {
        case survey::ToleranceClass::Pass: return QStringLiteral("合格");
        case survey::ToleranceClass::Fail: return QStringLiteral("超限");
        case survey::ToleranceClass::NotJudged: break;
        }
        return QString();
    default: break;
    }
    // m_pointSections is filled only while sections are set, so m_sections is tested before it is
    // indexed.
    if (m_sections && column >= SectionOutline && column < SectionColumnCount) {
        const PointSection &s = m_pointSections[static_cast<std::size_t>(row)];
        const survey::SectionPointTexts texts = survey::SectionPointTextsOf(*m_sections, s.range, s.intrusion);
        return column == SectionOutline ? texts.outline : column == SupportClass ? texts.supportClass : texts.intrusion;
    }
    return QString();
}

QStringList ScanResultModel::rowTexts(int row) const
{
    QStringList out;
    for (int c = 0; c < columnCount(); ++c)
        out.append(cellText(row, c));
    return out;
}

QVariant ScanResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const ScanResult &r = m_results[static_cast<std::size_t>(row)];
    switch (role) {
    case Qt::DisplayRole: return cellText(row, index.column());
    case Qt::BackgroundRole: return scanlook::RowColour(r, m_tolerance);
    case Qt::TextAlignmentRole:
        // Names, verdicts and the section columns are words and keep the view's default alignment;
        // the rest is right-aligned.
        return index.column() == Name || index.column() == Verdict || index.column() >= ColumnCount
            ? QVariant()
            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Plain values rather than texts, since as text 10 would sort before 9. Offsets keep their
    // sign, so left sorts before right.
    case SortRole: {
        const survey::ScanPoint &p = m_points[static_cast<std::size_t>(row)];
        switch (index.column()) {
        case Line: return p.line;
        case Name: return p.name;
        case X: return p.x;
        case Y: return p.y;
        case Z: return p.z;
        case Station: return r.station;
        case Offset: return r.routeOffset;
        case Verdict: return static_cast<int>(r.verdict);
        case Amount: return r.amount;
        case Judgement: return static_cast<int>(survey::ClassifyScanResult(r, m_tolerance));
        case SectionOutline:
        case SupportClass: return cellText(row, index.column());
        // Sorted by the enum's value, not by the text shown.
        case SectionIntrusion: return static_cast<int>(m_pointSections[static_cast<std::size_t>(row)].intrusion);
        default: break;
        }
        return {};
    }
    default: break;
    }
    return {};
}

QVariant ScanResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // value() gives an empty string for a section past the last header, where operator[] would be
    // out of bounds.
    if (orientation == Qt::Horizontal)
        return headerTexts().value(section);
    return section + 1;
}

ScanFilterModel::ScanFilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Without this the proxy would compare the display texts.
    setSortRole(ScanResultModel::SortRole);
}

void ScanFilterModel::setShow(Show show)
{
    m_show = show;
    // The rows shown are worked out afresh and the view told once. Filtering
    // in place tells the view of every run of rows that comes or goes, and
    // the view's row header takes time in the rows for each: minutes for a
    // scan of a million points whose kinds alternate.
    invalidate();
}

bool ScanFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_show == Show::All)
        return true;
    // The cast is unchecked, so the source model must be a ScanResultModel. Reading its array
    // avoids a QVariant for every row tested.
    const auto *m = static_cast<const ScanResultModel *>(sourceModel());
    const ScanResult &r = m->results()[static_cast<std::size_t>(sourceRow)];
    switch (m_show) {
    case Show::Over: return r.verdict == ScanVerdict::Over;
    case Show::Under: return r.verdict == ScanVerdict::Under;
    case Show::Outside: return r.verdict == ScanVerdict::Outside;
    case Show::Failed: return r.verdict == ScanVerdict::Failed;
    case Show::BeyondTolerance:
        return survey::ClassifyScanResult(r, m->tolerance()) == survey::ToleranceClass::Fail;
    case Show::All: break;
    }
    return true;
}
