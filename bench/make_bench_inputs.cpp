// Writes the inputs of the large command-line runs into a folder:
//   longline.txt        the 2,000-element, 270 km line (element table file)
//   longline_points.csv points along it, up to 15 m either side
//   tunnel_points.csv   measured points around the example tunnel section
//
//   surveycalc_bench_inputs DIR [LINE_POINTS [TUNNEL_POINTS]]   (defaults 100000, 1000000)
#include "bench/generated_alignment.h"

#include "core/line/alignment.h"
#include "core/designdata/exampletables.h"
#include "core/files/gridfile.h"
#include "core/files/texttable.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

bool WritePoints(const QString &path, const std::vector<cli::PointRecord> &points)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (const cli::PointRecord &p : points) {
        chunk += (p.name + QLatin1Char(',') + p.coords.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return f.flush();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: surveycalc_bench_inputs DIR [LINE_POINTS [TUNNEL_POINTS]]\n", stderr);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const int linePoints = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int tunnelPoints = argc > 3 ? std::atoi(argv[3]) : 1000000;

    const auto line = benchdata::LongLineTable();
    survey::SaveGridFile(*line, dir.filePath(QStringLiteral("longline.txt")));
    const survey::Alignment route(*line);
    if (!WritePoints(dir.filePath(QStringLiteral("longline_points.csv")),
                     benchdata::PointsAlongRoute(route, linePoints, 15)))
        return 1;

    const auto elements = survey::MakeExampleElementTable();
    const auto profile = survey::MakeExampleProfileTable();
    const auto section = survey::MakeExampleSectionTable();
    const survey::Alignment exampleRoute(*elements);
    const survey::Alignment outline(*section);
    if (!WritePoints(dir.filePath(QStringLiteral("tunnel_points.csv")),
                     benchdata::TunnelPoints(exampleRoute, *profile, outline, tunnelPoints)))
        return 1;
    return 0;
}
