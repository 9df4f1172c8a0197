#pragma once
// The section assignment window (断面分配表): which outline, support class
// and lining thicknesses hold over each station range of the tunnel, one row
// a range, in the parameter-table widget the element and profile tables
// use, with the same file commands and format. The outlines are section
// files (*.log) named in the table and kept in the folder of its file, so
// the table is opened from or saved to a file before its sections are used.
// Empty by default: the section view then draws the one-click window's
// outline.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class DialogService;
class ParameterTable;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

#include "core/stations/stationequations.h"

namespace survey {
class TextTable;
struct TunnelSections;
} // namespace survey

class SectionAssignmentWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit SectionAssignmentWindow(DialogService &dialogs, QWidget *parent = nullptr);

    survey::TextTable &AssignmentTable() const { return *m_table; }
    // The folder the outline files are looked for in: that of the file last
    // opened or saved; empty before either.
    QString OutlineFolder() const;
    // The sections of the table as it stands, its stations read across the
    // equations; nothing when the table has no row. A table whose sections
    // turn with the road takes the road's tilt from roadTilt. Throws
    // CalcError naming the cell that does not read, the outline file that
    // cannot be read, or that no file stands behind the table yet, and what
    // roadTilt throws.
    using RoadTiltSource = std::function<std::function<double(double)>()>;
    std::shared_ptr<const survey::TunnelSections> Sections(const survey::StationEquations &equations,
                                                           const RoadTiltSource &roadTilt = {}) const;

    // Where the check and the sections ask for the line's equations.
    void setEquations(std::function<std::optional<survey::StationEquations>()> equations)
    {
        m_equations = std::move(equations);
    }
    // "检查": the rows, the stretches between them and the outlines beside
    // the table's file (core/checks/assignmentcheck.h), listed below the table.
    void CheckClick();

    QPushButton *OpenButton;
    QPushButton *SaveButton;
    QPushButton *AddRowButton;
    QPushButton *ClearButton;
    QCheckBox *EditSwitch;
    QLabel *FileLabel;
    ParameterTable *AssignmentGrid;
    QLabel *NoteLabel;
    QPushButton *CheckButton;
    QListWidget *FindingList;

private:
    QWidget *createButtonRow();

    DialogService &m_dialogs;
    survey::TextTable *m_table;
    std::function<std::optional<survey::StationEquations>()> m_equations;
};
