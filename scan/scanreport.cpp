/*
 * Turns one ScanReportData into a workbook, either in memory or streamed to a file, and into a
 * PDF. Both workbook paths take their rows from a temporary ScanResultModel and their further
 * sheets from SummarySheets, so the two hold the same texts. The PDF paints a page of totals and a
 * station chart, then one section plot for each of the worst bands. Statistics judged on assigned
 * sections switch the summary sheets to their section form and add lines to the PDF's first page.
 */
#include "scan/scanreport.h"
#include "scan/scanresultmodel.h"
#include "scan/scanstations.h"
#include "scan/sectionplot.h"
#include "scan/stationchart.h"

#include "automation/workbook.h"
#include "automation/xlsxfile.h"
#include "core/base/calcerror.h"
#include "core/base/messages.h"
#include "core/base/numberformat.h"
#include "core/tunnel/scanstatstable.h"
#include "core/tunnel/sectionstatstable.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace {

// Section plots in the PDF: the worst bands, one a page.
constexpr std::size_t kPdfSectionPages = 6;
constexpr int kPdfResolution = 150; // dots per inch: sharp lines, small files

void WriteRows(automation::Worksheet &sheet, const QStringList &header, const QList<QStringList> &rows)
{
    // Sheet cells count from 1 and the header takes row 1, so rows[0] lands in row 2.
    for (int c = 0; c < header.size(); ++c)
        sheet.setCell(1, c + 1, header[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            sheet.setCell(r + 2, c + 1, rows[r][c]);
}

// The first page's lines of a scan judged on assigned sections: the file
// and layer, then one line per section type.
QStringList SectionTypeLines(const ScanSectionReport &s)
{
    const auto m = [](double v) { return survey::FormatGeneral(survey::Round3(v)); };
    QStringList lines{QStringLiteral("断面分配表：%1　　判断层：%2　　侵限 %3 点，未分配断面 %4 点　　方量按平均断面法")
                          .arg(s.fileName, s.layer)
                          .arg(s.statistics->intrusions)
                          .arg(s.statistics->noSection)};
    // Each arg call fills the lowest-numbered markers still left, so the calls must stay in the
    // order of the numbers in the text.
    for (const survey::SectionTypeTotals &t : s.statistics->types)
        lines.append(QStringLiteral("%1（%2）：分配 %3 m，断面 %4，测点 %5，超限 %6，最大超挖 %7 m，最大欠挖 %8 m，"
                                    "超挖面积 %9 m²，欠挖面积 %10 m²，超挖方量 %11 m³，欠挖方量 %12 m³")
                         .arg(t.supportClass.isEmpty() ? QStringLiteral("—") : t.supportClass, t.outline, m(t.assignedLength))
                         .arg(t.sections)
                         .arg(t.stats.count)
                         .arg(t.stats.failing)
                         .arg(m(t.stats.maxOver), m(t.stats.maxUnder), m(t.overArea), m(t.underArea), m(t.overVolume),
                              m(t.underVolume)));
    return lines;
}

} // namespace

std::vector<survey::BandStatistics> WorstBands(const survey::ScanStatistics &s, std::size_t count)
{
    // A copy is sorted, so the caller's bands keep their order along the tunnel.
    std::vector<survey::BandStatistics> bands = s.bands;
    std::stable_sort(bands.begin(), bands.end(), [](const auto &a, const auto &b) {
        // Bands with 5, 9 and 9 failing points and largest amounts 0.30, 0.10 and 0.20 come out as
        // third, second, first: the count decides before the amount. The stable sort leaves full
        // ties in their original order.
        if (a.failing != b.failing)
            return a.failing > b.failing;
        return std::max(a.maxOver, a.maxUnder) > std::max(b.maxOver, b.maxUnder);
    });
    if (bands.size() > count)
        bands.resize(count);
    return bands;
}

namespace {

// Shared by ScanWorkbook and WriteScanWorkbook, so that the first sheet has the same name in both.
const QString ResultSheetName = QStringLiteral("超欠挖结果");

// A sheet after the result table: its name, header and rows.
struct SummarySheet {
    QString name;
    QStringList header;
    QList<QStringList> rows;
};

// The statistics (per band, or per band and section and then per section
// type for a scan judged on assigned sections) and the bad lines.
QList<SummarySheet> SummarySheets(const ScanReportData &d)
{
    QList<SummarySheet> sheets;
    // The statistics pointer alone chooses the section form, and sections is then dereferenced, so
    // whoever sets statistics must set sections as well. The places are not needed here.
    if (const ScanSectionReport &s = d.sections; s.statistics) {
        sheets.append({QStringLiteral("统计"), survey::SectionStatisticsHeader(),
                       SectionStatisticsTexts(*s.statistics, *s.sections, {}, d.equations)});
        sheets.append({QStringLiteral("断面类型统计"), survey::SectionTypeHeader(), survey::SectionTypeRows(*s.statistics)});
    } else {
        sheets.append({QStringLiteral("统计"), survey::ScanStatisticsHeader(), ScanStatisticsTexts(d.statistics, d.equations)});
    }
    QList<QStringList> bad;
    if (d.badLines)
        for (const survey::BadLine &b : *d.badLines)
            bad.append({QString::number(b.line), b.why, b.text});
    // Added even without bad lines, as a sheet with only its header, so the list of sheets does
    // not depend on them.
    sheets.append({QStringLiteral("坏行"), {QStringLiteral("行号"), QStringLiteral("原因"), QStringLiteral("内容")}, bad});
    return sheets;
}

// The result table's model over the data's arrays (a copy of them).
void FillModel(ScanResultModel &model, const ScanReportData &d)
{
    // The order matters: setResults drops any sections, so setSections has to come after it.
    // points and results are dereferenced unchecked and must be set. The section columns appear
    // only when both the sections and the places are given.
    model.setResults(*d.points, *d.results);
    model.setTolerance(d.tolerance);
    model.setEquations(d.equations);
    if (d.sections.sections && d.sections.places)
        model.setSections(d.sections.sections, *d.sections.places);
}

} // namespace

std::unique_ptr<automation::Workbook> ScanWorkbook(const ScanReportData &d)
{
    auto book = std::make_unique<automation::Workbook>(QStringLiteral("scan"));
    automation::Worksheet *results = book->addSheet(ResultSheetName);
    ScanResultModel model;
    FillModel(model, d);
    const QStringList header = model.headerTexts();
    for (int c = 0; c < header.size(); ++c)
        results->setCell(1, c + 1, header[c]);
    for (int r = 0; r < model.rowCount(); ++r) {
        // Empty texts, such as the station of a point that was not checked, get no cell at all.
        // Model row 0 goes to sheet row 2, below the header.
        const QStringList row = model.rowTexts(r);
        for (int c = 0; c < row.size(); ++c)
            if (!row[c].isEmpty())
                results->setCell(r + 2, c + 1, row[c]);
    }
    for (const SummarySheet &sheet : SummarySheets(d))
        WriteRows(*book->addSheet(sheet.name), sheet.header, sheet.rows);
    return book;
}

void WriteScanWorkbook(const ScanReportData &d, const QString &path)
{
    // Row after row into the file's scratch copy: a million rows never stand
    // in memory as a workbook.
    const QList<SummarySheet> summaries = SummarySheets(d);
    // The row writer wants every sheet name when it is opened, which is why the summaries are made
    // before the first result row is written.
    QStringList names{ResultSheetName};
    for (const SummarySheet &sheet : summaries)
        names.append(sheet.name);
    automation::XlsxRowWriter book(path, names);
    ScanResultModel model;
    FillModel(model, d);
    book.writeRow(model.headerTexts());
    for (int r = 0; r < model.rowCount(); ++r) {
        // Called before rows 0, 2000, 4000 and so on. A throw leaves the function before commit is
        // reached.
        if (d.step && r % ReportStepRows == 0)
            d.step();
        book.writeRow(model.rowTexts(r));
    }
    for (int i = 0; i < summaries.size(); ++i) {
        // Sheet 0 holds the result table, so summary i goes to sheet i + 1. Each sheet is written
        // to its end before the next is chosen.
        book.setSheet(i + 1);
        book.writeRow(summaries[i].header);
        for (const QStringList &row : summaries[i].rows)
            book.writeRow(row);
    }
    // commit is given step too, so the caller can still stop while the file itself is being made.
    book.commit(d.step);
}

void WriteScanPdf(const ScanReportData &d, const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setResolution(kPdfResolution);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                                  QPageLayout::Millimeter));
    pdf.setTitle(QStringLiteral("隧道超欠挖检测报告"));
    QPainter p;
    // A path that cannot be opened shows up here, when the painter starts on the PDF device, and
    // becomes a CalcError naming the file.
    if (!p.begin(&pdf))
        throw survey::CalcError(survey::CannotWriteFileText(path));
    // The device's width and height cover the area inside the margins, in dots: 273 by 186 mm at
    // 150 dots per inch is about 1612 by 1098.
    const QRectF page(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
    PaintScanReportFirstPage(p, page, d);
    for (const survey::BandStatistics &band : WorstBands(d.statistics, kPdfSectionPages)) {
        // The first page is open from begin(), so a new page is started before each plot, not
        // after it; no blank page is left at the end.
        pdf.newPage();
        // With assigned sections the line can differ from band to band, so bandOutline, when set,
        // takes the place of the common outline.
        const QList<QPointF> outline = d.bandOutline ? d.bandOutline(band) : d.outline;
        PaintSectionPlot(p, page, MakeSectionPlot(outline, *d.results, d.tolerance, band, d.equations));
    }
    p.end();
}

void PaintScanReportFirstPage(QPainter &p, const QRectF &page, const ScanReportData &d)
{
    // All sizes derive from the page height, so the layout scales with the device. At 1098 dots a
    // unit is 18.3, which gives a title of 29 pixels and text of 18.
    const double unit = page.height() / 60; // one text line

    QFont title = p.font();
    title.setPixelSize(static_cast<int>(unit * 1.6));
    title.setBold(true);
    QFont text = title;
    text.setBold(false);
    text.setPixelSize(static_cast<int>(unit));
    p.setFont(title);
    p.drawText(QRectF(0, 0, page.width(), unit * 2.2), Qt::AlignHCenter, QStringLiteral("隧道超欠挖检测报告"));
    p.setFont(text);
    const survey::BandStatistics &t = d.statistics.total;
    // Tolerances are held in metres and printed in millimetres, so 0.05 reads 50. The number of
    // points shown adds those off the section and the failed ones to t.count.
    QStringList lines = {
        QStringLiteral("点文件：%1　　生成时间：%2").arg(d.sourceName, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
        QStringLiteral("里程范围：%1 ～ %2　　断面间距 %3 m　　欠挖容许 %4 mm　　超挖允许 %5 mm")
            .arg(StationLabel(d.equations, t.from), StationLabel(d.equations, t.to), survey::FormatGeneral(d.bandWidth),
                 survey::FormatGeneral(d.tolerance.underTolerance * 1000),
                 survey::FormatGeneral(d.tolerance.overAllowance * 1000)),
        QStringLiteral("测点 %1：超挖 %2，欠挖 %3，超出断面 %4，计算失败 %5，坏行 %6")
            .arg(t.count + d.statistics.outside + d.statistics.failed)
            .arg(t.over)
            .arg(t.under)
            .arg(d.statistics.outside)
            .arg(d.statistics.failed)
            .arg(d.badLines ? static_cast<long long>(d.badLines->size()) : 0LL),
        QStringLiteral("最大超挖 %1 m，最大欠挖 %2 m，平均 %3 m，超限 %4 点（%5%）")
            .arg(survey::FormatGeneral(survey::Round3(t.maxOver)), survey::FormatGeneral(survey::Round3(t.maxUnder)),
                 survey::FormatGeneral(survey::Round3(t.mean)))
            .arg(t.failing)
            .arg(survey::FormatGeneral(survey::RoundDigits(t.failingShare() * 100, 1))),
    };
    if (const ScanSectionReport &s = d.sections; s.statistics)
        lines.append(SectionTypeLines(d.sections));
    // Starts below the title's 2.2 units. The four fixed lines take 1.5 units each and bring y to
    // 8.6, so the chart gets the 50.4 units from 9.6 down. Each further line for sections or their
    // types takes 1.5 units away from the chart.
    double y = unit * 2.6;
    for (const QString &l : lines) {
        p.drawText(QRectF(unit, y, page.width() - 2 * unit, unit * 1.5), Qt::AlignLeft, l);
        y += unit * 1.5;
    }
    StationChartData chart{d.statistics, d.tolerance, 0, 0, d.equations};
    PaintStationChart(p, QRectF(0, y + unit, page.width(), page.height() - y - unit), chart);
}
