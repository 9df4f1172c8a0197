#pragma once
// Runs the built surveycalc-cli and reads what it wrote.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct CliRun {
    bool finishedNormally = false; // false: crashed, or did not end in time
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // Standard output as CSV rows (UTF-8, quoted fields read back).
    QList<QStringList> rows() const;
    QString errText() const { return QString::fromUtf8(err); }
    int errLines() const { return static_cast<int>(err.count('\n')); }
};

CliRun RunCli(const QStringList &arguments, const QByteArray &input = QByteArray());

// A fixture file's path.
QString Fixture(const QString &name);

// CSV text (either line end) as rows of fields.
QList<QStringList> ParseCsv(const QString &text);
