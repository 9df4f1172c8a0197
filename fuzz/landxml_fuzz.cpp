// The LandXML import: any bytes give alignments or a LandXmlError, and every
// alignment imported keeps the promises of produced rows (producedrows.h);
// the road tables of its designed sections and superelevation read back.
#include "fuzz/fuzzinput.h"
#include "fuzz/producedrows.h"

#include "core/base/calcerror.h"
#include "core/designdata/landxml.h"
#include "core/designdata/landxmlroad.h"
#include "core/designdata/exampletables.h"
#include "core/files/texttable.h"
#include "core/road/roaddesign.h"
#include "core/stations/equationtable.h"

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
    // The road tables it gives read back as road tables.
    survey::LandXmlRoadImport road;
    try {
        road = survey::ImportLandXmlRoad(survey::ReadLandXml(bytes), imp);
    } catch (const survey::CalcError &) {
        return;
    }
    if (road.sectionRows.isEmpty())
        return;
    survey::TextTable section(survey::SectionColumn::Count, 1), super(survey::SuperelevationColumn::Count, 1);
    survey::FillTable(section, survey::SectionTableHeader(), road.sectionRows);
    survey::FillTable(super, survey::SuperelevationTableHeader(), road.superelevationRows);
    try {
        survey::TextTable equations(survey::EquationColumn::Count, 1);
        survey::FillTable(equations, survey::EquationTableHeader(), imp.equationRows);
        survey::ReadRoadDesign(section, super, *survey::MakeWideningTable(), survey::ReadStationEquations(equations));
    } catch (const survey::CalcError &e) {
        fuzz::Broken("road tables the import wrote do not read", e.message());
    }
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
