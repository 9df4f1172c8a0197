#pragma once
// Point files of a tunnel scan or a total-station survey: one point a line,
// "name,X,Y,Z" or "X,Y,Z", the fields split by commas, blanks (any run of
// spaces and tabs), tabs or semicolons, in columns the user picks.
//
//   file bytes -> DecodeText -> lines -> ScanLineParser -> points
//                                                         + bad lines
//
// The bytes are decoded by the program's one rule (core/files/textcodec.h: a
// byte-order mark, else UTF-8 when valid, else GB18030) and split into lines
// at CR, LF or CR LF, as every other text file of the program.
//
// X (northing), Y (easting) and Z (elevation) are metres read with the '.'
// decimal point, the way surveying instruments export them. Blank lines are
// skipped without a word; any other line that does not give a point (too few
// fields, a coordinate that is no number) is a bad line: it is listed with
// its 1-based line number and left out, and nothing else is lost. The parser
// takes one line at a time, so a reader can feed it from a stream.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <atomic>
#include <optional>
#include <vector>

namespace survey {

enum class ScanSeparator { Comma, Blanks, Tab, Semicolon };

// 0-based field numbers; name < 0 when the file has no name column (the
// line number then names the point).
struct ScanColumns {
    int name = 0;
    int x = 1;
    int y = 2;
    int z = 3;
};

struct ScanFormat {
    ScanSeparator separator = ScanSeparator::Comma;
    ScanColumns columns;
    int skipLines = 0; // header lines at the top, left out without a word
};

struct ScanPoint {
    int line = 0; // 1-based line of the file
    QString name;
    double x = 0;
    double y = 0;
    double z = 0;
};

struct BadLine {
    int line = 0;
    QString text; // the line as it stands in the file
    QString why;
};

struct ScanPointFile {
    std::vector<ScanPoint> points;
    std::vector<BadLine> badLines;
    bool cancelled = false;
};

// A line's fields for a separator: blanks around each field dropped, one pair
// of double quotes around a field removed. Blanks merge runs of spaces and
// tabs and ignore them at both ends of the line.
QStringList SplitScanLine(QStringView line, ScanSeparator separator);

// The separator and columns that fit the first non-blank lines best: a tab,
// semicolon or comma when every such line holds one (in that order of
// preference), else blanks; four or more fields read as name,X,Y,Z, three as
// X,Y,Z. A first line whose coordinates are no numbers is taken as a header.
ScanFormat GuessScanFormat(const QStringList &lines);

// The first `count` lines of a file's bytes, decoded, for a preview.
QStringList PreviewLines(const QByteArray &bytes, int count);

class ScanLineParser {
public:
    explicit ScanLineParser(const ScanFormat &format) : m_format(format) {}
    // Takes the next line (lineNumber 1-based); adds a point or a bad line to
    // `into`. Header lines and blank lines add nothing.
    void parse(QStringView line, int lineNumber, ScanPointFile &into) const;

private:
    ScanFormat m_format;
};

// Decodes and parses a whole file's bytes. progress, when given, is set to
// the share of bytes read (0..1000 per mille); a set cancel flag stops the
// run between lines and marks the result cancelled.
ScanPointFile ParseScanPoints(const QByteArray &bytes, const ScanFormat &format,
                              std::atomic<int> *perMille = nullptr, const std::atomic<bool> *cancel = nullptr);

// Reads a file; throws CalcError naming the file when it cannot be read.
QByteArray ReadPointFileBytes(const QString &path);

} // namespace survey
