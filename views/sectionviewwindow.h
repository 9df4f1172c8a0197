#pragma once
// The section view: the tunnel outline of the one-click window's section
// table (its arcs, each with its radius, and the joints), the section's axes
// (the design centre line and the base elevation), and the last checked point
// with its verdict ("超挖0.35" outside, "欠挖0.35" inside).
//
// Section table -> survey::SampledLine (x = Yn across, y = Xn up, the plan's
// mapping) -> the outline; the last check is asked from the one-click window
// through the function handed in, each time the view refreshes.
#include "views/zoomcanvas.h"

#include "core/sampledline.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace views {

// A checked point in the section's system and the verdict text written for it.
struct SectionMark {
    double Xn = 0; // height above the base point, m
    double Yn = 0; // across, right positive, m
    QString verdict;
};

} // namespace views

class SectionCanvas : public ZoomCanvas {
    Q_OBJECT
public:
    explicit SectionCanvas(const survey::SampledLine &outline, QWidget *parent = nullptr);
    std::optional<views::SectionMark> &mark() { return m_mark; }
    void refit() { fitIfLost(); }

protected:
    std::optional<QRectF> worldBounds() const override;
    void paintContent(QPainter &painter) override;

private:
    const survey::SampledLine &m_outline;
    std::optional<views::SectionMark> m_mark;
};

class TFormSectionView : public QWidget {
    Q_OBJECT
public:
    using MarkSource = std::function<std::optional<views::SectionMark>()>;
    TFormSectionView(const survey::TextTable &sectionTable, MarkSource lastCheck, QWidget *parent = nullptr);

    // Reads the last check again and redraws.
    void Refresh();
    void Button1Click(); // "全图"

    SectionCanvas *Image1;
    QPushButton *Button1;
    QLabel *Label1; // the verdict, or that no point was checked yet

private:
    survey::SampledLine m_outline;
    MarkSource m_lastCheck;
};
