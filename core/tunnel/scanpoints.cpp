/*
 * Turns the raw bytes of a point file into points and a list of rejected lines. A short decoded
 * preview can be used to guess the separator, the columns and the header length, and the full
 * bytes are then parsed with that format. The guess and the parser split a line with the same
 * function, so field numbers found by one hold for the other. A rejected line is kept as data and
 * parsing goes on, whereas a file that cannot be opened throws.
 */
#include "core/tunnel/scanpoints.h"
#include "core/base/calcerror.h"
#include "core/files/gridfile.h"
#include "core/base/numberformat.h"
#include "core/files/textcodec.h"

#include <QFile>
#include <algorithm>

namespace survey {
namespace {

// Instruments write the decimal point, whatever the system's setting.
const QChar kFileDecimalPoint = QLatin1Char('.');
// Lines the guess looks at, at most.
constexpr int kGuessLines = 20;

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QStringView Trimmed(QStringView s)
{
    while (!s.isEmpty() && IsBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && IsBlank(s.back()))
        s.chop(1);
    return s;
}

// Blanks go first, so that quotes followed by a blank are still found at the ends. Blanks inside
// the quotes stay, and a field that is one lone quote character is kept as it is.
QString Unquoted(QStringView field)
{
    field = Trimmed(field);
    if (field.size() >= 2 && field.front() == QLatin1Char('"') && field.back() == QLatin1Char('"'))
        field = field.mid(1, field.size() - 2);
    return field.toString();
}

QChar SeparatorChar(ScanSeparator s)
{
    switch (s) {
    case ScanSeparator::Comma: return QLatin1Char(',');
    case ScanSeparator::Tab: return QLatin1Char('\t');
    case ScanSeparator::Semicolon: return QLatin1Char(';');
    case ScanSeparator::Blanks: break;
    }
    return QLatin1Char(' ');
}

bool IsNumber(const QString &text)
{
    double v = 0;
    return TryParseNumber(text, v, kFileDecimalPoint);
}

// One more than the highest field number: with name 0, X 1, Y 2 and Z 3 a line needs 4 fields. A
// name of -1 does not raise it, so X 0, Y 1 and Z 2 need 3.
int RequiredFields(const ScanColumns &c) { return 1 + std::max({c.name, c.x, c.y, c.z}); }

} // namespace

QStringList SplitScanLine(QStringView line, ScanSeparator separator)
{
    QStringList fields;
    if (separator == ScanSeparator::Blanks) {
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (i < n) {
            while (i < n && IsBlank(line[i]))
                ++i;
            if (i >= n)
                break;
            const qsizetype start = i;
            while (i < n && !IsBlank(line[i]))
                ++i;
            fields.append(Unquoted(line.mid(start, i - start)));
        }
        return fields;
    }
    const QChar sep = SeparatorChar(separator);
    qsizetype start = 0;
    while (true) {
        const qsizetype at = line.indexOf(sep, start);
        // What follows the last separator is a field even when empty: "a,,b," gives a, empty, b,
        // empty. Empty fields must be kept, or the column numbers after them would shift.
        if (at < 0) {
            fields.append(Unquoted(line.mid(start)));
            return fields;
        }
        fields.append(Unquoted(line.mid(start, at - start)));
        start = at + 1;
    }
}

ScanFormat GuessScanFormat(const QStringList &lines)
{
    QStringList sample;
    for (const QString &l : lines) {
        // The line is stored untrimmed, because the header search further down looks for this
        // exact text in the full list.
        if (!Trimmed(l).isEmpty())
            sample.append(l);
        if (sample.size() >= kGuessLines)
            break;
    }
    ScanFormat f;
    f.separator = ScanSeparator::Blanks;
    for (ScanSeparator s : {ScanSeparator::Tab, ScanSeparator::Semicolon, ScanSeparator::Comma}) {
        const QChar c = SeparatorChar(s);
        if (!sample.isEmpty()
            && std::all_of(sample.begin(), sample.end(), [c](const QString &l) { return l.contains(c); })) {
            f.separator = s;
            break;
        }
    }
    // The field count of the last sampled line decides: a header line may differ.
    const qsizetype fields = sample.isEmpty() ? 4 : SplitScanLine(sample.back(), f.separator).size();
    // Three fields leave no room for a name, so the coordinates move down by one. Other counts, 1
    // and 2 included, keep the defaults of ScanColumns.
    if (fields == 3)
        f.columns = {-1, 0, 1, 2};
    if (!sample.isEmpty()) {
        const QStringList first = SplitScanLine(sample.front(), f.separator);
        const int xAt = f.columns.x;
        // X alone decides whether the first line is a header. The size test comes first because a
        // header may have fewer fields than the data, and indexing past its end must not happen.
        if (first.size() <= xAt || !IsNumber(first[xAt]))
            f.skipLines = static_cast<int>(lines.indexOf(sample.front())) + 1;
    }
    return f;
}

QStringList PreviewLines(const QByteArray &bytes, int count)
{
    // Decoding the whole file would cost a second for a large scan; a few
    // kilobytes per line are more than a point line ever needs. The head is
    // decoded by the one rule: a mark decides for the whole file, else the
    // head's own bytes do (they are the whole text of a small file). A cut
    // head ends after its last whole line: in UTF-8 and GB18030 the byte 0A
    // is never part of another character, and UTF-16 is cut at a code unit.
    constexpr qsizetype kBytesPerLine = 4096;
    const qsizetype most = std::max<qsizetype>(count, 1) * kBytesPerLine;
    QByteArrayView head(bytes);
    const bool cut = head.size() > most;
    if (cut) {
        const auto mark = FindByteOrderMark(head);
        const bool utf16 = mark && (mark->encoding == TextEncoding::Utf16LE || mark->encoding == TextEncoding::Utf16BE);
        head = head.first(utf16 ? most - most % 2 : most);
        const qsizetype lastBreak = head.lastIndexOf('\n');
        // UTF-16 is left out because there a byte 0A may be half of another character; its partial
        // last line is dropped after decoding instead. A head without a line break keeps its cut
        // line.
        if (!utf16 && lastBreak > 0)
            head = head.first(lastBreak + 1);
    }
    QString text = DecodeText(head);
    if (cut) {
        const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'));
        if (lastBreak >= 0)
            text.truncate(lastBreak + 1);
    }
    QStringList lines = SplitGridLines(text);
    if (lines.size() > count)
        lines.resize(count);
    return lines;
}

// A line is ignored, or adds one bad line, or adds one point. The point is built locally and
// appended after its three coordinates are read, so a half-read one never reaches the list.
void ScanLineParser::parse(QStringView line, int lineNumber, ScanPointFile &into) const
{
    if (lineNumber <= m_format.skipLines || Trimmed(line).isEmpty())
        return;
    const ScanColumns &c = m_format.columns;
    const QStringList fields = SplitScanLine(line, m_format.separator);
    const int needed = RequiredFields(c);
    if (fields.size() < needed) {
        into.badLines.push_back({lineNumber, line.toString(),
                                 QStringLiteral("只有%1个字段，需要%2个").arg(fields.size()).arg(needed)});
        return;
    }
    ScanPoint p;
    p.line = lineNumber;
    const struct {
        int column;
        double *value;
        const char *label;
    } coords[] = {{c.x, &p.x, "X"}, {c.y, &p.y, "Y"}, {c.z, &p.z, "Z"}};
    // The field count checked above keeps these lookups in range. The first coordinate that is not
    // a number ends the line, so a line with both X and Z wrong is listed once, for X.
    for (const auto &k : coords) {
        if (!TryParseNumber(fields[k.column], *k.value, kFileDecimalPoint)) {
            into.badLines.push_back({lineNumber, line.toString(),
                                     QStringLiteral("%1不是数字：'%2'").arg(QLatin1String(k.label), fields[k.column])});
            return;
        }
    }
    if (c.name >= 0)
        p.name = fields[c.name];
    into.points.push_back(std::move(p));
}

ScanPointFile ParseScanPoints(const QByteArray &bytes, const ScanFormat &format, std::atomic<int> *perMille,
                              const std::atomic<bool> *cancel)
{
    // A file of fewer than 4096 lines is parsed without looking at the cancel flag and reports
    // only the final 1000.
    constexpr int kLinesBetweenChecks = 4096;
    ScanPointFile file;
    const QString text = DecodeText(bytes);
    const ScanLineParser parser(format);
    const qsizetype n = text.size();
    qsizetype start = 0;
    int lineNumber = 0;
    // Lines end as SplitGridLines ends them: CR, LF or CR LF.
    const auto isBreak = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    while (start < n) {
        qsizetype end = start;
        while (end < n && !isBreak(text[end]))
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        // CR LF is one break: in "A", CR, LF, "B" the end moves from 1 to 2 and the next line
        // starts at 3. Otherwise the LF would count as an empty line and shift the numbers that
        // skipLines and the bad lines depend on.
        if (end + 1 < n && text[end] == QLatin1Char('\r') && text[end + 1] == QLatin1Char('\n'))
            ++end;
        parser.parse(line, ++lineNumber, file);
        start = end + 1;
        if (lineNumber % kLinesBetweenChecks == 0) {
            if (perMille)
                perMille->store(static_cast<int>(1000.0 * static_cast<double>(start) / static_cast<double>(n)));
            if (cancel && cancel->load()) {
                // What was gathered so far is returned with the flag, and perMille keeps its last
                // share instead of reaching 1000.
                file.cancelled = true;
                return file;
            }
        }
    }
    if (perMille)
        perMille->store(1000);
    return file;
}

QByteArray ReadPointFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw CalcError(QStringLiteral("无法读取文件 %1：%2").arg(path, f.errorString()));
    return f.readAll();
}

} // namespace survey
