#pragma once
// A paint device that keeps the texts painted on it and where they stand,
// and nothing else: tests paint a view on it and read its labels back.
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygonF>
#include <QTextItem>
#include <QTransform>

#include <cmath>
#include <memory>

class TextRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPolygonF box; // the text's box (advance by ascent and descent), in device pixels
    };

    explicit TextRecorder(QSize size) : m_size(size), m_engine(std::make_unique<Engine>(this)) {}
    ~TextRecorder() override = default;

    QPaintEngine *paintEngine() const override { return m_engine.get(); }
    QList<Text> texts;

    // The recorded texts alone.
    QStringList strings() const
    {
        QStringList s;
        for (const Text &t : texts)
            s.append(t.text);
        return s;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / 96);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / 96);
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    // Runs of one text meet within this, pixels (a space's advance rounds).
    static constexpr double kRunGapPx = 3;

    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF box(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            const QPolygonF mapped = m_transform.map(QPolygonF(box));
            // One drawText comes in runs of one script each ("线路起点", " ",
            // "K0+000"): a run that starts where the last one ended continues it.
            if (!m_device->texts.isEmpty()) {
                Text &last = m_device->texts.last();
                const QPointF gap = mapped[0] - last.box[1];
                if (std::hypot(gap.x(), gap.y()) < kRunGapPx) {
                    last.text += item.text();
                    last.box[1] = mapped[1];
                    last.box[2] = mapped[2];
                    return;
                }
            }
            m_device->texts.append({item.text(), mapped});
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawLines(const QLineF *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawEllipse(const QRectF &) override {}
        void drawPoints(const QPointF *, int) override {}

    private:
        TextRecorder *m_device;
        QTransform m_transform;
    };

    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};
