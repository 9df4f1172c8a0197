#pragma once
// The edge stake window (逐桩边桩坐标、高程表): the edge stakes of a run of
// stations written into a new workbook, one row a station.
//
// Stations by interval (from and to, blank: the line's ends; across station
// equations the displayed stations of each chain segment and each break once,
// as the batch stake-out runs them) or a list of displayed stations. Each row:
// 里程, then for every edge of every part, the left edge first, its offset,
// X, Y and design height, the centre's X, Y and height between the sides, and
// 备注 (a break's note) with equations. The element table, the profile, the
// station equations and the three road tables are read as they stand at the
// command.
#include "road/roadwindowparts.h"

#include "core/stations/stationfield.h"

#include <QMainWindow>

class DialogService;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace automation {
class Spreadsheet;
}
namespace survey {
class Alignment;
class TextTable;
} // namespace survey

class RoadEdgeWindow : public QMainWindow {
    Q_OBJECT
public:
    RoadEdgeWindow(DialogService &dialogs, automation::Spreadsheet &excel, const survey::Alignment &line,
                   const survey::TextTable &profile, RoadTableRefs tables, survey::EquationSource equations,
                   QWidget *parent = nullptr);

    void OutputClick(); // "输出到Excel"

    QRadioButton *ByIntervalButton;
    QLineEdit *FromEdit;
    QLineEdit *ToEdit;
    QLineEdit *IntervalEdit;
    QRadioButton *ByListButton;
    QPlainTextEdit *StationList; // stations separated by line breaks, commas or blanks
    QPushButton *OutputButton;
    QProgressBar *Gauge;

private:
    QGroupBox *createStationGroup();

    DialogService &m_dialogs;
    automation::Spreadsheet &m_excel;
    const survey::Alignment &m_line;
    const survey::TextTable &m_profile;
    RoadTableRefs m_tables;
    survey::EquationSource m_equations;
    bool m_running = false;
};
