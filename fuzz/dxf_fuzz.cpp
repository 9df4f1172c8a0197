// The DXF reader (and the DXF library under it): any bytes give a drawing or
// an AutomationError.
#include "fuzz/fuzzinput.h"

#include "automation/dxffile.h"
#include "automation/server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        automation::ReadDxfBytes(fuzz::Bytes(data, size), QStringLiteral("fuzz.dxf"));
    } catch (const automation::AutomationError &) {
    }
    return 0;
}
