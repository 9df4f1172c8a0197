// LandXML reading and import: station equations (sorted once and read back as
// an equation table, so twice the equations take about twice the time, up to
// the table's limit) and a file that is mostly ground surface (passed over as
// it streams).
#include "core/designdata/landxml.h"

#include <benchmark/benchmark.h>

using namespace survey;

namespace {

// n straights of 10 m, each with a station equation in its middle.
QByteArray EquationsFile(int n)
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<LandXML version=\"1.2\"><Alignments>\n"
                     "<Alignment name=\"A\" staStart=\"0\"><CoordGeom>\n";
    for (int i = 0; i < n; ++i)
        doc += QStringLiteral("<Line><Start>%1 0</Start><End>%2 0</End></Line>\n").arg(i * 10).arg((i + 1) * 10).toLatin1();
    doc += "</CoordGeom>\n";
    for (int k = 0; k < n; ++k)
        // A short chain of 1 m each: back 11k + 5, ahead 11k + 6.
        doc += QStringLiteral("<StaEquation staInternal=\"%1\" staAhead=\"%2\"/>\n").arg(k * 10 + 5).arg(k * 11 + 6).toLatin1();
    doc += "</Alignment></Alignments></LandXML>\n";
    return doc;
}

void BM_LandXmlImport_Equations(benchmark::State &state)
{
    const QByteArray doc = EquationsFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportLandXml(doc));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LandXmlImport_Equations)->Arg(250)->Arg(500)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);

// About 20 MB of TIN points and one short line after them.
void BM_LandXmlRead_Surface(benchmark::State &state)
{
    QByteArray doc = "<?xml version=\"1.0\"?>\n<LandXML version=\"1.2\"><Surfaces><Surface name=\"EG\"><Definition><Pnts>\n";
    for (int i = 0; i < 300000; ++i)
        doc += QStringLiteral("<P id=\"%1\">%2 %3 %4</P>\n")
                   .arg(i)
                   .arg(3355000 + i * 0.01, 0, 'f', 4)
                   .arg(505000 + (i % 997) * 0.7, 0, 'f', 4)
                   .arg(280 + (i % 13) * 0.1, 0, 'f', 3)
                   .toLatin1();
    doc += "</Pnts></Definition></Surface></Surfaces><Alignments><Alignment name=\"A\"><CoordGeom>"
           "<Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment></Alignments></LandXML>\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportLandXml(doc));
    state.SetBytesProcessed(state.iterations() * doc.size());
}
BENCHMARK(BM_LandXmlRead_Surface)->Unit(benchmark::kMillisecond);

} // namespace
