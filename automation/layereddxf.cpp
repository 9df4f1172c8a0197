/*
 * Turns a LayeredDrawing into DXF group-code and value pairs, each on two lines. WriteDrawing
 * emits the header, the tables and then the entities in one forward pass through an Out, which
 * either keeps the bytes in memory or passes them to a device in pieces. Both public functions
 * share that pass, so the bytes returned and the file written have the same content. Names and
 * texts go through Encode first, while numbers are formatted by Out itself.
 */
#include "automation/layereddxf.h"

#include "automation/codepage936.h"
#include "automation/server.h"

#include "core/base/messages.h"

#include <QHash>
#include <QSaveFile>

#include <cmath>

namespace automation {

namespace {

// The file's lines, handed to a device a piece at a time when one is given
// (a drawing of a million points is a file of hundreds of megabytes), else
// kept whole.
class Out {
public:
    explicit Out(QIODevice *device = nullptr) : m_device(device) {}
    void put(int code, const QByteArray &value)
    {
        // Group codes right-aligned in three columns, lines ended the Windows way.
        m_bytes += QByteArray::number(code).rightJustified(3, ' ');
        m_bytes += "\r\n";
        m_bytes += value;
        m_bytes += "\r\n";
        // Checked after a complete pair, so a piece can run slightly past 1 MiB. Without a device
        // nothing is flushed and the buffer keeps growing.
        if (m_device && m_bytes.size() >= kPieceBytes)
            flush();
    }
    // False once the device refused a piece.
    bool flush()
    {
        if (m_device && !m_bytes.isEmpty()) {
            // A failure sticks: after one short or refused write, later pieces are dropped
            // unwritten, so checking the last flush() covers the whole file.
            m_written = m_written && m_device->write(m_bytes) == m_bytes.size();
            m_bytes.clear();
        }
        return m_written;
    }
    void put(int code, const char *value) { put(code, QByteArray(value)); }
    void put(int code, int value) { put(code, QByteArray::number(value)); }
    void real(int code, double value)
    {
        // NaN and infinity would be spelled as words, which a DXF reader cannot parse as a number.
        if (!std::isfinite(value))
            value = 0;
        // 17 significant digits bring the same double back when read. A whole number gets a
        // decimal part to mark it as real: 5 becomes 5.0, while 1e+20 stays as it is.
        QByteArray text = QByteArray::number(value, 'g', 17);
        if (!text.contains('.') && !text.contains('e'))
            text += ".0";
        put(code, text);
    }
    void point(int base, const CadPoint &p)
    {
        // A point's coordinates are spaced ten codes apart: base 11 gives 11, 21 and 31.
        real(base, p.x);
        real(base + 10, p.y);
        real(base + 20, p.z);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    static constexpr qsizetype kPieceBytes = 1 << 20;
    QIODevice *m_device;
    QByteArray m_bytes;
    bool m_written = true;
};

// Code page 936 bytes; a line break becomes a blank, a character the code page lacks \U+XXXX.
QByteArray Encode(const QString &text)
{
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) {
        // A raw line break would end the value early and shift every later code and value pair. CR
        // LF gives two blanks.
        if (c == U'\r' || c == U'\n') {
            bytes += ' ';
            continue;
        }
        const QByteArray encoded = ToCodePage936(c);
        if (!encoded.isEmpty()) {
            bytes += encoded;
            continue;
        }
        // The escape holds four hex digits, so a character beyond U+FFFF is written as its two
        // surrogates: U+1F600 becomes \U+D83D\U+DE00.
        for (QChar unit : QString::fromUcs4(&c, 1))
            bytes += QStringLiteral("\\U+%1").arg(unit.unicode(), 4, 16, QChar(u'0')).toUpper().toLatin1();
    }
    return bytes;
}

// An entity or layer without a name falls to layer 0, which WriteDrawing always puts in the table.
QByteArray Layer(const QString &name) { return name.isEmpty() ? QByteArray("0") : Encode(name); }

// The layer names of entity after entity: the same few, encoded once each.
class LayerNames {
public:
    QByteArray operator()(const QString &name)
    {
        auto it = m_encoded.constFind(name);
        if (it == m_encoded.cend())
            it = m_encoded.insert(name, Layer(name));
        return *it;
    }

private:
    QHash<QString, QByteArray> m_encoded;
};

void WriteDrawing(Out &o, const LayeredDrawing &d);

} // namespace

QByteArray LayeredDxfBytes(const LayeredDrawing &d)
{
    Out o;
    WriteDrawing(o, d);
    return o.bytes();
}

void WriteLayeredDxf(const LayeredDrawing &drawing, const QString &path)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        Out o(&file);
        WriteDrawing(o, drawing);
        // Sends the remainder below one piece; without it the end of the file would be missing.
        written = o.flush();
    }
    // Only commit() replaces the file at path, so after a failed open or write it is skipped and
    // an existing file stays untouched.
    if (!written || !file.commit())
        throw AutomationError(survey::CannotWriteFileText(path, file.errorString()));
}

namespace {

void WriteDrawing(Out &o, const LayeredDrawing &d)
{
    LayerNames entityLayer;
    o.put(0, "SECTION");
    o.put(2, "HEADER");
    o.put(9, "$ACADVER");
    o.put(1, "AC1009");
    o.put(9, "$DWGCODEPAGE");
    o.put(3, "ANSI_936");
    o.put(9, "$TEXTSTYLE");
    o.put(7, ChineseTextStyle.toLatin1());
    o.put(0, "ENDSEC");

    o.put(0, "SECTION");
    o.put(2, "TABLES");
    o.put(0, "TABLE");
    o.put(2, "LTYPE");
    o.put(70, 1);
    o.put(0, "LTYPE");
    o.put(2, "CONTINUOUS");
    o.put(70, 0);
    o.put(3, "Solid line");
    o.put(72, 65);
    o.put(73, 0);
    o.real(40, 0);
    o.put(0, "ENDTAB");

    o.put(0, "TABLE");
    o.put(2, "LAYER");
    // One more than the caller's layers, for the layer 0 put in front below.
    o.put(70, static_cast<int>(d.layers.size()) + 1);
    QList<DxfLayer> layers{{QStringLiteral("0"), 7}};
    layers += d.layers;
    for (const DxfLayer &l : layers) {
        o.put(0, "LAYER");
        o.put(2, Layer(l.name));
        o.put(70, 0);
        o.put(62, l.colour);
        o.put(6, "CONTINUOUS");
    }
    o.put(0, "ENDTAB");

    o.put(0, "TABLE");
    o.put(2, "STYLE");
    o.put(70, 1);
    o.put(0, "STYLE");
    o.put(2, ChineseTextStyle.toLatin1());
    o.put(70, 0);
    o.real(40, 0);   // height set by each text
    o.real(41, 0.7); // the GB fonts' usual width factor
    o.real(50, 0);
    o.put(71, 0);
    o.real(42, 2.5);
    o.put(3, "gbenor.shx");
    o.put(4, "gbcbig.shx");
    o.put(0, "ENDTAB");
    o.put(0, "ENDSEC");

    o.put(0, "SECTION");
    o.put(2, "ENTITIES");
    for (const LayeredDrawing::Line &l : d.lines) {
        o.put(0, "LINE");
        o.put(8, entityLayer(l.layer));
        o.point(10, l.start);
        o.point(11, l.end);
    }
    for (const LayeredDrawing::Polyline &p : d.polylines) {
        o.put(0, "POLYLINE");
        o.put(8, entityLayer(p.layer));
        // 256 is left out because an entity without a colour code takes its layer's colour.
        if (p.colour != 256)
            o.put(62, p.colour);
        // Announces that VERTEX entities follow; the SEQEND after the loop ends them, and is
        // needed even when there are no vertices.
        o.put(66, 1);
        o.point(10, CadPoint{});
        o.put(70, p.closed ? 1 : 0);
        for (const CadPoint &v : p.vertices) {
            o.put(0, "VERTEX");
            o.put(8, entityLayer(p.layer));
            o.point(10, v);
        }
        o.put(0, "SEQEND");
        o.put(8, entityLayer(p.layer));
    }
    for (const LayeredDrawing::Point &p : d.points) {
        o.put(0, "POINT");
        o.put(8, entityLayer(p.layer));
        o.point(10, p.position);
    }
    for (const LayeredDrawing::Text &t : d.texts) {
        o.put(0, "TEXT");
        o.put(8, entityLayer(t.layer));
        o.point(10, t.insertion);
        o.real(40, t.height);
        o.put(1, Encode(t.text));
        o.real(50, t.rotation);
        o.put(7, ChineseTextStyle.toLatin1());
    }
    o.put(0, "ENDSEC");
    o.put(0, "EOF");
}

} // namespace

} // namespace automation
