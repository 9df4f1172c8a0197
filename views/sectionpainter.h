#pragma once
// The tunnel section, painted on any QPainter: the view window, a PNG image
// and a PDF sheet all draw through PaintSection. The outline (each arc in its
// element's colour, with its radius inside it, and the joints), the section's
// axes (the design centre line Yn = 0 and the base elevation Xn = 0), the
// station of the section when a point was checked, and that point with its
// verdict ("超挖0.35" outside, "欠挖0.35" inside).
//
// World: x = Yn across (right positive), y = Xn up, metres; the outline is
// the section table read as an element table (survey::SampledLine).
#include "views/planpainter.h"

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

class QFont;

namespace views {

// A lining layer of an assigned section: a parallel line outside the drawn
// outline (the design inner outline).
struct SectionLayerLine {
    QString name;  // "二衬", "初支", "开挖轮廓线"
    double offset = 0; // metres outside the inner outline
    QColor colour;
};

// The three layers of a section whose 二衬, 初支 and 预留变形量 are given,
// metres: the back of the lining, the face of the primary support (lining
// and reserve) and the excavation line (all three).
std::vector<SectionLayerLine> SectionLayerLines(double lining, double support, double reserve);

// A layer's line: the outline's sampled points moved `offset` metres to the
// right of its running direction (outwards), as (X = Xn, Y = Yn); on an arc
// the arc of the same centre with the radius grown by the offset.
QList<QPointF> LayerPoints(const survey::SampledElement &element, double offset);

// A checked point in the section's system and the verdict text written for it.
struct SectionMark {
    double Xn = 0; // height above the base point, m
    double Yn = 0; // across, right positive, m
    QString verdict;
    // The label of the point's station on the route ("K0+120", across
    // station equations the displayed one, "K0+240(2)"), when it lies on the route.
    std::optional<QString> station;
    // The layers of the assigned section the point was judged on, drawn
    // outside the outline; none when it was judged on one outline.
    std::vector<SectionLayerLine> layers{};
};

inline const QColor OverColour{0xd0, 0x00, 0x00};
inline const QColor UnderColour{0x00, 0x40, 0xd0};

// "隧道断面图", with the checked point's station when there is one: "隧道断面图 K0+120".
QString SectionTitle(const std::optional<SectionMark> &mark);

// The outline's box, and the checked point's also far outside it; nothing
// without an outline.
std::optional<QRectF> SectionBounds(const survey::SampledLine &outline, const std::optional<SectionMark> &mark);

// Room a fitted section leaves around it for its labels, pixels.
QMarginsF SectionFitMargins(const QFont &font, const std::optional<SectionMark> &mark);

void PaintSection(QPainter &painter, const survey::SampledLine &outline, const CanvasViewport &view,
                  const std::optional<SectionMark> &mark);

} // namespace views
