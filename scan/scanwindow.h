#pragma once
// The batch over/under-excavation check of a whole scan ("批量计算").
//
// Point file -> preview and choice of separator and columns -> read and
// check on every core in a worker thread (progress bar, cancel or Esc) -> result
// table (model, sortable, filtered by kind), statistics per station band,
// section plot of one band at a time, chart along the tunnel -> report as
// .xlsx, PDF and DXF. The route, profile and section are the main window's
// element table, the profile window's table and the one-click window's
// section table, copied as texts when a run starts, so editing them during a
// run changes nothing of it.
//
// With a section assignment file chosen (断面分配表), each point is judged
// on the outline its station's range gives and against the chosen layer
// (判断层); the statistics then run per band and section, with areas and
// volumes, and per section type, and the plots draw each band on its own
// outline. The file and its outlines are read again as a run starts.
#include <QMainWindow>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/stations/stationfield.h"
#include "core/tunnel/scanpoints.h"
#include "core/tunnel/scanstats.h"
#include "core/tunnel/sectionstats.h"

class CancelKey;
class DialogService;
struct ScanReportData;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;
class QThread;
class QTimer;
class ScanFilterModel;
class ScanResultModel;
class SectionPlot;
class StationChart;

namespace survey {
class TextTable;
}

class TFormscan : public QMainWindow {
    Q_OBJECT
public:
    TFormscan(DialogService &dialogs, const survey::TextTable &route, const survey::TextTable &profile,
              const survey::TextTable &section, QWidget *parent = nullptr);
    ~TFormscan() override;

    bool Running() const { return m_worker != nullptr; }
    const ScanResultModel &Results() const { return *m_model; }
    const survey::ScanStatistics &Statistics() const { return m_statistics; }
    const std::vector<survey::BadLine> &BadLines() const { return m_badLines; }

    void OpenClick();    // "打开点文件"
    void RunClick();     // "计算"
    void CancelClick();  // "取消"
    void ExcelClick();   // "导出Excel"
    void PdfClick();     // "导出PDF"
    void DxfClick();     // "导出DXF"
    void PreviousClick(); // section plot: the band before
    void NextClick();     // and the band after

    // Where a run asks for the route's equations as it starts: the result
    // table, statistics, chart and report then give displayed stations.
    void setEquations(survey::EquationSource equations) { m_equations = std::move(equations); }
    // Where a run on sections that turn with the road asks for the road's
    // tilt (may throw CalcError for road tables that do not read).
    using RoadTiltSource = std::function<std::function<double(double)>()>;
    void setRoadTilt(RoadTiltSource source) { m_roadTilt = std::move(source); }

    // Loads a point file as the open command does (tests and the command line).
    bool LoadFile(const QString &path);

    void SectionsClick();   // "断面分配表": choose the assignment file
    void NoSectionsClick(); // "不用分配表": judge on the one-click window's outline again
    // Reads an assignment file and its outlines as the button does; a file
    // that does not read is shown and not taken. True when taken.
    bool LoadSections(const QString &path);
    // The statistics of the last run judged on assigned sections; nothing
    // after a run on one outline.
    const survey::SectionStatistics *SectionStatistics() const
    {
        return m_sectionStatistics ? &*m_sectionStatistics : nullptr;
    }

    QPushButton *OpenButton;
    QLabel *FileLabel;
    QPlainTextEdit *Preview;
    QTableWidget *PreviewTable;
    QComboBox *SeparatorBox;
    QSpinBox *NameColumn;
    QSpinBox *XColumn;
    QSpinBox *YColumn;
    QSpinBox *ZColumn;
    QSpinBox *SkipLines;
    QDoubleSpinBox *UnderTolerance; // mm
    QDoubleSpinBox *OverAllowance;  // mm
    QDoubleSpinBox *BandWidth;      // m
    QPushButton *SectionsButton;
    QPushButton *NoSectionsButton;
    QLabel *SectionsLabel;
    QComboBox *LayerBox;            // survey::SectionLayer in its order
    QPushButton *RunButton;
    QPushButton *CancelButton;
    QProgressBar *Progress;
    QLabel *StatusLabel;
    QTabWidget *Tabs;
    QComboBox *FilterBox;
    QTableView *ResultView;
    QComboBox *BandBox;
    QPushButton *PreviousButton;
    QPushButton *NextButton;
    SectionPlot *Plot;
    StationChart *Chart;
    QTableView *StatisticsView;
    QPlainTextEdit *BadLineList;
    QTableView *SectionTypeView;    // its tab is shown after a run on assigned sections
    QPushButton *ExcelButton;
    QPushButton *PdfButton;
    QPushButton *DxfButton;

private:
    struct Run;
    void buildControls();
    survey::ScanFormat currentFormat() const;
    void showFormat(const survey::ScanFormat &format);
    void refreshPreviewTable();
    void pollProgress();
    void runFinished();
    void toleranceChanged();
    void refreshStatistics();
    void showBand(int index);
    // Asks for the file (after results exist) and writes it; a failure is shown.
    // Asks for the file and writes it; Esc stops a writer that calls `step`
    // now and then. The window's controls are off meanwhile.
    using ExportStep = std::function<void()>;
    void exportTo(const QString &filter, const QString &suffix,
                  const std::function<void(const QString &path, const ExportStep &step)> &write);
    ScanReportData reportData() const;
    QLayout *createSectionsRow();
    // Asks for an existing file of the filter and loads it with `load`.
    void askToOpen(const QString &filter, bool (TFormscan::*load)(const QString &path));
    survey::StationEquations runEquations(bool &ok);
    void showSectionStatistics();
    // The outline a band is drawn on: its section's chosen layer, or the one-click window's outline.
    QList<QPointF> bandOutline(const survey::BandStatistics &band) const;

    DialogService &m_dialogs;
    const survey::TextTable &m_route;
    const survey::TextTable &m_profile;
    const survey::TextTable &m_section;
    survey::EquationSource m_equations;
    RoadTiltSource m_roadTilt;
    QString m_path;
    QByteArray m_bytes;
    QStringList m_previewLines;
    std::unique_ptr<Run> m_run;
    QThread *m_worker = nullptr;
    std::unique_ptr<CancelKey> m_cancelKey; // Esc cancels the run while it lasts
    QTimer *m_timer;
    ScanResultModel *m_model;
    ScanFilterModel *m_filter;
    class QStandardItemModel *m_statisticsModel;
    std::vector<survey::BadLine> m_badLines;
    bool m_exporting = false;
    survey::ScanStatistics m_statistics;
    QList<QPointF> m_outline;
    QString m_sectionsPath; // the assignment file chosen, empty for one outline
    // The last run's sections and verdicts, when it was judged on them.
    std::shared_ptr<const survey::TunnelSections> m_sections;
    survey::SectionLayer m_layer = survey::SectionLayer::Excavation;
    std::vector<survey::SectionPointPlace> m_places; // per result: its place on its section
    std::optional<survey::SectionStatistics> m_sectionStatistics;
    std::vector<QList<QPointF>> m_rangeOutlines; // per range: its layer's line
    class QStandardItemModel *m_sectionTypeModel;
};
