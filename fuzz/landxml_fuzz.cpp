// The LandXML import: any bytes give alignments or a LandXmlError, and every
// alignment imported keeps the promises of produced rows (producedrows.h).
#include "fuzz/fuzzinput.h"
#include "fuzz/producedrows.h"

#include "core/base/calcerror.h"
#include "core/designdata/landxml.h"

#include <QSet>

namespace {

// Alignments imported from one input, at most: the file is parsed again for each.
constexpr int kAlignmentsTried = 3;

void Import(const QByteArray &bytes, const QString &name)
{
    survey::LandXmlImport imp;
    try {
        imp = survey::ImportLandXml(bytes, name);
    } catch (const survey::CalcError &) {
        return;
    }
    if (imp.elementRows.isEmpty())
        fuzz::Broken("an import without element rows");
    fuzz::CheckProducedRows(imp.elementRows, imp.profileRows, imp.equationRows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    QList<survey::LandXmlAlignmentSummary> list;
    try {
        list = survey::ListLandXmlAlignments(bytes);
    } catch (const survey::CalcError &) {
    }
    // The names the window lists; without any, the command-line tool's default
    // (no name: the file's one alignment), which then says why there is none.
    if (list.isEmpty())
        Import(bytes, QString());
    QSet<QString> tried;
    for (const survey::LandXmlAlignmentSummary &a : list) {
        if (tried.size() >= kAlignmentsTried)
            break;
        if (!tried.contains(a.name)) {
            tried.insert(a.name);
            Import(bytes, a.name);
        }
    }
    return 0;
}
