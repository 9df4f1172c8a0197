// The parameter-file reader: any bytes load, and a loaded table saves and
// loads again to the same cells (an empty cell reads back as " ").
#include "fuzz/fuzzinput.h"

#include "core/base/calcerror.h"
#include "core/line/elementtable.h"
#include "core/files/gridfile.h"

namespace {

QString Normalised(const QString &cell)
{
    return cell.isEmpty() ? QStringLiteral(" ") : cell;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto table = fuzz::TableFromBytes(fuzz::Bytes(data, size), survey::ElementColumn::Count);
    QByteArray saved;
    try {
        saved = survey::EncodeGridFile(*table);
    } catch (const survey::CalcError &e) {
        fuzz::Broken("a loaded table does not save:", e.message());
    }
    const auto again = fuzz::TableFromBytes(saved, survey::ElementColumn::Count);
    if (again->rows() != table->rows())
        fuzz::Broken("saved table reads back with another row count");
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c)
            if (Normalised(again->cell(r, c)) != Normalised(table->cell(r, c)))
                fuzz::Broken("saved cell reads back changed:", table->cell(r, c));
    return 0;
}
