#pragma once
// The road tables window (路基横断面参数): the standard cross-section, the
// superelevation and the widening table, one tab each, in the parameter-table
// widget the element and profile tables use, with the same file commands and
// format. The cross-section starts with the two-lane example, the other two
// empty. The road point window reads the three tables as they stand when it
// computes.
#include <QMainWindow>
#include <functional>

class DialogService;
class ParameterTable;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace survey {
class StationEquations;
class TextTable;
}

class RoadTablesWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RoadTablesWindow(DialogService &dialogs, QWidget *parent = nullptr);

    survey::TextTable &SectionTable() const { return *m_tables[0]; }
    survey::TextTable &SuperelevationTable() const { return *m_tables[1]; }
    survey::TextTable &WideningTable() const { return *m_tables[2]; }
    // How far the road is tilted at an internal station (core/road's
    // RoadTiltAt) over the three tables as they stand now, their stations
    // read across the equations; for a tunnel section turned with the road.
    // Throws CalcError naming the cell that does not read.
    std::function<double(double station)> RoadTilt(const survey::StationEquations &equations) const;

    // The controls of one tab.
    struct Page {
        ParameterTable *grid = nullptr;
        QPushButton *openButton = nullptr;
        QPushButton *saveButton = nullptr;
        QPushButton *addRowButton = nullptr;
        QPushButton *clearButton = nullptr;
        QCheckBox *editSwitch = nullptr;
        QLabel *fileLabel = nullptr;
        QLabel *noteLabel = nullptr;
    };
    QTabWidget *Tabs;
    Page Pages[3]; // cross-section, superelevation, widening

private:
    QWidget *createPage(int index, const QString &fileName, const QString &note);

    DialogService &m_dialogs;
    survey::TextTable *m_tables[3];
};
