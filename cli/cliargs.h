#pragma once
// The command line of surveycalc-cli: a subcommand and its options.
//
//   surveycalc-cli <command> [--option value | --option=value]...
//
// Every option takes exactly one value (the next argument, even when it
// starts with "-", so "--left -2" and "--points -" work). Only --station may
// repeat. Anything else, an unknown option, a stray argument, a missing value
// or an option given twice, is a UsageError.
#include <QHash>
#include <QString>
#include <QStringList>

namespace cli {

struct CommandLine {
    QString command;                  // "stake", "inverse", "elevation", "excavation", "check"; empty with --help/--version
    bool help = false;
    bool version = false;
    QHash<QString, QStringList> options; // without the leading "--"

    bool has(const QString &name) const { return options.contains(name); }
    // The value of an option given once; the empty text when absent.
    QString value(const QString &name) const;
    QStringList values(const QString &name) const { return options.value(name); }
};

// The arguments after the program name.
CommandLine ParseCommandLine(const QStringList &arguments);

// An option's value read with ParseNumber, or fallback when the option is absent.
double NumberOption(const CommandLine &line, const QString &name, double fallback);
// Every value of a repeatable option, read with ParseNumber.
QList<double> NumberOptions(const CommandLine &line, const QString &name);

// --jobs: threads for the rows, a whole number from 1 to MaxJobs; every core
// when left out. Throws UsageError.
constexpr int MaxJobs = 256;
int JobsOption(const CommandLine &line);

QString HelpText();
QString VersionText();

} // namespace cli
