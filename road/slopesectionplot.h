#pragma once
// A cross-section with its side slopes, drawn: the road's finished surface
// from edge to edge (left on the left, looking up the stations), each side's
// slope from its hinge through the ditch, stages and berms to the catch point
// (坡口 or 坡脚, marked and named), the ground line, and the measured shots.
// Heights are exaggerated to fill the widget when the section is flat.
#include "core/road/slopeline.h"
#include "road/designsectionplot.h"

class SlopeSectionPlot : public DesignSectionPlot {
    Q_OBJECT
public:
    explicit SlopeSectionPlot(QWidget *parent = nullptr);

    // One side: its slope to the catch point (to the last stage's reach when
    // there is none), and the ground across it, offsets outwards.
    struct Side {
        std::optional<survey::SlopeLine> slope;
        std::optional<survey::CatchPoint> catchPoint;
        std::vector<survey::SlopeVertex> ground;
    };
    // Shots are (signed offset, height), left negative.
    void setSection(const survey::RoadSectionAt &section, Side left, Side right, std::vector<QPointF> shots,
                    QString caption);

protected:
    void drawSection(QPainter &painter, const QRectF &area) override;

private:
    Side m_sides[2];
    std::vector<QPointF> m_shots;
};
