// The command-line tool's options: arguments separated by zero bytes; any of
// them give a run to do or a UsageError, and a run's stations can be named.
#include "fuzz/fuzzinput.h"

#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/commands.h"

#include "core/base/calcerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList arguments;
    for (const QByteArray &a : fuzz::Bytes(data, size).split('\0'))
        arguments.append(QString::fromUtf8(a));
    try {
        const cli::CommandLine line = cli::ParseCommandLine(arguments);
        for (const char *name : {"left", "right", "angle", "from", "to"})
            cli::NumberOption(line, QString::fromLatin1(name), 0);
        cli::NumberOptions(line, QStringLiteral("station"));
        if (line.has(QStringLiteral("interval"))) {
            const cli::StationRun run =
                cli::IntervalRun(cli::NumberOption(line, QStringLiteral("from"), 0),
                                 cli::NumberOption(line, QStringLiteral("to"), 0),
                                 cli::NumberOption(line, QStringLiteral("interval"), 0));
            cli::StationRowName(run, 0);
            cli::StationRowName(run, run.count - 1);
        }
    } catch (const cli::FatalError &) {
    } catch (const survey::CalcError &) {
    }
    return 0;
}
