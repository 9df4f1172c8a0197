#pragma once
// The design cross-section at one station, drawn: the finished surface of
// both sides from edge to edge (left on the left, looking up the stations),
// the centre line, each part's edges, and a point at its offset and height
// (the measured one, or the one computed). Heights are exaggerated to fill
// the height of the widget, as a cross-section drawing does.
#include "road/designsectionplot.h"

class RoadSectionPlot : public DesignSectionPlot {
    Q_OBJECT
public:
    explicit RoadSectionPlot(QWidget *parent = nullptr);

    void setSection(const survey::RoadSectionAt &section, double pointOffset, double pointHeight, QString caption);

protected:
    void drawSection(QPainter &painter, const QRectF &area) override;

private:
    QPointF m_point; // (offset, height)
};
