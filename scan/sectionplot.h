#pragma once
// The section plot of one station band: the design outline of the section
// table, the over-break allowance as a dashed line outside it, and the
// band's points placed by their section coordinates (height Xn up,
// horizontal Yn to the right, looking along the route), coloured by verdict
// and tolerance, with the amounts written at the worst over-break and
// under-break. PaintSectionPlot draws into any painter, so the window and
// the PDF report show the same picture.
#include "core/stations/stationequations.h"
#include "core/tunnel/scanstats.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

class QPainter;

namespace survey {
class TextTable;
}

struct SectionPlotData {
    struct Dot {
        QPointF at; // (Yn, Xn), metres
        QColor colour;
    };
    struct Note {
        QPointF at;
        QString text;
        QColor colour;
    };
    QList<QPointF> outline;   // (Yn, Xn), metres, right foot over the crown to the left foot
    QList<QPointF> allowance; // the outline moved out by the (exaggerated) over-break allowance
    QList<QPointF> measured;  // the dots in order along the outline
    std::vector<Dot> dots;
    std::vector<Note> notes;
    QString title;
    QString subtitle;
};

// The outline of a section table sampled densely enough for a smooth curve,
// as (Yn, Xn); empty when the table holds no readable outline.
QList<QPointF> SampleOutline(const survey::TextTable &section);
// The outline moved outwards (to its right) by a distance in metres.
QList<QPointF> OffsetOutline(const QList<QPointF> &outline, double distance);

// Over-break and under-break are drawn this many times their size: a
// 100 mm over-break is invisible next to an 11 m wide section.
inline constexpr int SectionPlotExaggeration = 10;
// A section point moved away from its nearest outline point by the exaggeration.
QPointF Exaggerated(const QList<QPointF> &outline, const QPointF &point);

// A box moved (not shrunk) to lie inside area, as far as it fits.
QRectF KeptInside(QRectF box, const QRectF &area);

// The plot of the band [from, to) of a checked scan, its stations displayed
// across the equations.
SectionPlotData MakeSectionPlot(const QList<QPointF> &outline, const std::vector<survey::ScanResult> &results,
                                const survey::ScanTolerance &tolerance, const survey::BandStatistics &band,
                                const survey::StationEquations &equations);

void PaintSectionPlot(QPainter &painter, const QRectF &area, const SectionPlotData &data);

class SectionPlot : public QWidget {
    Q_OBJECT
public:
    explicit SectionPlot(QWidget *parent = nullptr);
    void setData(SectionPlotData data);
    const SectionPlotData &plotData() const { return m_data; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SectionPlotData m_data;
};
