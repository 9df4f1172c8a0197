#pragma once
// The chart along the tunnel: per station band the largest over-break
// (upwards) and under-break (downwards) and the mean, in metres against the
// station, with the over-break allowance and the under-break tolerance as
// dashed lines and the band on view marked. PaintStationChart draws into any
// painter (window and PDF report).
#include "core/stations/stationequations.h"
#include "core/tunnel/scanstats.h"

#include <QWidget>

class QPainter;

struct StationChartData {
    survey::ScanStatistics statistics;
    survey::ScanTolerance tolerance;
    double markedFrom = 0; // the band on view; none when markedTo <= markedFrom
    double markedTo = 0;
    survey::StationEquations equations{}; // the axis labels are displayed stations
};

void PaintStationChart(QPainter &painter, const QRectF &area, const StationChartData &data);
// The frame the chart of that area draws its bars and lines in.
QRectF StationChartFrame(const QRectF &area);

class StationChart : public QWidget {
    Q_OBJECT
public:
    explicit StationChart(QWidget *parent = nullptr);
    void setData(StationChartData data);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StationChartData m_data;
};
