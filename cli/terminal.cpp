/*
 * Hides the differences between Windows and POSIX consoles; PrepareConsole has to run before the
 * standard streams are used, as it changes their mode.
 */
#include "cli/terminal.h"

#include <QFile>

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace cli {

bool StderrIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

void PrepareConsole()
{
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
}

int StandardInputDescriptor()
{
#ifdef _WIN32
    return _fileno(stdin);
#else
    return fileno(stdin);
#endif
}

void WriteStderr(const QString &text)
{
    // The length must come from the encoded bytes: "é" is one QChar but two bytes in UTF-8.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace cli
