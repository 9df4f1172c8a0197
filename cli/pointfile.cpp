/*
 * Turns CSV text into point records of a name and coordinate texts, either from bytes in memory or
 * line by line from a device. Both ways go through ParsePointLine, which splits with WalkCsvLine
 * and throws a FatalError naming source and line. A seekable device is read through and checked
 * first, then rewound, so a bad line anywhere stops the run before any point is handed out; a
 * stream can only have its first points checked ahead. After that, take hands out the points in
 * input order, in chunks. Coordinates stay text here and are not checked as numbers.
 */
#include "cli/pointfile.h"
#include "cli/clierror.h"
#include "cli/terminal.h"

#include "core/files/boundedread.h"
#include "core/files/gridfile.h"
#include "core/files/linereader.h"
#include "core/files/textcodec.h"

#include <QFile>

#include <algorithm>
#include <optional>

namespace cli {
namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Walks the fields of one CSV line, handing each to `fields`: quoted(c) for
// each character between quotes (a doubled quote as one), unquoted(text) for
// an unquoted field from its first non-blank character to the comma, then
// endField(). False (with why) for quoting that does not close or text after
// a closing quote.
template <typename Fields>
bool WalkCsvLine(QStringView line, Fields &fields, QString &why)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    // One turn per field. A comma at the end of the line leads to one more turn, so "a," has two
    // fields, the second empty, and an empty line has one empty field.
    while (true) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // A doubled quote stands for one quote character and does not close the field:
                    // "a""b" in quotes yields a"b.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        fields.quoted(QLatin1Char('"'));
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                fields.quoted(line[i++]);
            }
            if (!closed) {
                why = QStringLiteral("a quoted field is not closed");
                return false;
            }
            while (i < n && IsBlank(line[i]))
                ++i;
            if (i < n && line[i] != QLatin1Char(',')) {
                why = QStringLiteral("text after a closing quote");
                return false;
            }
        } else {
            // A quote inside an unquoted field has no special meaning and is kept as text. Blanks
            // before the comma are still in the text handed over, so the receiver must deal with
            // them.
            const qsizetype start = i;
            while (i < n && line[i] != QLatin1Char(','))
                ++i;
            fields.unquoted(line.sliced(start, i - start));
        }
        fields.endField();
        if (i >= n)
            return true;
        ++i; // the comma
    }
}

// One CSV line into fields, blanks after an unquoted field dropped; false
// (with why) as WalkCsvLine says.
bool SplitCsvLine(const QString &line, QStringList &fields, QString &why)
{
    // Builds the texts for WalkCsvLine. quoted appends character by character and unquoted sets
    // the whole text, so endField must leave field empty for the next one. Blanks between quotes
    // are kept.
    struct Collect {
        QStringList &fields;
        QString field;
        void quoted(QChar c) { field += c; }
        void unquoted(QStringView text)
        {
            while (!text.isEmpty() && IsBlank(text.back()))
                text.chop(1);
            field = text.toString();
        }
        void endField()
        {
            fields.append(field);
            field.clear();
        }
    } collect{fields, {}};
    // collect holds a reference to this list and appends to it, so old entries must go before the
    // walk starts.
    fields.clear();
    return WalkCsvLine(line, collect, why);
}

// Whether ParsePointLine takes the line without a failure, told without
// making its fields: true for a line it passes over and for a point line of
// the right fields with sound quoting. False when it may fail; the line then
// goes through ParsePointLine, which says why.
bool ReadsAsPoint(QStringView line, int coordinateCount)
{
    // These tests must stay in step with ParsePointLine. A false here only costs a second look at
    // the line, but a true for a line that ParsePointLine refuses would let the error through to
    // the middle of a run.
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return true;
    if (line.contains(QChar(0)))
        return false;
    struct Count {
        int fields = 0;
        int lastFilled = 0; // the number of the last field that is not empty
        bool filled = false;
        void quoted(QChar) { filled = true; }
        void unquoted(QStringView text)
        {
            // A field of blanks alone counts as empty, because SplitCsvLine trims it to nothing.
            for (QChar c : text)
                filled = filled || !IsBlank(c);
        }
        void endField()
        {
            ++fields;
            if (filled)
                lastFilled = fields;
            filled = false;
        }
    } count;
    QString why;
    if (!WalkCsvLine(line, count, why))
        return false;
    const int expected = 1 + coordinateCount;
    // Mirrors the dropping of empty end fields in ParsePointLine. With two coordinates expected is
    // 3: "P1,10,20,," has 5 fields, the last filled is 3, so kept is 3 and the line passes;
    // "P1,10,20,,5" keeps 5 and does not.
    const int kept = count.fields > expected ? std::max(count.lastFilled, expected) : count.fields;
    return kept == expected;
}

QString FieldList(int coordinateCount)
{
    return coordinateCount == 3 ? QStringLiteral("name,X,Y,Z") : QStringLiteral("name,X,Y");
}

// The point on one line of a point file; nullopt for a blank or comment line.
std::optional<PointRecord> ParsePointLine(const QString &line, long long lineNo, int coordinateCount,
                                          const QString &source)
{
    // Made only for a message: a large file has millions of good lines.
    const auto where = [&] { return QStringLiteral("%1, line %2").arg(source).arg(lineNo); };
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return std::nullopt;
    if (line.contains(QChar(0)))
        throw FatalError(where() + QStringLiteral(": a zero byte; is this a text file?"));
    QStringList fields;
    QString why;
    if (!SplitCsvLine(line, fields, why))
        throw FatalError(where() + QStringLiteral(": ") + why);
    const int expected = 1 + coordinateCount;
    // Surplus commas at the end of a line, as spreadsheets write them, are forgiven, but only down
    // to the expected number. An empty coordinate within that number stays and is passed on as
    // empty text.
    while (fields.size() > expected && fields.back().isEmpty())
        fields.removeLast();
    if (fields.size() != expected)
        throw FatalError(QStringLiteral("%1: expected %2 fields (%3), found %4: %5")
                             .arg(where())
                             .arg(expected)
                             .arg(FieldList(coordinateCount))
                             .arg(fields.size())
                             .arg(Quoted(line)));
    PointRecord p;
    p.line = lineNo;
    // Taking the name out leaves exactly the coordinates in fields.
    p.name = fields.takeFirst();
    p.coords = fields;
    return p;
}

} // namespace

std::vector<PointRecord> ParsePoints(const QByteArray &bytes, int coordinateCount, const QString &source)
{
    const QStringList lines = survey::SplitGridLines(survey::DecodeText(bytes));
    std::vector<PointRecord> points;
    // Line numbers count from 1 and include blank and comment lines, so they match what an editor
    // shows.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (auto p = ParsePointLine(lines[i], i + 1, coordinateCount, source))
            points.push_back(std::move(*p));
    return points;
}

PointList::PointList(std::vector<PointRecord> points, QString name) : m_points(std::move(points)), m_name(std::move(name))
{
}

std::vector<PointRecord> PointList::take(size_t max)
{
    // m_next never passes the size, so the unsigned subtraction cannot wrap. Once the list is used
    // up n is 0 and the chunk comes back empty.
    const size_t n = std::min(max, m_points.size() - m_next);
    std::vector<PointRecord> chunk(m_points.begin() + static_cast<std::ptrdiff_t>(m_next),
                                   m_points.begin() + static_cast<std::ptrdiff_t>(m_next + n));
    m_next += n;
    return chunk;
}

QString PointSourceName(const QString &fileName)
{
    return fileName == QLatin1String("-") ? QStringLiteral("standard input")
                                          : QStringLiteral("points file ") + Quoted(fileName);
}

PointFile::PointFile(const QString &fileName, int coordinateCount)
    : m_device(&m_file), m_name(PointSourceName(fileName)), m_coordinates(coordinateCount)
{
    // The comma expression sets the file name before open is called; standard input is opened by
    // its descriptor instead.
    const bool opened = fileName == QLatin1String("-")
        ? m_file.open(StandardInputDescriptor(), QIODevice::ReadOnly | QIODevice::Unbuffered)
        : (m_file.setFileName(fileName), m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    if (!opened)
        throw FatalError(QStringLiteral("cannot read %1: %2").arg(m_name, m_file.errorString()));
    start();
}

// The device is borrowed and must be open and outlive this object. Reading begins at its current
// position.
PointFile::PointFile(QIODevice &device, int coordinateCount, const QString &name)
    : m_device(&device), m_name(name), m_coordinates(coordinateCount)
{
    start();
}

void PointFile::start()
{
    std::optional<survey::TextEncoding> encoding;
    // A sequential device cannot go back, so the encoding scan and the counting pass are left to
    // devices that can seek.
    if (!m_device->isSequential()) {
        const qint64 start = m_device->pos();
        const survey::EncodingScan scan = survey::ScanTextEncoding(*m_device, MaxPointLineBytes);
        // End is the good outcome of the scan: the whole input was read without a line that is too
        // long or badly encoded.
        if (scan.status != survey::TextLineReader::Status::End)
            fail(scan.status, scan.line);
        encoding = scan.encoding;
        // A first reading that only checks and counts the points.
        m_device->seek(start);
        survey::TextLineReader check(*m_device, MaxPointLineBytes, encoding);
        m_count = 0;
        // The loop tests whether there is a value, not whether it is true: a comment line gives
        // false and the loop goes on. A comment and two points give false, true, true, then
        // nullopt, and m_count is 2.
        while (const auto counted = countPoint(check))
            m_count += *counted ? 1 : 0;
        m_device->seek(start);
    }
    m_lines = std::make_unique<survey::TextLineReader>(*m_device, MaxPointLineBytes, encoding);
    // The counting pass leaves at least 0, so a negative count means a stream. take reads from
    // m_lines, which must exist by now.
    if (m_count < 0) {
        // A stream's first points are read now: a short one is then counted,
        // and a broken line among them stops the run before any row.
        m_ahead = take(kPointsReadAhead);
        // m_ended is set only when a read meets the end. A stream of exactly kPointsReadAhead
        // points has not met it yet, so its count stays unknown.
        if (m_ended)
            m_count = static_cast<long long>(m_ahead.size());
    }
}

PointFile::~PointFile() = default;

// Every branch throws. The callers rely on this and go on as if the line were good.
void PointFile::fail(survey::TextLineReader::Status status, long long line) const
{
    const QString where = QStringLiteral("%1, line %2").arg(m_name).arg(line);
    switch (status) {
    case survey::TextLineReader::Status::TooLong:
        throw FatalError(QStringLiteral("%1: longer than %2; is this a point file?")
                             .arg(where, survey::SizeText(MaxPointLineBytes)));
    case survey::TextLineReader::Status::NotUtf8:
        throw FatalError(where + QStringLiteral(": not UTF-8 like the lines before it; save the file in one encoding"));
    default:
        throw FatalError(QStringLiteral("cannot read %1: %2").arg(m_name, m_device->errorString()));
    }
}

std::optional<PointRecord> PointFile::nextPoint(survey::TextLineReader &lines) const
{
    QString line;
    for (;;) {
        const auto status = lines.next(line);
        if (status == survey::TextLineReader::Status::End)
            return std::nullopt;
        if (status != survey::TextLineReader::Status::Line)
            fail(status, lines.lineNumber());
        if (auto p = ParsePointLine(line, lines.lineNumber(), m_coordinates, m_name))
            return p;
    }
}

// Three outcomes: nullopt at the end, true for a point, false for a blank or comment line. Unlike
// nextPoint it reads one line per call.
std::optional<bool> PointFile::countPoint(survey::TextLineReader &lines) const
{
    QString line;
    const auto status = lines.next(line);
    if (status == survey::TextLineReader::Status::End)
        return std::nullopt;
    if (status != survey::TextLineReader::Status::Line)
        fail(status, lines.lineNumber());
    if (ReadsAsPoint(line, m_coordinates)) {
        const QStringView trimmed = QStringView(line).trimmed();
        return !(trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')));
    }
    // Reached for a line the quick test would not vouch for; ParsePointLine normally throws here
    // with the reason.
    return ParsePointLine(line, lines.lineNumber(), m_coordinates, m_name).has_value();
}

// Points read ahead by start come first, then the reader goes on where they stopped, which keeps
// input order. Fewer than max points means the input has ended.
std::vector<PointRecord> PointFile::take(size_t max)
{
    std::vector<PointRecord> chunk;
    while (chunk.size() < max && m_aheadNext < m_ahead.size())
        chunk.push_back(std::move(m_ahead[m_aheadNext++]));
    if (m_aheadNext == m_ahead.size()) {
        m_ahead.clear();
        m_aheadNext = 0;
    }
    // m_ended keeps a later call from reading again after the end was met.
    while (chunk.size() < max && !m_ended) {
        auto p = nextPoint(*m_lines);
        if (!p)
            m_ended = true;
        else
            chunk.push_back(std::move(*p));
    }
    return chunk;
}

// Names a row in messages by source and line; the point's own name is added only if it has one,
// since names may be empty or repeated.
QString PointRowName(const QString &source, const PointRecord &p)
{
    QString name = QStringLiteral("%1, line %2").arg(source).arg(p.line);
    if (!p.name.isEmpty())
        name += QStringLiteral(" (%1)").arg(Quoted(p.name));
    return name;
}

} // namespace cli
