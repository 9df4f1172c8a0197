/*
 * Picks the writer for a run's rows from the suffix of the output path and turns write failures
 * into FatalError messages. OpenTableOutput opens the target before any row exists, so an
 * unwritable path fails early; rows then pass through writeRow, and finish() comes last, since a
 * CSV file destroyed without it is discarded. CSV rows go straight to a QSaveFile, while workbook
 * rows go to an XlsxRowWriter once they are known to fit the sheet.
 */
#include "cli/tableoutput.h"
#include "cli/clierror.h"
#include "cli/stopsignal.h"

#include "automation/csvfile.h"
#include "automation/server.h"
#include "automation/workbook.h"
#include "automation/worksheet.h"
#include "automation/xlsxfile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace cli {
namespace {

// Spreadsheet programs on Chinese Windows read a CSV file as UTF-8 only when
// it starts with the byte-order mark; standard output goes to scripts and gets none.
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

class StdoutOutput : public TableOutput {
public:
    void writeRow(const QStringList &cells) override
    {
        const QByteArray bytes = (automation::CsvRow(cells) + QLatin1Char('\n')).toUtf8();
        if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout)
                != static_cast<size_t>(bytes.size())
            || std::ferror(stdout))
            throw FatalError(QStringLiteral("cannot write to standard output"));
    }
    void finish() override
    {
        // Rows may still sit in the stdio buffer, so a full disk behind a redirect can show only
        // here.
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            throw FatalError(QStringLiteral("cannot write to standard output"));
    }
};

class CsvFileOutput : public TableOutput {
public:
    explicit CsvFileOutput(const QString &path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(path), m_file.errorString()));
        // Written in the constructor so that the mark precedes the first row; a run without rows
        // still commits these three bytes.
        write(kUtf8Bom);
    }
    void writeRow(const QStringList &cells) override
    {
        write((automation::CsvRow(cells) + QStringLiteral("\r\n")).toUtf8());
    }
    void finish() override
    {
        if (!m_file.commit())
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(m_file.fileName()), m_file.errorString()));
    }

private:
    void write(const QByteArray &bytes)
    {
        if (m_file.write(bytes) != bytes.size())
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(m_file.fileName()), m_file.errorString()));
    }
    QSaveFile m_file; // discarded unless committed
};

// The rows go to the workbook writer as they come (constant memory); finish()
// completes the workbook, which replaces the file only once it is complete.
class XlsxFileOutput : public TableOutput {
public:
    explicit XlsxFileOutput(const QString &path) : m_path(path)
    {
        // Fails now, not after the run, when the file cannot be written there.
        QSaveFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(path), probe.errorString()));
        // The probe only tests that a file can be created there; cancelled, it leaves an earlier
        // file at the path untouched.
        probe.cancelWriting();
        try {
            m_writer = std::make_unique<automation::XlsxRowWriter>(path);
        } catch (const automation::AutomationError &e) {
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(m_path), e.message()));
        }
    }
    void writeRow(const QStringList &cells) override
    {
        // Counted before the test, so row MaxRows is still accepted and the next one throws.
        ++m_row;
        if (m_row > automation::Worksheet::MaxRows)
            throw FatalError(QStringLiteral("cannot write %1: more than %2 rows do not fit an .xlsx sheet")
                                 .arg(Quoted(m_path))
                                 .arg(automation::Worksheet::MaxRows));
        // Empty cells beyond the last column lose nothing and are cut off by mid() below; a filled
        // one throws. The index is 0-based and the message 1-based, so the first cell too many is
        // reported as column MaxColumns + 1.
        for (qsizetype c = automation::Worksheet::MaxColumns; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                throw FatalError(QStringLiteral("cannot write %1: row %2, column %3 does not fit an .xlsx sheet")
                                     .arg(Quoted(m_path))
                                     .arg(m_row)
                                     .arg(c + 1));
        try {
            m_writer->writeRow(cells.mid(0, automation::Worksheet::MaxColumns));
        } catch (const automation::AutomationError &e) {
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(m_path), e.message()));
        }
    }
    void setTextColumns(const QList<int> &columns) override
    {
        m_writer->setTextColumns(columns);
    }
    void finish() override
    {
        // The last point in this class where a stop signal can prevent the file: no writeRow
        // follows, and the signal is not looked at again once commit() starts.
        ThrowIfStopped();
        try {
            m_writer->commit();
        } catch (const automation::AutomationError &e) {
            throw FatalError(QStringLiteral("cannot write %1: %2").arg(Quoted(m_path), e.message()));
        }
    }

private:
    QString m_path;
    // A pointer, because the writer is created only after the probe has succeeded, inside the try
    // block that translates its errors.
    std::unique_ptr<automation::XlsxRowWriter> m_writer;
    int m_row = 0;
};

std::unique_ptr<TableOutput> OpenXlsxOutput(const QString &path)
{
    CheckOutputAvailable(OutputKind::Xlsx);
    return std::make_unique<XlsxFileOutput>(path);
}

} // namespace

OutputKind OutputKindFor(const QString &path)
{
    if (path.isEmpty())
        return OutputKind::Stdout;
    // Only the part after the last dot counts, in either case: Run.v2.XLSX gives xlsx, while
    // run.csv.bak gives bak and is refused.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return OutputKind::Csv;
    if (suffix == QLatin1String("xlsx"))
        return OutputKind::Xlsx;
    throw UsageError(QStringLiteral("--out: %1 is neither a .csv nor an .xlsx file name").arg(Quoted(path)));
}

void CheckRowsFit(const QString &path, long long rows)
{
    // A count equal to MaxRows passes, as in writeRow; standard output and CSV have no limit. A
    // path with another suffix throws UsageError here already.
    if (OutputKindFor(path) == OutputKind::Xlsx && rows > automation::Worksheet::MaxRows)
        throw FatalError(QStringLiteral("cannot write %1: %2 rows (with the header) do not fit an .xlsx sheet of %3")
                             .arg(Quoted(path))
                             .arg(rows)
                             .arg(automation::Worksheet::MaxRows));
}

void CheckOutputAvailable(OutputKind)
{
    // Every kind is written by this build: CSV directly, .xlsx through the workbook writer.
}

std::unique_ptr<TableOutput> OpenTableOutput(const QString &path)
{
    switch (OutputKindFor(path)) {
    case OutputKind::Stdout:
        return std::make_unique<StdoutOutput>();
    case OutputKind::Csv:
        return std::make_unique<CsvFileOutput>(path);
    case OutputKind::Xlsx:
        return OpenXlsxOutput(path);
    }
    // Reached by no enumerator; it gives the function a value after the switch.
    return nullptr;
}

} // namespace cli
