#pragma once
// What the road's section plots share: the section and caption they show, the
// white ground and the caption line they are drawn on, and the scale and marks
// of the drawing (DesignSectionScale, DrawSectionLine, DrawSectionPoint). Each
// plot draws its own lines over the section in drawSection.
#include "core/road/crosssection.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <limits>
#include <optional>
#include <vector>

class QPainter;
class QPen;

class DesignSectionPlot : public QWidget {
    Q_OBJECT
public:
    void clear();
    bool hasSection() const { return m_section.has_value(); }

protected:
    DesignSectionPlot(const QString &accessibleName, QSize minimumSize, QWidget *parent);

    // Keeps the section and its caption, which is also the accessible description, and redraws.
    void showSection(const survey::RoadSectionAt &section, QString caption);
    const survey::RoadSectionAt &section() const { return *m_section; }

    // The drawing over the section, antialiased, inside `area`: the widget
    // less its margins and the caption line above.
    virtual void drawSection(QPainter &painter, const QRectF &area) = 0;

    void paintEvent(QPaintEvent *event) final;

private:
    std::optional<survey::RoadSectionAt> m_section;
    QString m_caption;
};

// What a drawing spans: offsets from left to right, heights from low to high.
struct SectionExtent {
    double left = 0;
    double right = 0;
    double low = 0;
    double high = 0;

    void take(QPointF p);
    void take(const std::vector<QPointF> &points);
};

// Offsets fill the width of the area; heights fill its height, over at least
// `leastSpan` metres and at most `mostExaggeration` times the scale of
// offsets, centred up and down when that holds them below the area's height.
class DesignSectionScale {
public:
    DesignSectionScale(const QRectF &area, SectionExtent extent, double leastSpan,
                       double mostExaggeration = std::numeric_limits<double>::infinity());

    // (offset, height) to the widget's pixels.
    QPointF map(QPointF p) const;
    double low() const { return m_extent.low; }
    double high() const { return m_extent.high; }

private:
    QRectF m_area;
    SectionExtent m_extent;
    double m_sx = 1;
    double m_sy = 1;
    double m_base = 0;
};

// The pixels a point mark reaches from its centre.
inline constexpr int SectionPointRadius = 4;

// The centre line, dashed grey, from the lowest height drawn to the highest.
void DrawSectionCentreLine(QPainter &painter, const DesignSectionScale &scale);
// A line through the points, (offset, height) each; nothing for fewer than two.
void DrawSectionLine(QPainter &painter, const DesignSectionScale &scale, const std::vector<QPointF> &points,
                     const QPen &pen);
// A filled round mark at the point.
void DrawSectionPoint(QPainter &painter, const DesignSectionScale &scale, QPointF point, const QColor &colour);
