/*
 * Turns a stop signal into a number kept in one flag, which the run polls through ThrowIfStopped
 * and main() reads last through EndIfStopped.
 */
#include "cli/stopsignal.h"
#include "cli/clierror.h"

#include <csignal>

namespace cli {
namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void OnStopSignal(int signal)
{
    g_stopSignal = signal;
    std::signal(signal, SIG_DFL); // a second one ends the program at once
}

} // namespace

void CatchStopSignals()
{
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

void ThrowIfStopped()
{
    if (g_stopSignal != 0)
        throw FatalError(g_stopSignal == SIGINT ? QStringLiteral("interrupted") : QStringLiteral("terminated"));
}

void EndIfStopped()
{
    // Read once, so that the test and the raise use the same number.
    const int signal = g_stopSignal;
    if (signal == 0)
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace cli
