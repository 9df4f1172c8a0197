#pragma once
// The section view: the tunnel outline of the one-click window's section
// table drawn by PaintSection, with the last checked point, its verdict and
// station, and its export (DXF, PNG or PDF).
//
// Section table -> survey::SampledLine (x = Yn across, y = Xn up, the plan's
// mapping) -> the outline; the last check is asked from the one-click window
// through the function handed in, each time the view refreshes.
#include "views/sectionpainter.h"
#include "views/zoomcanvas.h"

#include "core/line/sampledline.h"

#include <QWidget>
#include <functional>

class DialogService;
class QLabel;
class QLayout;
class QPushButton;

class SectionCanvas : public ZoomCanvas {
    Q_OBJECT
public:
    explicit SectionCanvas(const survey::SampledLine &outline, QWidget *parent = nullptr);
    std::optional<views::SectionMark> &mark() { return m_mark; }
    const std::optional<views::SectionMark> &mark() const { return m_mark; }
    void refit() { fitIfLost(); }

protected:
    std::optional<QRectF> worldBounds() const override;
    void paintContent(QPainter &painter) override;
    QMarginsF fitMargins() const override { return views::SectionFitMargins(font(), m_mark); }

private:
    const survey::SampledLine &m_outline;
    std::optional<views::SectionMark> m_mark;
};

class SectionViewWindow : public QWidget {
    Q_OBJECT
public:
    using MarkSource = std::function<std::optional<views::SectionMark>()>;
    SectionViewWindow(DialogService &dialogs, const survey::TextTable &sectionTable, MarkSource lastCheck,
                      QWidget *parent = nullptr);

    const survey::SampledLine &Outline() const { return m_outline; }
    // Reads the last check again and redraws.
    void Refresh();
    void FitClick();    // "全图"
    void ExportClick(); // "导出图形": DXF, PNG or PDF by the chosen file's suffix

    SectionCanvas *Canvas;
    QPushButton *FitButton;
    QPushButton *ExportButton;
    QLabel *LastCheckLabel; // the verdict and station, or that no point was checked yet

private:
    QLayout *createBottomRow();

    DialogService &m_dialogs;
    survey::SampledLine m_outline;
    MarkSource m_lastCheck;
};
