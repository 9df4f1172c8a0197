#pragma once
// What every fuzz target shares: the fuzzer's bytes as Qt types, and the one
// way a target reports a broken promise (abort, which libFuzzer records as a
// crash with its input).
#include "core/files/texttable.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

inline QByteArray Bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Stops the run when a promise of the code under test does not hold.
[[noreturn]] inline void Broken(const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "broken promise: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// A parameter table of `columns` columns loaded from the bytes the way a file is.
std::unique_ptr<survey::TextTable> TableFromBytes(const QByteArray &bytes, int columns);

} // namespace fuzz
