// The JD method on fuzzed intersection-point tables: any table gives element
// rows or a CalcError, and the rows keep the promises of produced rows
// (producedrows.h). The header row's first cell, when it reads as a station,
// is the start station (as the window's 起始里程 field gives it); else 0.
#include "fuzz/fuzzinput.h"
#include "fuzz/producedrows.h"

#include "core/base/calcerror.h"
#include "core/designdata/jdmethod.h"
#include "core/designdata/jdtable.h"
#include "core/base/kstation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto table = fuzz::TableFromBytes(fuzz::Bytes(data, size), survey::JdColumn::Count);
    double start = 0;
    if (table->rows() > 0 && !survey::TryParseStation(table->cell(0, survey::JdColumn::Name), start))
        start = 0;
    survey::JdResult result;
    try {
        result = survey::ComputeJdLine(survey::ReadJdTable(*table, start));
    } catch (const survey::CalcError &) {
        return 0;
    }
    if (result.elementRows.isEmpty())
        fuzz::Broken("a JD line without element rows");
    for (const survey::JdCurve &c : result.curves) {
        try {
            survey::JdCurveTexts(c);
        } catch (const survey::CalcError &) {
            // A main point station the program refuses to write.
        }
    }
    fuzz::CheckProducedRows(result.elementRows, {});
    return 0;
}
