#pragma once
// The console around surveycalc-cli.
#include <QByteArray>
#include <QString>

namespace cli {

// True when standard error is a terminal (then a progress line is shown).
bool StderrIsTerminal();

// Lets the console show UTF-8 and keeps standard input, output and error
// binary, so that "\n" stays LF as on every other system (Windows); nothing
// elsewhere.
void PrepareConsole();

// Standard input's file descriptor. Read through it, not through the C
// library's buffered FILE: a FILE read from a pipe may end in an error
// instead of at the end of the input (Windows C runtimes).
int StandardInputDescriptor();

// Writes UTF-8 text to standard error, unbuffered.
void WriteStderr(const QString &text);

} // namespace cli
