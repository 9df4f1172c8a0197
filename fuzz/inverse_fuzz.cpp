// The inverse search on a fuzzed element table; the point measured is the
// table's last line (name, X, Y).
#include "fuzz/fuzzinput.h"

#include "core/line/alignment.h"
#include "core/base/calcerror.h"
#include "core/line/inverse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto table = fuzz::TableFromBytes(fuzz::Bytes(data, size), survey::ElementColumn::Count);
    const int last = table->rows() - 1;
    const survey::Alignment line(*table);
    try {
        survey::InverseStation(line, table->cell(last, 1), table->cell(last, 2));
    } catch (const survey::CalcError &) {
    }
    return 0;
}
