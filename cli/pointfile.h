#pragma once
// Measured points: a CSV file, one point a line, "name,X,Y" or "name,X,Y,Z".
//
// The name may be empty; fields may be quoted as usual for CSV ("a,b" and
// doubled quotes inside); blanks around an unquoted field are dropped. Blank
// lines and lines whose first non-blank character is # are skipped, and so
// are empty fields after the last one (spreadsheet programs add them). The
// bytes are read by the one rule of core/files/textcodec.h (a byte-order mark, else
// UTF-8 when valid, else GB18030). A zero byte is taken as a broken line.
//
// The coordinates stay texts here: the computation reads them with
// ParseNumber, so a point whose number does not read is one row left out,
// while a line that is not a point at all (wrong field count, broken quoting)
// stops the run before it starts.
#include "core/files/linereader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>


namespace cli {

struct PointRecord {
    long long line = 0;  // 1-based line of the file
    QString name;
    QStringList coords;  // X, Y (and Z) as written
};

// Decodes and splits the whole bytes of a point file: the plain reading that
// PointFile's streamed one must agree with. source names the file in
// messages. Throws FatalError with source, line and what is wrong.
std::vector<PointRecord> ParsePoints(const QByteArray &bytes, int coordinateCount, const QString &source);

// Points handed out a chunk at a time, so that a run holds one chunk, never
// all the points.
class PointSource {
public:
    virtual ~PointSource() = default;
    // The next points, at most `max`; empty once every point was taken.
    // Throws FatalError.
    virtual std::vector<PointRecord> take(size_t max) = 0;
    // How many points there are, or -1 when that is known only at the end.
    virtual long long count() const = 0;
    // "points file 'a.csv'": the source in messages.
    virtual QString name() const = 0;
};

// Points already in memory (benchmarks, tests).
class PointList final : public PointSource {
public:
    PointList(std::vector<PointRecord> points, QString name);
    std::vector<PointRecord> take(size_t max) override;
    long long count() const override { return static_cast<long long>(m_points.size()); }
    QString name() const override { return m_name; }
private:
    std::vector<PointRecord> m_points;
    size_t m_next = 0;
    QString m_name;
};

// The longest line of a point file, bytes: a point is a few dozen; a longer
// line is no point file (or a device that never ends a line, /dev/zero).
constexpr qint64 MaxPointLineBytes = 64 * 1024;

// A point file ("-" = standard input) read as a stream: memory stays flat
// however many points it holds. A file that can be read twice is first read
// through once, so that the encoding is chosen by the whole text and a line
// that is not a point stops the run before any row is written, as they would
// be with the whole file in memory. Standard input from a pipe is read once:
// its encoding is settled by its first non-ASCII line, its point count is
// known only when its first few thousand points are all it holds, and a
// broken line after those stops the run where it stands.
class PointFile final : public PointSource {
public:
    // Throws FatalError.
    PointFile(const QString &fileName, int coordinateCount);
    // Points from an open device (one that isSequential() is read once).
    PointFile(QIODevice &device, int coordinateCount, const QString &name);
    ~PointFile() override;
    std::vector<PointRecord> take(size_t max) override;
    long long count() const override { return m_count; }
    QString name() const override { return m_name; }
private:
    void start();
    [[noreturn]] void fail(survey::TextLineReader::Status status, long long line) const;
    std::optional<PointRecord> nextPoint(survey::TextLineReader &lines) const;
    // The next line checked as nextPoint would read it: whether it holds a
    // point; nothing at the end. Throws as nextPoint does.
    std::optional<bool> countPoint(survey::TextLineReader &lines) const;
    QFile m_file;
    QIODevice *m_device = nullptr;
    QString m_name;
    int m_coordinates;
    long long m_count = -1;
    std::unique_ptr<survey::TextLineReader> m_lines;
    // Points of a stream read before the run starts, bounded.
    static constexpr size_t kPointsReadAhead = 4096;
    std::vector<PointRecord> m_ahead;
    size_t m_aheadNext = 0;
    bool m_ended = false; // the reader reached the end of the text
};

// "points file 'a.csv', line 7 (P7)": how a row is named in messages.
QString PointRowName(const QString &source, const PointRecord &p);
QString PointSourceName(const QString &fileName);

} // namespace cli
