#pragma once
// The design cross-section at one station, drawn: the finished surface of
// both sides from edge to edge (left on the left, looking up the stations),
// the centre line, each part's edges, and a point at its offset and height
// (the measured one, or the one computed). Heights are exaggerated to fill
// the height of the widget, as a cross-section drawing does.
#include "core/road/crosssection.h"

#include <QWidget>
#include <optional>

class RoadSectionPlot : public QWidget {
    Q_OBJECT
public:
    explicit RoadSectionPlot(QWidget *parent = nullptr);

    void setSection(const survey::RoadSectionAt &section, double pointOffset, double pointHeight, QString caption);
    void clear();
    bool hasSection() const { return m_section.has_value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<survey::RoadSectionAt> m_section;
    double m_pointOffset = 0;
    double m_pointHeight = 0;
    QString m_caption;
};
