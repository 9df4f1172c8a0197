/*
 * Turns a layered drawing into DXF text in memory, then writes it out in one go. Out collects
 * pairs of group code and value; the sections follow in the order header, tables, entities, so
 * layers and the text style are defined before entities name them. Text from the caller passes
 * through Encode, which keeps each value on one line.
 */
#include "automation/layereddxf.h"

#include "automation/codepage936.h"
#include "automation/server.h"

#include "core/base/messages.h"

#include <QSaveFile>

#include <cmath>

namespace automation {

namespace {

class Out {
public:
    void put(int code, const QByteArray &value)
    {
        // Group codes right-aligned in three columns, lines ended the Windows way.
        m_bytes += QByteArray::number(code).rightJustified(3, ' ');
        m_bytes += "\r\n";
        m_bytes += value;
        m_bytes += "\r\n";
    }
    void put(int code, const char *value) { put(code, QByteArray(value)); }
    void put(int code, int value) { put(code, QByteArray::number(value)); }
    void real(int code, double value)
    {
        // Infinity and NaN have no DXF notation, so they are written as 0.
        if (!std::isfinite(value))
            value = 0;
        // 17 significant digits bring a double back exactly. A whole number gets a decimal point
        // to read as a real: 5 becomes "5.0", while 1e+20 stays as it is.
        QByteArray text = QByteArray::number(value, 'g', 17);
        if (!text.contains('.') && !text.contains('e'))
            text += ".0";
        put(code, text);
    }
    // Y and z use the base code plus 10 and plus 20: base 11 writes codes 11, 21 and 31.
    void point(int base, const CadPoint &p)
    {
        real(base, p.x);
        real(base + 10, p.y);
        real(base + 20, p.z);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Code page 936 bytes; a line break becomes a blank, a character the code page lacks \U+XXXX.
QByteArray Encode(const QString &text)
{
    // A raw line break would end the value early and shift every pair after it. CR LF gives two
    // blanks.
    QByteArray bytes;
    // Goes by whole code points, so a surrogate pair is looked up as one character.
    for (const char32_t c : text.toUcs4()) {
        if (c == U'\r' || c == U'\n') {
            bytes += ' ';
            continue;
        }
        const QByteArray encoded = ToCodePage936(c);
        if (!encoded.isEmpty()) {
            bytes += encoded;
            continue;
        }
        // A character beyond U+FFFF gives one escape for each UTF-16 unit: U+1F600 becomes
        // \U+D83D\U+DE00.
        for (QChar unit : QString::fromUcs4(&c, 1))
            bytes += QStringLiteral("\\U+%1").arg(unit.unicode(), 4, 16, QChar(u'0')).toUpper().toLatin1();
    }
    return bytes;
}

// An entity without a layer name goes on layer 0.
QByteArray Layer(const QString &name) { return name.isEmpty() ? QByteArray("0") : Encode(name); }

} // namespace

QByteArray LayeredDxfBytes(const LayeredDrawing &d)
{
    Out o;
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
    // One more than the caller's layers, for layer 0, which is put in front of them below.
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
        o.put(8, Layer(l.layer));
        o.point(10, l.start);
        o.point(11, l.end);
    }
    for (const LayeredDrawing::Polyline &p : d.polylines) {
        o.put(0, "POLYLINE");
        o.put(8, Layer(p.layer));
        // Without code 62 the entity takes its layer's colour.
        if (p.colour != 256)
            o.put(62, p.colour);
        // Code 66 says that vertices follow; they run up to SEQEND. The point after it is only a
        // placeholder at the origin, as the real coordinates are in the VERTEX entries.
        o.put(66, 1);
        o.point(10, CadPoint{});
        o.put(70, p.closed ? 1 : 0);
        for (const CadPoint &v : p.vertices) {
            o.put(0, "VERTEX");
            o.put(8, Layer(p.layer));
            o.point(10, v);
        }
        o.put(0, "SEQEND");
        o.put(8, Layer(p.layer));
    }
    for (const LayeredDrawing::Point &p : d.points) {
        o.put(0, "POINT");
        o.put(8, Layer(p.layer));
        o.point(10, p.position);
    }
    for (const LayeredDrawing::Text &t : d.texts) {
        o.put(0, "TEXT");
        o.put(8, Layer(t.layer));
        o.point(10, t.insertion);
        o.real(40, t.height);
        o.put(1, Encode(t.text));
        o.real(50, t.rotation);
        o.put(7, ChineseTextStyle.toLatin1());
    }
    o.put(0, "ENDSEC");
    o.put(0, "EOF");
    return o.bytes();
}

void WriteLayeredDxf(const LayeredDrawing &drawing, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // at any step leaves an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(LayeredDxfBytes(drawing)) < 0 || !file.commit())
        throw AutomationError(survey::CannotWriteFileText(path, file.errorString()));
}

} // namespace automation
