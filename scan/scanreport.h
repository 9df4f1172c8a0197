#pragma once
// The report of a checked scan.
//
// .xlsx: sheet "超欠挖结果" with the result table as the window shows it
// (coordinates, stations and amounts stored as numbers; a scan judged on
// assigned sections with each point's section columns), sheet "统计" with
// the statistics per band, and sheet "坏行" with the lines left out.
// PDF (A4 landscape): a first page with the totals and the chart along the
// tunnel, then the section plots of the worst bands, one a page.
//
// A scan judged on assigned sections: sheet "统计" holds the statistics per
// band and section with areas and volumes, a sheet "断面类型统计" those per
// section type; the PDF's first page names the layer and lists the types,
// and each band is drawn on its own section's line.
#include "core/stations/stationequations.h"
#include "core/tunnel/scanpoints.h"
#include "core/tunnel/scanstats.h"
#include "core/tunnel/sectionstats.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QRectF>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
namespace automation {
class Workbook;
}

// What a scan judged on assigned sections adds to its report.
struct ScanSectionReport {
    const survey::SectionStatistics *statistics = nullptr; // nothing for a scan judged on one outline
    std::shared_ptr<const survey::TunnelSections> sections;
    QString layer;    // the layer judged against
    QString fileName; // the assignment file
    // Each result's place on its section: with sections, the result sheet
    // gives every point's 断面轮廓, 衬砌类型 and 侵限.
    const std::vector<survey::SectionPointPlace> *places = nullptr;
};

struct ScanReportData {
    QString sourceName; // the point file, for the titles
    const std::vector<survey::ScanPoint> *points = nullptr;
    const std::vector<survey::ScanResult> *results = nullptr;
    const std::vector<survey::BadLine> *badLines = nullptr;
    survey::ScanTolerance tolerance;
    survey::ScanStatistics statistics;
    double bandWidth = 1;
    QList<QPointF> outline;
    survey::StationEquations equations{}; // stations are written as displayed across them
    // Called once every ReportStepRows rows of the result table while the
    // workbook is built and again while its file is made; may throw (Esc) to
    // stop, and no file is then written.
    std::function<void()> step{};
    ScanSectionReport sections{};
    // The outline a band is drawn on, when not `outline` for every band.
    std::function<QList<QPointF>(const survey::BandStatistics &)> bandOutline{};
};

// Rows of the result table between two calls of ScanReportData::step.
constexpr int ReportStepRows = 2000;

// Throws CalcError (AutomationError) when the file cannot be written. The
// workbook is written row after row, with constant memory.
void WriteScanWorkbook(const ScanReportData &data, const QString &path);
// The same workbook built whole in memory: the cells WriteScanWorkbook writes.
std::unique_ptr<automation::Workbook> ScanWorkbook(const ScanReportData &data);
void WriteScanPdf(const ScanReportData &data, const QString &path);

// The PDF's first page: title, totals and the chart along the tunnel.
void PaintScanReportFirstPage(QPainter &painter, const QRectF &page, const ScanReportData &data);

// The bands the PDF shows, worst first: most points beyond tolerance, then
// the largest amount; at most `count`.
std::vector<survey::BandStatistics> WorstBands(const survey::ScanStatistics &statistics, std::size_t count);
