#pragma once
// The tunnel's sections: the assignment table and the outlines it names.
//
// Each outline is a section table (an element table in the section system,
// running from the right foot over the crown to the left foot, as the
// one-click window's) kept in a parameter file of its own. The assignment
// table names each by its file name, relative to the folder of the
// assignment file:
//
//   隧道断面分配.txt       起点里程,终点里程,断面轮廓,衬砌类型,二衬厚度(m),...
//                          K1+000,K1+060,Ⅴ级.log,Ⅴa,0.45,0.25,0.10
//   Ⅴ级.log, Ⅳ级.log      the outlines
//
//   const TunnelSections s = LoadTunnelSections("隧道断面分配.txt", equations);
//   const int i = s.assignment.find(station);
//   const Alignment &outline = s.outline(i);  // parsed, ready for the inverse search
#include "core/line/alignment.h"
#include "core/tunnel/sectionassignment.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace survey {

class TextTable;

class SectionLibrary {
public:
    // Adds an outline by name from its file's lines (header row included),
    // as a section file loads into a table; a name added again replaces the first.
    void add(const QString &name, const QList<QStringList> &texts);
    // Nothing when no outline has the name.
    const Alignment *find(const QString &name) const;
    // The outline's table, for drawing it; nothing when no outline has the name.
    const TextTable *table(const QString &name) const;
    int size() const { return static_cast<int>(m_outlines.size()); }

private:
    struct Outline {
        std::unique_ptr<TextTable> table;
        std::unique_ptr<Alignment> line;
    };
    std::map<QString, Outline> m_outlines;
};

struct TunnelSections {
    SectionAssignment assignment;
    SectionLibrary library;
    // The slope of the road's superelevated carriageway at an internal
    // station, rising to the right positive (core/road's RoadTiltAt): what
    // turns the ranges that say 超高旋转. Empty: no road is given, and a point
    // on such a range fails naming it. Called from several threads at once.
    std::function<double(double station)> roadTilt;
    // The outline of range i, parsed: once all outlines are parsed
    // (LoadTunnelSections does it) several threads may search it at once.
    const Alignment &outline(int range) const;
};

// Checks an outline before any point is judged on it: it has element rows
// and every one of them reads. Throws CalcError naming the outline (`name`),
// and the row of a cell that does not read.
void CheckOutline(const Alignment &outline, const QString &name);

// Builds the sections from an assignment table and the outlines' texts by
// name; throws CalcError naming the assignment row of an outline that is
// missing, and CheckOutline's failures.
TunnelSections MakeTunnelSections(const TextTable &assignment, const StationEquations &equations,
                                  const std::map<QString, QList<QStringList>> &outlines);

// Reads the assignment file and the outline files beside it. Throws CalcError
// naming the file that cannot be read, the row of the assignment that names
// it, or the cell that does not read.
TunnelSections LoadTunnelSections(const QString &assignmentFile, const StationEquations &equations);
// The same for an assignment table already read (an editor's), its outline
// files looked for in `folder`.
TunnelSections LoadTunnelSections(const TextTable &assignment, const QString &folder,
                                  const StationEquations &equations);

} // namespace survey
