#pragma once
// The slope staking window (边坡放样): where the side slopes meet the ground.
//
// 单点放样: a measured X, Y, H on the ground near the catch point (and the
// station staked, a guard stake's distance) -> the station, side, cut or
// fill, the predicted 坡口 or 坡脚 with its X and Y, how far to move, the cut
// or fill at the point, the trials, and the break points back to the hinge;
// the section is drawn with the slope, the shots and the catch point. The
// shots of one station are kept, so the next prediction takes the ground's
// slope from them, until the station or side changes or they are cleared.
// 批量: ground sections from HDM text or measured ground points -> the catch
// points of each station and side in a table, into a workbook and as lines
// along the route in DXF; the selected station's section is drawn.
// 边坡表: the slope table, with the parameter tables' file commands.
// The element table, the profile, the station equations and the road tables
// are read as they stand at each command.
#include <QMainWindow>
#include <functional>
#include <optional>
#include <vector>

#include "core/road/slopestake.h"
#include "road/roadwindowparts.h"

class DialogService;
class ParameterTable;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;
class SlopeSectionPlot;

namespace automation {
class Spreadsheet;
}

namespace survey {
class Alignment;
class StationEquations;
class TextTable;
struct RoadDesign;
} // namespace survey

class SlopeStakeWindow : public QMainWindow {
    Q_OBJECT
public:
    using EquationsSource = RoadEquationsSource;
    using Tables = RoadTableRefs;
    SlopeStakeWindow(DialogService &dialogs, automation::Spreadsheet &excel, const survey::Alignment &line,
                     const survey::TextTable &profile, Tables tables, EquationsSource equations,
                     QWidget *parent = nullptr);
    ~SlopeStakeWindow() override;

    survey::TextTable &SlopeTable() const { return *m_slopeTable; }

    void ComputeClick();      // "计算": the measured point
    void ClearShotsClick();   // "清除前次测点"
    void OpenGroundClick();   // "打开地面线": HDM text
    void OpenShotsClick();    // "打开地面实测点": name,X,Y,H
    void ExcelClick();        // "输出到Excel"
    void DxfClick();          // "导出DXF"
    void ShowBatchSection(int row);

    QTabWidget *Tabs;
    // 单点放样
    QLineEdit *ShotXEdit;
    QLineEdit *ShotYEdit;
    QLineEdit *ShotHEdit;
    QLineEdit *StationEdit;
    QLineEdit *GuardEdit;
    QCheckBox *KeepShotsCheck;
    QPushButton *ComputeButton;
    QPushButton *ClearShotsButton;
    QLabel *ShotsLabel;
    QLineEdit *FoundStationEdit;
    QLineEdit *KindEdit;
    QLineEdit *CatchOffsetEdit;
    QLineEdit *CatchHeightEdit;
    QLineEdit *CatchXEdit;
    QLineEdit *CatchYEdit;
    QLineEdit *MoveEdit;
    QLineEdit *CutFillEdit;
    QLineEdit *TrialsEdit;
    QPlainTextEdit *ReportText;
    SlopeSectionPlot *PointPlot;
    // 批量
    QPushButton *OpenGroundButton;
    QPushButton *OpenShotsButton;
    QPushButton *ExcelButton;
    QPushButton *DxfButton;
    QLabel *GroundLabel;
    QTableWidget *ResultTable;
    QProgressBar *Gauge;
    SlopeSectionPlot *BatchPlot;
    // 边坡表
    ParameterTable *SlopeGrid;

private:
    QWidget *createPointPage();
    QWidget *createPointFields();
    QWidget *createPointResults();
    QWidget *createBatchPage();
    QWidget *createTablePage();
    // The road and slope tables read with the line's equations; throws CalcError.
    survey::RoadDesign readRoad(survey::StationEquations &equations) const;
    void runBatch(const std::vector<survey::GroundSection> &sections, const QString &source);
    // The last ground sections' catch points again, from the tables as they
    // stand, before they are output; throws CalcError for a table that does
    // not read.
    void rerunBatch();
    void showPoint(const survey::SlopeStake &s);
    // Empties the single point's results and its section before it is
    // computed, so that a failure leaves no result of the shot before.
    void clearPointResults();

    DialogService &m_dialogs;
    automation::Spreadsheet &m_excel;
    const survey::Alignment &m_line;
    const survey::TextTable &m_profile;
    Tables m_tables;
    EquationsSource m_equations;
    survey::TextTable *m_slopeTable;

    // The shots of the station being staked.
    std::vector<survey::SlopeShot> m_shots;
    std::optional<survey::SlopeStake> m_last;
    // The last batch, and how its stations are written.
    std::vector<survey::SectionCatch> m_batch;
    std::vector<QString> m_batchStations;
    std::vector<survey::GroundSection> m_groundSections;
    QString m_groundSource; // the file the ground sections came from, for the label
};
