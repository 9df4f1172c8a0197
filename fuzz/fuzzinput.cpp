/*
 * Decodes raw bytes as a grid file and fills a fresh zero-row table, owned by the caller.
 */
#include "fuzz/fuzzinput.h"

#include "core/files/gridfile.h"

namespace fuzz {

std::unique_ptr<survey::TextTable> TableFromBytes(const QByteArray &bytes, int columns)
{
    auto table = std::make_unique<survey::TextTable>(columns, 0);
    survey::ApplyGridLines(*table, survey::DecodeGridFile(bytes));
    return table;
}

} // namespace fuzz
