#pragma once
// The profile view: the whole-line elevation window's profile table drawn as
// it stands (redrawn at each change), its continuity findings, an optional
// ground line from a "station,elevation" file, and its export.
//
// Profile table (+ the route's station range from the element table) ->
// ReadProfileData + ElevationAtStation (design line) +
// survey::CheckProfileTable -> PaintProfile.
#include "views/profilepainter.h"
#include "views/zoomcanvas.h"

#include <QWidget>

class DialogService;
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
};
