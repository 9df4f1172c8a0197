#pragma once
// The plan view: the main window's element table drawn as it stands, with the
// continuity findings listed beside it and marked on the line.
//
// Element table (TextTable, redrawn at each change) -> survey::SampledLine
// (polylines cached per table revision) + survey::CheckElementTable (findings,
// limits from SeamLimitEdit and KinkLimitEdit) -> PaintPlan; the mouse position
// -> survey::InverseStation (after the mouse rests) -> ReadoutLabel.
// A finding chosen in the list or clicked on the plan selects its cell in the
// element table. Across the line's station equations the labels, the DXF and
// the readout give displayed stations.
#include "views/zoomcanvas.h"

#include "core/line/alignment.h"
#include "core/line/sampledline.h"
#include "core/stations/stationfield.h"

#include <QWidget>
#include <functional>

class DialogService;
class ParameterTable;
class QAbstractItemModel;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class PlanCanvas : public ZoomCanvas {
    Q_OBJECT
public:
    PlanCanvas(const survey::SampledLine &line, QWidget *parent = nullptr);
    views::PlanOverlay &overlay() { return m_overlay; }
    const views::PlanOverlay &overlay() const { return m_overlay; }
    void refit() { fitIfLost(); }
    // The finding marked within reach of a point of the view, or -1.
    int findingAt(const QPointF &screen) const;

protected:
    std::optional<QRectF> worldBounds() const override;
    void paintContent(QPainter &painter) override;
    QMarginsF fitMargins() const override;

private:
    const survey::SampledLine &m_line;
    views::PlanOverlay m_overlay;
};

class PlanWindow : public QWidget {
    Q_OBJECT
public:
    // leftDistance, rightDistance: the main window's side-stake distance boxes;
    // fileLabel: its label naming the open file (for the sheet's title block).
    PlanWindow(DialogService &dialogs, ParameterTable &elementGrid, QLineEdit *leftDistance, QLineEdit *rightDistance,
               QLabel *fileLabel, QWidget *parent = nullptr);

    const survey::ContinuityFindings &Findings() const { return Canvas->overlay().findings; }
    const survey::SampledLine &Line() const { return m_line; }
    // Where the measured point and its foot come from (the inverse window);
    // asked again by ShowMeasuredPoint.
    void setMeasuredPointSource(std::function<std::optional<views::MeasuredPoint>()> source);
    void ShowMeasuredPoint();
    // Where the drawing takes the line's equations, and the table whose
    // changes redraw it.
    void setEquations(survey::EquationSource source, const QAbstractItemModel &table);

    void FitClick();     // "全图": fit the line to the view
    void RecheckClick(); // "重新检查": the check with the limits in SeamLimitEdit and KinkLimitEdit
    void ExportClick();  // "导出图形": DXF, PNG or PDF by the chosen file's suffix
    void FindingChosen(); // marked, and its cell selected in the element table
    // The readout for a point of the plan (easting, northing): station, side
    // and offset from the inverse search, and the coordinates.
    void ShowReadout(const QPointF &world);

    PlanCanvas *Canvas;
    QListWidget *FindingList;
    QLineEdit *SeamLimitEdit; // mm
    QLineEdit *KinkLimitEdit; // seconds
    QPushButton *RecheckButton;
    QPushButton *FitButton;
    QComboBox *SheetBox;
    QPushButton *ExportButton;
    QLabel *ReadoutLabel;
    QTimer *ReadoutTimer; // waits for the mouse to rest before the inverse search

    // Time the mouse must rest before the readout's inverse search, ms.
    static constexpr int ReadoutDelayMs = 150;

private:
    QWidget *createFindingsPanel();
    QLayout *createLimitsRow();
    QLayout *createBottomRow();
    void connectCanvas();
    void refresh();
    void sideDistancesChanged();
    void canvasClicked(const QPointF &screen);

    DialogService &m_dialogs;
    ParameterTable &m_grid;
    QLineEdit *m_leftDistance;
    QLineEdit *m_rightDistance;
    QLabel *m_fileLabel;
    std::function<std::optional<views::MeasuredPoint>()> m_measuredSource;
    survey::EquationSource m_equations;
    survey::SampledLine m_line;
    survey::Alignment m_alignment;
    QPointF m_readoutAt;
};
