#pragma once
// Ctrl+C and termination requests during a run.
//
// Killed outright, the program would leave behind what only its own clean-up
// removes: the scratch folder of an .xlsx file being written. Instead the
// first SIGINT or SIGTERM is noted; the run stops at its next row (no output
// file is committed), or, when it comes while a file is being written, once
// that write is complete; every clean-up runs, and then the program ends by
// the same signal, as the shell expects. A second signal ends it at once.
namespace cli {

// Installs the handlers; called once by main().
void CatchStopSignals();
// Throws FatalError when a stop signal has come.
void ThrowIfStopped();
// When a stop signal has come: restores its default action and raises it
// again (does not return). Called by main() after everything is cleaned up.
void EndIfStopped();

} // namespace cli
