#pragma once
// Where the rows of a run go: CSV on standard output, or a CSV or .xlsx file
// written atomically (the file appears, or replaces an earlier one, only when
// finish() completes it; a run that stops before leaves no partial file). In
// an .xlsx file a cell whose text reads as a number is stored as a number,
// every other text (the degree-minute-second angles among them) as a string,
// and so is every cell of a column the run declares as text: a point named
// "001" stays "001", not 1.
#include <QString>
#include <QStringList>
#include <memory>

namespace cli {

class TableOutput {
public:
    virtual ~TableOutput() = default;
    // Throws FatalError when the row cannot be written.
    virtual void writeRow(const QStringList &cells) = 0;
    // The columns (0-based, as in writeRow) that hold names and other texts,
    // never numbers, whatever they read as. Only a workbook keeps the type.
    virtual void setTextColumns(const QList<int> &) {}
    // Completes the output (commits a file). Throws FatalError on failure.
    virtual void finish() = 0;
};

enum class OutputKind { Stdout, Csv, Xlsx };
// The kind an --out path asks for (empty = standard output). A name that is
// neither .csv nor .xlsx is a UsageError, so that a parameter file can never
// be overwritten by mistake.
OutputKind OutputKindFor(const QString &path);
// Throws UsageError when this build cannot write that kind; the one place to
// switch workbook output on.
void CheckOutputAvailable(OutputKind kind);

// Throws FatalError when an .xlsx output cannot hold that many rows (the
// header counted), so that a run too long for a sheet stops before it
// computes anything.
void CheckRowsFit(const QString &path, long long rows);

// Opens the output an --out value names (empty = standard output).
std::unique_ptr<TableOutput> OpenTableOutput(const QString &path);

// Takes rows and drops them (benchmarks).
class DiscardOutput : public TableOutput {
public:
    void writeRow(const QStringList &cells) override { m_rows += cells.isEmpty() ? 0 : 1; }
    void finish() override {}
    long long rows() const { return m_rows; }
private:
    long long m_rows = 0;
};

} // namespace cli
