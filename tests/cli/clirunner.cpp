/*
 * Starts the command-line program as a child process, feeds it its input and collects both output
 * streams and the exit state into a CliRun. The captured bytes are kept raw. They are parsed into
 * CSV rows only when a test asks for rows, so a run and its parsing fail separately.
 */
#include "clirunner.h"

#include <QProcess>

namespace {
// A run over the fixtures takes well under a second; this only stops a hung one.
constexpr int kRunTimeoutMs = 120000;
} // namespace

CliRun RunCli(const QStringList &arguments, const QByteArray &input)
{
    QProcess p;
    p.start(QStringLiteral(SURVEYCALC_CLI), arguments);
    CliRun r;
    if (!p.waitForStarted())
        return r;
    p.write(input);
    // Ends the input, so a command reading standard input to its end does not wait forever.
    p.closeWriteChannel();
    const bool ended = p.waitForFinished(kRunTimeoutMs);
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    // exitStatus() alone would also say NormalExit for a process still running at the timeout.
    r.finishedNormally = ended && p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    return r;
}

QString Fixture(const QString &name)
{
    return QStringLiteral(CLI_FIXTURES "/") + name;
}

QList<QStringList> ParseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one character: "a""b" gives a"b.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // Takes a last line without a newline; text ending in one adds no empty row.
    if (any) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

QList<QStringList> CliRun::rows() const
{
    return ParseCsv(QString::fromUtf8(out));
}
