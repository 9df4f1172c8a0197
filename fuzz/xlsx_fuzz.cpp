// The .xlsx reader: any bytes give a workbook or an AutomationError.
#include "fuzz/fuzzinput.h"

#include "automation/server.h"
#include "automation/xlsxfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        automation::ReadXlsxBytes(fuzz::Bytes(data, size), QStringLiteral("fuzz.xlsx"));
    } catch (const automation::AutomationError &) {
    }
    return 0;
}
