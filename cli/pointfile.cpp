#include "cli/pointfile.h"
#include "cli/clierror.h"
#include "cli/terminal.h"

#include "core/gridfile.h"
#include "core/textcodec.h"

#include <QFile>

namespace cli {
namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// One CSV line into fields; false (with why) for quoting that does not close
// or text after a closing quote.
bool SplitCsvLine(const QString &line, QStringList &fields, QString &why)
{
    fields.clear();
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (true) {
        while (i < n && IsBlank(line[i]))
            ++i;
        QString field;
        if (i < n && line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += line[i++];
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
            const qsizetype start = i;
            while (i < n && line[i] != QLatin1Char(','))
                ++i;
            field = line.mid(start, i - start);
            while (!field.isEmpty() && IsBlank(field.back()))
                field.chop(1);
        }
        fields.append(field);
        if (i >= n)
            return true;
        ++i; // the comma
    }
}

QString FieldList(int coordinateCount)
{
    return coordinateCount == 3 ? QStringLiteral("name,X,Y,Z") : QStringLiteral("name,X,Y");
}

} // namespace

std::vector<PointRecord> ParsePoints(const QByteArray &bytes, int coordinateCount, const QString &source)
{
    const QString text = survey::DecodeText(bytes);
    const QStringList lines = survey::SplitGridLines(text);
    std::vector<PointRecord> points;
    const int expected = 1 + coordinateCount;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int lineNo = static_cast<int>(i + 1);
        const QString where = QStringLiteral("%1, line %2").arg(source).arg(lineNo);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (line.contains(QChar(0)))
            throw FatalError(where + QStringLiteral(": a zero byte; is this a text file?"));
        QStringList fields;
        QString why;
        if (!SplitCsvLine(line, fields, why))
            throw FatalError(where + QStringLiteral(": ") + why);
        while (fields.size() > expected && fields.back().isEmpty())
            fields.removeLast();
        if (fields.size() != expected)
            throw FatalError(QStringLiteral("%1: expected %2 fields (%3), found %4: %5")
                                 .arg(where)
                                 .arg(expected)
                                 .arg(FieldList(coordinateCount))
                                 .arg(fields.size())
                                 .arg(Quoted(line)));
        PointRecord p;
        p.line = lineNo;
        p.name = fields.takeFirst();
        p.coords = fields;
        points.push_back(std::move(p));
    }
    return points;
}

QString PointSourceName(const QString &fileName)
{
    return fileName == QLatin1String("-") ? QStringLiteral("standard input")
                                          : QStringLiteral("points file ") + Quoted(fileName);
}

std::vector<PointRecord> ReadPointFile(const QString &fileName, int coordinateCount)
{
    const QString source = PointSourceName(fileName);
    QByteArray bytes;
    if (fileName == QLatin1String("-")) {
        if (!ReadStdin(bytes))
            throw FatalError(QStringLiteral("cannot read standard input"));
    } else {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw FatalError(QStringLiteral("cannot read %1: %2").arg(source, file.errorString()));
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw FatalError(QStringLiteral("cannot read %1: %2").arg(source, file.errorString()));
    }
    return ParsePoints(bytes, coordinateCount, source);
}

QString PointRowName(const QString &source, const PointRecord &p)
{
    QString name = QStringLiteral("%1, line %2").arg(source).arg(p.line);
    if (!p.name.isEmpty())
        name += QStringLiteral(" (%1)").arg(Quoted(p.name));
    return name;
}

} // namespace cli
