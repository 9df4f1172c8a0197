#pragma once
// Measured points: a CSV file, one point a line, "name,X,Y" or "name,X,Y,Z".
//
// The name may be empty; fields may be quoted as usual for CSV ("a,b" and
// doubled quotes inside); blanks around an unquoted field are dropped. Blank
// lines and lines whose first non-blank character is # are skipped, and so
// are empty fields after the last one (spreadsheet programs add them). The
// bytes are read by the one rule of core/textcodec.h (a byte-order mark, else
// UTF-8 when valid, else GB18030). A zero byte is taken as a broken line.
//
// The coordinates stay texts here: the computation reads them with
// ParseNumber, so a point whose number does not read is one row left out,
// while a line that is not a point at all (wrong field count, broken quoting)
// stops the run before it starts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

struct PointRecord {
    int line = 0;        // 1-based line of the file
    QString name;
    QStringList coords;  // X, Y (and Z) as written
};

// Decodes and splits the bytes of a point file. source names the file in
// messages. Throws FatalError with source, line and what is wrong.
std::vector<PointRecord> ParsePoints(const QByteArray &bytes, int coordinateCount, const QString &source);

// Reads a point file ("-" = standard input). Throws FatalError.
std::vector<PointRecord> ReadPointFile(const QString &fileName, int coordinateCount);

// "points file 'a.csv', line 7 (P7)": how a row is named in messages.
QString PointRowName(const QString &source, const PointRecord &p);
QString PointSourceName(const QString &fileName);

} // namespace cli
