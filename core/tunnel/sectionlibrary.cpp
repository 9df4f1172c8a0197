#include "core/tunnel/sectionlibrary.h"
#include "core/base/calcerror.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"
#include "core/line/elementtable.h"

#include <QDir>
#include <QFileInfo>

namespace survey {

void SectionLibrary::add(const QString &name, const QList<QStringList> &texts)
{
    // Table and line live on the heap, so moving o into the map leaves both at their addresses,
    // and the line built on the table is not disturbed.
    Outline o;
    o.table = std::make_unique<TextTable>(ElementColumn::Count, 0);
    ApplyGridLines(*o.table, texts); // as a section file loads into the one-click window
    o.line = std::make_unique<Alignment>(*o.table);
    // Adding a name again replaces its outline and destroys the old one, so pointers that find
    // gave out for it no longer hold.
    m_outlines[name] = std::move(o);
}

const Alignment *SectionLibrary::find(const QString &name) const
{
    const auto it = m_outlines.find(name);
    return it == m_outlines.end() ? nullptr : it->second.line.get();
}

const TextTable *SectionLibrary::table(const QString &name) const
{
    const auto it = m_outlines.find(name);
    return it == m_outlines.end() ? nullptr : it->second.table.get();
}

const Alignment &TunnelSections::outline(int range) const
{
    // Neither the index nor the lookup is tested: range must be a valid index, not the -1 of a
    // failed search, and the library must hold the range's outline.
    return *library.find(assignment.ranges()[static_cast<size_t>(range)].outline);
}

void CheckOutline(const Alignment &outline, const QString &name)
{
    const QString place = QStringLiteral("断面轮廓“%1”").arg(name);
    // An outline without rows has to be refused here, as the loop below would pass it without
    // reading anything.
    if (outline.count() == 0)
        throw CalcError(place + QStringLiteral("没有曲线要素"));
    // Reading every row once parses the outline and fails on the first row
    // that does not read, before any thread searches it.
    for (int row = 1; row <= outline.count(); ++row) {
        try {
            outline.element(row);
        } catch (const CalcError &e) {
            throw CalcError(place + QStringLiteral("第%1行：").arg(row) + e.message());
        }
    }
    outline.stretchRuns();
}

TunnelSections MakeTunnelSections(const TextTable &assignment, const StationEquations &equations,
                                  const std::map<QString, QList<QStringList>> &outlines)
{
    TunnelSections s;
    s.assignment = SectionAssignment(ReadSectionAssignment(assignment, equations));
    for (const SectionRange &r : s.assignment.ranges()) {
        // Rows often share an outline; the first row that names it adds it, and it is also the row
        // quoted if the outline is absent.
        if (s.library.find(r.outline))
            continue;
        const auto it = outlines.find(r.outline);
        if (it == outlines.end())
            throw CalcError(QStringLiteral("断面分配表第%1行：没有断面轮廓“%2”").arg(r.row).arg(r.outline));
        s.library.add(r.outline, it->second);
        CheckOutline(*s.library.find(r.outline), r.outline);
    }
    return s;
}

TunnelSections LoadTunnelSections(const QString &assignmentFile, const StationEquations &equations)
{
    const auto table = MakeSectionAssignmentTable();
    LoadGridFile(*table, assignmentFile);
    return LoadTunnelSections(*table, QFileInfo(assignmentFile).absolutePath(), equations);
}

TunnelSections LoadTunnelSections(const TextTable &table, const QString &folderPath,
                                  const StationEquations &equations)
{
    // The rows are read first, so that a bad cell is named before any
    // outline file is looked for.
    const std::vector<SectionRange> ranges = ReadSectionAssignment(table, equations);
    const QDir folder(folderPath);
    std::map<QString, QList<QStringList>> outlines;
    for (const SectionRange &r : ranges) {
        if (outlines.count(r.outline))
            continue;
        const QString path = folder.filePath(r.outline);
        try {
            outlines[r.outline] = ReadGridFile(path);
        } catch (const CalcError &e) {
            throw CalcError(QStringLiteral("断面分配表第%1行“断面轮廓”：%2 读不出：%3")
                                .arg(r.row)
                                .arg(QDir::toNativeSeparators(path), e.message()));
        }
    }
    return MakeTunnelSections(table, equations, outlines);
}

} // namespace survey
