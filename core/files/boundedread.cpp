#include "core/files/boundedread.h"

#include <QString>
#include <algorithm>

namespace survey {

QByteArray ReadAtMost(QIODevice &device, qint64 limit, bool &tooLarge)
{
    tooLarge = false;
    if (!device.isSequential() && device.size() > limit) {
        tooLarge = true;
        return QByteArray();
    }
    // Chunks keep a short file cheap and a never-ending device bounded.
    constexpr qint64 Chunk = 1 << 20;
    QByteArray bytes;
    while (bytes.size() <= limit) {
        const QByteArray part = device.read(std::min(Chunk, limit + 1 - bytes.size()));
        if (part.isEmpty())
            break; // the end, or an error the caller finds in the device
        bytes += part;
    }
    if (bytes.size() > limit) {
        tooLarge = true;
        bytes.clear();
    }
    return bytes;
}

QString SizeText(qint64 bytes)
{
    constexpr qint64 Megabyte = 1024 * 1024;
    constexpr qint64 Kilobyte = 1024;
    if (bytes % Megabyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / Megabyte);
    if (bytes % Kilobyte == 0)
        return QStringLiteral("%1 KB").arg(bytes / Kilobyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace survey
