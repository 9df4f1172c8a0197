#pragma once
// The profile view: the whole-line elevation window's profile table drawn as
// it stands (redrawn at each change), its continuity findings, an optional
// ground line from a "station,elevation" file, and its export.
//
// Profile table (+ the route's station range from the element table) ->
// ReadProfileData + ElevationAtStation (design line) +
// survey::CheckProfileTable -> PaintProfile. Across the route's station
// equations the labels, the exports and the readout give displayed stations.
#include "views/profilepainter.h"
#include "views/zoomcanvas.h"
#include "core/stations/stationfield.h"

#include <QWidget>

class DialogService;
class QAbstractItemModel;
class ParameterTable;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;

class ProfileCanvas : public ZoomCanvas {
    Q_OBJECT
public:
    ProfileCanvas(const survey::TextTable &table, const survey::Alignment &route, QWidget *parent = nullptr);
    views::ProfileOverlay &overlay() { return m_overlay; }
    const std::optional<views::ProfileData> &data() const { return m_data; }
    // Reads the table again and keeps the view unless the drawing left it.
    void reload();
    // The route's equations the labels are written across (on the next reload).
    void setEquations(const survey::StationEquations &equations) { m_equations = equations; }
    const survey::StationEquations &equations() const { return m_equations; }

protected:
    std::optional<QRectF> worldBounds() const override;
    void paintContent(QPainter &painter) override;
    double verticalFactor() const override { return views::ProfileExaggeration; }
    QMarginsF fitMargins() const override { return views::ProfileFitMargins(font()); }

private:
    const survey::TextTable &m_table;
    const survey::Alignment &m_route;
    std::optional<views::ProfileData> m_data;
    views::ProfileOverlay m_overlay;
    survey::StationEquations m_equations;
};

class ProfileViewWindow : public QWidget {
    Q_OBJECT
public:
    // route: the main window's element table, whose start and end the profile marks.
    ProfileViewWindow(DialogService &dialogs, ParameterTable &profileGrid, const survey::Alignment &route,
                      QWidget *parent = nullptr);

    void FitClick();        // "全图"
    void GroundLineClick(); // "地面线": reads a ground line file
    void ExportClick();     // "导出图形": DXF, PNG or PDF by the chosen file's suffix
    void FindingChosen();   // selects the finding's cell in the profile table
    // Where the drawing takes the route's equations, and the table whose
    // changes redraw it.
    void setEquations(survey::EquationSource source, const QAbstractItemModel &table);

    ProfileCanvas *Canvas;
    QListWidget *FindingList;
    QPushButton *FitButton;
    QPushButton *GroundLineButton;
    QPushButton *ExportButton;
    QLabel *ReadoutLabel; // station and elevation under the mouse

private:
    QLayout *createFindingsList();
    QLayout *createBottomRow();
    void refresh();

    DialogService &m_dialogs;
    ParameterTable &m_grid;
    survey::EquationSource m_equations;
};
