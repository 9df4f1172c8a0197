// The command-line tool's point reader: any bytes give points or a
// FatalError, and the streamed reading gives what the whole bytes give.
#include "fuzz/fuzzinput.h"

#include "cli/clierror.h"
#include "cli/pointfile.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>

#include <optional>
#include <vector>

namespace {

// Bytes read like a pipe: once, without seeking back, a few at a time.
class Pipe : public QIODevice {
public:
    explicit Pipe(const QByteArray &bytes) : m_bytes(bytes) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        constexpr qint64 kPiece = 5; // bytes a read delivers at most, so that pieces end anywhere
        const qint64 n = std::min({max, kPiece, static_cast<qint64>(m_bytes.size()) - m_at});
        std::memcpy(data, m_bytes.constData() + m_at, static_cast<size_t>(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
};

// The points of a streamed reading, taken in chunks of a few points; nullopt
// when it is refused.
std::optional<std::vector<cli::PointRecord>> Streamed(QIODevice &device, int coordinates)
{
    constexpr size_t kChunk = 3;
    std::vector<cli::PointRecord> points;
    try {
        cli::PointFile source(device, coordinates, QStringLiteral("fuzz"));
        for (auto chunk = source.take(kChunk); !chunk.empty(); chunk = source.take(kChunk))
            points.insert(points.end(), chunk.begin(), chunk.end());
        if (source.count() >= 0 && source.count() != static_cast<long long>(points.size()))
            fuzz::Broken("a point count that is not the number of points");
    } catch (const cli::FatalError &) {
        return std::nullopt;
    }
    return points;
}

bool Same(const std::vector<cli::PointRecord> &a, const std::vector<cli::PointRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].line != b[i].line || a[i].name != b[i].name || a[i].coords != b[i].coords)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks two or three coordinates, as inverse and excavation read them.
    const int coordinates = data[0] & 1 ? 3 : 2;
    QByteArray bytes = fuzz::Bytes(data + 1, size - 1);
    std::optional<std::vector<cli::PointRecord>> whole;
    try {
        whole = cli::ParsePoints(bytes, coordinates, QStringLiteral("fuzz"));
        for (const cli::PointRecord &p : *whole)
            if (p.coords.size() != coordinates)
                fuzz::Broken("a point with the wrong number of coordinates");
    } catch (const cli::FatalError &) {
    }

    // Longer inputs could hold a line the streamed reading refuses by its cap.
    if (bytes.size() > cli::MaxPointLineBytes)
        return 0;
    // A file is read twice and must agree with the whole bytes in everything.
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const auto fromFile = Streamed(file, coordinates);
    if (fromFile.has_value() != whole.has_value() || (whole && !Same(*whole, *fromFile)))
        fuzz::Broken("a streamed file that reads otherwise than the whole bytes");

    // A pipe may refuse a text whose encoding changes, but what it reads is the same.
    Pipe pipe(bytes);
    const auto fromPipe = Streamed(pipe, coordinates);
    if (fromPipe && (!whole || !Same(*whole, *fromPipe)))
        fuzz::Broken("a streamed pipe that reads otherwise than the whole bytes");
    return 0;
}
