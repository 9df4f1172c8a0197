#pragma once
// The section view: the tunnel outline of the one-click window's section
// table drawn by PaintSection, with the last checked point, its verdict and
// station, and its export (DXF, PNG or PDF).
//
// Section table -> survey::SampledLine (x = Yn across, y = Xn up, the plan's
// mapping) -> the outline; the last check is asked from the one-click window
// through the function handed in, each time the view refreshes.
//
// With a section assignment (setAssignment), the one-click window's point is
// judged again on the section its station's range gives, against the layer
// chosen here: the view then draws that section's design inner outline with
// its layers (二衬, 初支, 开挖轮廓线) and the point in that section's system.
#include "views/sectionpainter.h"
#include "views/zoomcanvas.h"

#include "core/files/texttable.h"
#include "core/line/sampledline.h"
#include "core/tunnel/scanpoints.h"
#include "core/tunnel/tunnel.h"

#include <QWidget>
#include <functional>
#include <memory>

class DialogService;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;

namespace survey {
class CentreLine;
struct TunnelSections;
} // namespace survey

class SectionCanvas : public ZoomCanvas {
    Q_OBJECT
public:
    explicit SectionCanvas(const survey::SampledLine &outline, QWidget *parent = nullptr);
    // The outline drawn: the one-click window's, or an assigned section's.
    void setOutline(const survey::SampledLine &outline) { m_outline = &outline; }
    const survey::SampledLine &outline() const { return *m_outline; }
    std::optional<views::SectionMark> &mark() { return m_mark; }
    const std::optional<views::SectionMark> &mark() const { return m_mark; }
    void refit() { fitIfLost(); }

protected:
    std::optional<QRectF> worldBounds() const override;
    void paintContent(QPainter &painter) override;
    QMarginsF fitMargins() const override { return views::SectionFitMargins(font(), m_mark); }

private:
    const survey::SampledLine *m_outline;
    std::optional<views::SectionMark> m_mark;
};

class SectionViewWindow : public QWidget {
    Q_OBJECT
public:
    using MarkSource = std::function<std::optional<views::SectionMark>()>;
    SectionViewWindow(DialogService &dialogs, const survey::TextTable &sectionTable, MarkSource lastCheck,
                      QWidget *parent = nullptr);

    const survey::SampledLine &Outline() const { return m_outline; }

    // The tunnel's assigned sections (nothing when none is assigned; may
    // throw CalcError for a table that does not read) and the one-click
    // window's measured point (nothing before a run), judged along `route`
    // with `profile`.
    using SectionsSource = std::function<std::shared_ptr<const survey::TunnelSections>()>;
    using PointSource = std::function<std::optional<survey::ScanPoint>()>;
    void setAssignment(const survey::CentreLine &route, const survey::TextTable &profile, SectionsSource sections,
                       PointSource point);
    // Reads the last check again and redraws.
    void Refresh();
    void FitClick();    // "全图"
    void ExportClick(); // "导出图形": DXF, PNG or PDF by the chosen file's suffix

    SectionCanvas *Canvas;
    QPushButton *FitButton;
    QPushButton *ExportButton;
    QLabel *LastCheckLabel; // the verdict and station, or that no point was checked yet
    QComboBox *LayerBox;    // the layer an assigned section judges against, survey::SectionLayer in its order

private:
    QLayout *createBottomRow();
    // The point judged on its assigned section, into the mark and the
    // canvas's outline; the note says why not when it cannot be. A section
    // turned with the road is drawn turned; the turn is returned, so that the
    // point can be drawn where it was measured (the mark holds it turned back,
    // as the results give it).
    std::optional<survey::SectionPlace> judgeOnAssignment(std::optional<views::SectionMark> &mark, QString &note);

    DialogService &m_dialogs;
    survey::SampledLine m_outline;
    MarkSource m_lastCheck;
    const survey::CentreLine *m_route = nullptr;
    const survey::TextTable *m_profile = nullptr;
    SectionsSource m_sections;
    PointSource m_point;
    std::shared_ptr<const survey::TunnelSections> m_shown; // holds the drawn section's table
    std::unique_ptr<survey::TextTable> m_turnedOutline; // the drawn section turned with the road
    std::unique_ptr<survey::SampledLine> m_assignedOutline;
};
