#pragma once
// The console around surveycalc-cli.
#include <QByteArray>
#include <QString>

namespace cli {

// True when standard error is a terminal (then a progress line is shown).
bool StderrIsTerminal();

// Lets the console show UTF-8 (Windows); nothing elsewhere.
void PrepareConsole();

// Writes UTF-8 text to standard error, unbuffered.
void WriteStderr(const QString &text);

} // namespace cli
