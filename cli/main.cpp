// surveycalc-cli: the program's computations over files, for scripts.
//
//   command line -> tables (files or the example tables) and points
//     -> core (the same functions as the windows) -> CSV rows
//
// Exit status 0 (all rows), 1 (rows left out), 2 (nothing could be done).
#include "cli/cliargs.h"
#include "cli/clierror.h"
#include "cli/commands.h"
#include "cli/runreport.h"
#include "cli/stopsignal.h"
#include "cli/terminal.h"

#include "core/base/calcerror.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <exception>

namespace {

int Run(const QStringList &arguments)
{
    const cli::CommandLine line = cli::ParseCommandLine(arguments);
    if (line.help) {
        std::fputs(cli::HelpText().toUtf8().constData(), stdout);
        return cli::ExitSuccess;
    }
    if (line.version) {
        std::fputs(cli::VersionText().toUtf8().constData(), stdout);
        return cli::ExitSuccess;
    }
    if (line.command == QLatin1String("stake"))
        return cli::RunStake(line);
    if (line.command == QLatin1String("inverse"))
        return cli::RunInverse(line);
    if (line.command == QLatin1String("elevation"))
        return cli::RunElevation(line);
    if (line.command == QLatin1String("import"))
        return cli::RunImport(line);
    if (line.command == QLatin1String("export"))
        return cli::RunExport(line);
    if (line.command == QLatin1String("jd"))
        return cli::RunJd(line);
    if (line.command == QLatin1String("check"))
        return cli::RunCheck(line);
    if (line.command == QLatin1String("section"))
        return cli::RunSection(line);
    if (line.command == QLatin1String("slope"))
        return cli::RunSlope(line);
    return cli::RunExcavation(line);
}

} // namespace

int main(int argc, char **argv)
{
#ifdef SIGPIPE
    // A closed pipe on standard output becomes a write error that ends the run
    // with a message, not a silent kill.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    cli::CatchStopSignals();
    cli::PrepareConsole();
    QCoreApplication app(argc, argv);
    int status = cli::ExitFailure;
    try {
        status = Run(app.arguments().mid(1));
    } catch (const cli::FatalError &e) {
        cli::PrintError(e.message());
    } catch (const survey::CalcError &e) {
        cli::PrintError(e.message());
    } catch (const std::bad_alloc &) {
        cli::PrintError(QStringLiteral("out of memory"));
    } catch (const std::exception &e) {
        cli::PrintError(QString::fromLocal8Bit(e.what()));
    }
    cli::EndIfStopped();
    return status;
}
