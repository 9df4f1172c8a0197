#pragma once
// The thickness of a layer between two scans of the same stretch ("两次扫描厚度"):
// the rock before shotcrete and the sprayed face after it, for 初支, or the
// primary support and the lining's face, for 二衬.
//
// Two point files (each read as the scan window reads one, its separator and
// columns guessed and open to change) -> the section assignment (a file, or
// the assignment window's table) -> the layer and the band width -> on a
// worker thread, every point of both scans judged on its section and each
// point after measured against the profile before (survey::MeasureThicknessScan;
// progress bar, cancel or Esc) -> a row per point after and the thicknesses
// per band and section -> both into a new workbook.
#include <QMainWindow>
#include <functional>
#include <memory>

#include "scan/scanformfields.h"

#include "core/stations/stationfield.h"
#include "core/tunnel/scanpoints.h"
#include "core/tunnel/thicknessscan.h"

class DialogService;
class CancelKey;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QThread;
class QTimer;
class ThicknessResultModel;

namespace automation {
class Spreadsheet;
}
namespace survey {
class TextTable;
}

// One point file and how to read it.
struct ThicknessScanFile {
    QString path;
    QByteArray bytes;
    QPushButton *OpenButton = nullptr;
    QLabel *FileLabel = nullptr;
    QComboBox *SeparatorBox = nullptr;
    QSpinBox *NameColumn = nullptr;
    QSpinBox *XColumn = nullptr;
    QSpinBox *YColumn = nullptr;
    QSpinBox *ZColumn = nullptr;
    QSpinBox *SkipLines = nullptr;
    ScanFormatFields fields() const;
};

class LayerThicknessWindow : public QMainWindow {
    Q_OBJECT
public:
    LayerThicknessWindow(DialogService &dialogs, automation::Spreadsheet &excel, const survey::TextTable &route,
                         const survey::TextTable &profile, QWidget *parent = nullptr);
    ~LayerThicknessWindow() override;

    using SectionsSource = std::function<std::shared_ptr<const survey::TunnelSections>()>;
    using RoadTiltSource = std::function<std::function<double(double)>()>;
    // The route's equations as a run starts: the rows give displayed stations.
    void setEquations(survey::EquationSource equations) { m_equations = std::move(equations); }
    // The assignment window's sections, taken when no file is chosen (may throw CalcError).
    void setAssignedSections(SectionsSource source) { m_assignedSections = std::move(source); }
    // The road's tilt, for an assignment file whose sections turn with the road.
    void setRoadTilt(RoadTiltSource source) { m_roadTilt = std::move(source); }

    bool Running() const { return m_worker != nullptr; }
    // Loads a point file as the open buttons do; false when it does not read (shown).
    bool LoadBefore(const QString &path) { return loadScan(Before, path); }
    bool LoadAfter(const QString &path) { return loadScan(After, path); }
    // Chooses an assignment file as the button does: it is read again at each run.
    bool LoadSections(const QString &path);
    // The last run's measure, empty before one.
    const survey::ThicknessScanResults &Results() const { return *m_results; }

    void RunClick();     // "计算"
    void CancelClick();  // "取消"
    void ExcelClick();   // "输出到Excel"
    void SectionsClick();   // "断面分配表文件"
    void NoSectionsClick(); // "用分配表窗口的表"

    ThicknessScanFile Before;
    ThicknessScanFile After;
    QPushButton *SectionsButton;
    QPushButton *NoSectionsButton;
    QLabel *SectionsLabel;
    QComboBox *LayerBox; // 初支, 二衬
    QDoubleSpinBox *BandWidth;
    QPushButton *RunButton;
    QPushButton *CancelButton;
    QPushButton *ExcelButton;
    QProgressBar *Progress;
    QLabel *StatusLabel;
    QTabWidget *Tabs;
    QTableView *ResultView;
    QTableView *SummaryView;

private:
    struct Run;
    QGroupBox *createScanBox(ThicknessScanFile &file, const QString &title, const QString &button);
    QGroupBox *createSectionsBox();
    QLayout *createRunRow();
    QTabWidget *createResultTabs();
    bool loadScan(ThicknessScanFile &file, const QString &path);
    void openScan(ThicknessScanFile &file);
    std::shared_ptr<const survey::TunnelSections> runSections(const survey::StationEquations &equations);
    survey::SectionLayer chosenLayer() const;
    void pollProgress();
    void runFinished();
    QList<QStringList> workbookRows() const;

    DialogService &m_dialogs;
    automation::Spreadsheet &m_excel;
    const survey::TextTable &m_route;
    const survey::TextTable &m_profile;
    survey::EquationSource m_equations;
    SectionsSource m_assignedSections;
    RoadTiltSource m_roadTilt;
    QString m_sectionsPath;
    std::unique_ptr<Run> m_run;
    QThread *m_worker = nullptr;
    std::unique_ptr<CancelKey> m_cancelKey;
    QTimer *m_timer;
    std::unique_ptr<survey::ThicknessScanResults> m_results;
    ThicknessResultModel *m_model;
    QStandardItemModel *m_summaryModel;
};
