#pragma once
// True when a pixel within `reach` of `at` is near the colour (each channel within 60).
#include <QColor>
#include <QImage>
#include <QPointF>

#include <cstdlib>

inline bool ColourNear(const QImage &image, QPointF at, const QColor &colour, int reach = 2)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}
