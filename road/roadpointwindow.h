#pragma once
// The road point window (路基设计高程): the design height of any point of the
// road body.
//
// Station (as displayed, K-text or metres) and signed offset (left negative)
// -> the point's X, Y, the part it falls on, its design height, cross-fall and
// layer tops; or a measured X, Y, H -> its station, offset, side, part, design
// height and cut or fill (填/挖), against the surface or the top of a pavement
// layer or the formation (对比层位: 路面, 第2层 … as deep as the standard
// cross-section table's pavement goes, 路床). Below, the section at that station: each
// part's width, cross-fall and edge heights. The element table, the profile,
// the station equations and the three road tables are read as they stand at
// each command. The section is also drawn, superelevation and all, with the
// point.
#include "road/roadwindowparts.h"

#include <QMainWindow>
#include <functional>
#include <initializer_list>
#include <optional>

class DialogService;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QComboBox;
class QGroupBox;
class RoadSectionPlot;

namespace survey {
class Alignment;
class StationEquations;
class TextTable;
struct RoadDesign;
struct RoadSectionAt;
} // namespace survey

class RoadPointWindow : public QMainWindow {
    Q_OBJECT
public:
    // The line's station equations, nothing when it has none; throws CalcError
    // for a table that does not read.
    using EquationsSource = RoadEquationsSource;
    using Tables = RoadTableRefs;
    RoadPointWindow(DialogService &dialogs, const survey::Alignment &line, const survey::TextTable &profile,
                    Tables tables, EquationsSource equations, std::function<void()> showTables,
                    QWidget *parent = nullptr);

    void ComputeClick(); // "计算": station and offset
    void MeasureClick(); // "反算": a measured point

    QLineEdit *StationEdit;
    QLineEdit *OffsetEdit;
    QPushButton *ComputeButton;
    QLineEdit *PointXEdit;
    QLineEdit *PointYEdit;
    QLineEdit *PartEdit;
    QLineEdit *HeightEdit;
    QLineEdit *FallEdit;
    QLineEdit *LayersEdit;

    QLineEdit *MeasuredXEdit;
    QLineEdit *MeasuredYEdit;
    QLineEdit *MeasuredHEdit;
    QComboBox *LayerBox; // 对比层位: what the measured point is judged against
    QPushButton *MeasureButton;
    QLineEdit *FoundStationEdit;
    QLineEdit *FoundOffsetEdit;
    QLineEdit *FoundPartEdit;
    QLineEdit *FoundHeightEdit;
    QLineEdit *CutFillEdit;

    QPlainTextEdit *SectionText;
    RoadSectionPlot *SectionPlot; // the section with the last point
    QPushButton *TablesButton;

private:
    QGroupBox *createStationGroup();
    QGroupBox *createMeasuredGroup();
    // The layers offered in LayerBox, as deep as the tables' pavement goes;
    // kept as they are while the tables do not read. The choice stays where
    // it is still offered.
    void refreshLayerChoice();
    void refreshLayerChoiceSoon(); // once, when the events in hand are done
    void fillLayerChoice(int layers);
    // The road tables read with the line's equations; throws CalcError.
    survey::RoadDesign readRoad(survey::StationEquations &equations) const;
    void showEvent(QShowEvent *event) override;
    void showSection(const survey::RoadSectionAt &section, const survey::RoadDesign &road, double offset,
                     double height);
    // Empties a command's result fields and the section before it runs, so
    // that a failure leaves no result of the inputs before.
    void clearResults(std::initializer_list<QLineEdit *> fields);

    DialogService &m_dialogs;
    const survey::Alignment &m_line;
    const survey::TextTable &m_profile;
    Tables m_tables;
    EquationsSource m_equations;
    std::function<void()> m_showTables;
    bool m_layerRefreshPending = false;
};
