#include "automation/dxffile.h"
#include "core/base/angles.h"
#include "core/base/messages.h"

#include "automation/codepage936.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

namespace automation {

namespace {

// DXF colour "by layer" and line weight "by layer".
constexpr int ByLayer = 256;
constexpr int LineWeightByLayer = -1;
// Default colour of layer 0: white on a dark screen, black on paper.
constexpr int White = 7;
// $INSUNITS code of metres.
constexpr int Metres = 6;
// DXF colour numbers of the named layers.
constexpr int Red = 1;
constexpr int Green = 3;

// Each kind of entity on a layer of its own, so that the user can switch the
// lines, the remarks or the points off in the CAD program.
constexpr const char *LinesLayer = "LINES";
constexpr const char *TextsLayer = "TEXTS";
constexpr const char *PointsLayer = "POINTS";

// The text style of every text: the CAD program's plain font with its
// Chinese big font, so that the remarks (GBK bytes, $DWGCODEPAGE ANSI_936)
// show as Chinese characters and not as "?".
constexpr const char *TextStyleName = "Standard";
constexpr const char *TextFont = "txt.shx";
constexpr const char *ChineseBigFont = "gbcbig.shx";
// Handle of the style record and of the STYLE table that owns it (the ones
// the DXF library gives them).
constexpr int TextStyleHandle = 0x11;
constexpr int StyleTableHandle = 3;
// Text height last used, drawing units: the CAD program's default.
constexpr double DefaultTextHeight = 2.5;

// Shortest text that reads back as the same double, always with a decimal
// point or an exponent, as DXF readers expect of a real.
std::string RealText(double value)
{
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    const double magnitude = std::fabs(value);
    const auto format = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e15) ? std::chars_format::scientific
                                                                                 : std::chars_format::fixed;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// A DXF writer into memory, so the file can be replaced in one step.
class MemoryWriter : public DL_WriterA {
public:
    MemoryWriter() : DL_WriterA("", DL_Codes::AC1015) {}

    void dxfReal(int gc, double value) const override { put(gc, RealText(value)); }
    void dxfInt(int gc, int value) const override { put(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override
    {
        char buffer[16];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned>(value), 16);
        std::string text(buffer, result.ptr);
        for (char &c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        put(gc, text);
    }
    void dxfString(int gc, const char *value) const override { put(gc, value ? value : ""); }
    void dxfString(int gc, const std::string &value) const override { put(gc, value); }

    const std::string &text() const { return m_text; }

private:
    void put(int gc, const std::string &value) const
    {
        // Group codes right-aligned in three columns, lines ended the Windows way.
        if (gc < 10)
            m_text += "  ";
        else if (gc < 100)
            m_text += ' ';
        m_text += std::to_string(gc);
        m_text += "\r\n";
        m_text += value;
        m_text += "\r\n";
    }

    mutable std::string m_text;
};

// A text as code page 936 bytes for a single-line entity: line breaks become
// blanks (a DXF value is one line), characters outside the code page \U+XXXX.
std::string EncodeText(const QString &text)
{
    std::string bytes;
    for (const char32_t c : text.toUcs4()) {
        if (c == u'\r' || c == u'\n') {
            bytes += ' ';
            continue;
        }
        const QByteArray encoded = ToCodePage936(c);
        if (!encoded.isEmpty()) {
            bytes.append(encoded.constData(), static_cast<size_t>(encoded.size()));
            continue;
        }
        const QString units = QString::fromUcs4(&c, 1);
        for (QChar unit : units)
            bytes += QStringLiteral("\\U+%1").arg(unit.unicode(), 4, 16, QChar(u'0')).toUpper().toStdString();
    }
    return bytes;
}

// The text style record with its font files. The DXF library's own record
// leaves the primary and big-font fields empty in R2000 files.
void WriteTextStyle(const MemoryWriter &w)
{
    w.dxfString(0, "STYLE");
    w.dxfHex(5, TextStyleHandle);
    w.dxfHex(330, StyleTableHandle);
    w.dxfString(100, "AcDbSymbolTableRecord");
    w.dxfString(100, "AcDbTextStyleTableRecord");
    w.dxfString(2, TextStyleName);
    w.dxfInt(70, 0);
    w.dxfReal(40, 0.0); // no fixed height: each text has its own
    w.dxfReal(41, 1.0); // width factor
    w.dxfReal(50, 0.0); // oblique angle
    w.dxfInt(71, 0);    // text generation flags
    w.dxfReal(42, DefaultTextHeight);
    w.dxfString(3, TextFont);
    w.dxfString(4, ChineseBigFont);
}

void WriteVector(const MemoryWriter &w, const char *name, double x, double y, double z)
{
    w.dxfString(9, name);
    w.dxfReal(10, x);
    w.dxfReal(20, y);
    w.dxfReal(30, z);
}

std::string Serialize(const Drawing &drawing)
{
    DL_Dxf dxf;
    MemoryWriter w;
    const DL_Attributes lineAttributes(LinesLayer, ByLayer, LineWeightByLayer, "BYLAYER", 1.0);
    const DL_Attributes textAttributes(TextsLayer, ByLayer, LineWeightByLayer, "BYLAYER", 1.0);
    const DL_Attributes pointAttributes(PointsLayer, ByLayer, LineWeightByLayer, "BYLAYER", 1.0);

    dxf.writeHeader(w);
    w.dxfString(9, "$DWGCODEPAGE");
    w.dxfString(3, "ANSI_936");
    w.dxfString(9, "$INSUNITS");
    w.dxfInt(70, Metres);
    const QRectF extents = drawing.extents().value_or(QRectF(0, 0, 0, 0));
    WriteVector(w, "$EXTMIN", extents.left(), extents.top(), 0);
    WriteVector(w, "$EXTMAX", extents.right(), extents.bottom(), 0);
    const UserCoordinateSystem &ucs = drawing.ucs;
    WriteVector(w, "$UCSORG", ucs.originX, ucs.originY, 0);
    const double rotation = ucs.rotation * survey::kRadiansPerDegree;
    WriteVector(w, "$UCSXDIR", std::cos(rotation), std::sin(rotation), 0);
    WriteVector(w, "$UCSYDIR", -std::sin(rotation), std::cos(rotation), 0);
    w.sectionEnd();

    w.sectionTables();
    dxf.writeVPort(w);
    w.tableLinetypes(3);
    dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    w.tableEnd();
    w.tableLayers(4);
    dxf.writeLayer(w, DL_LayerData("0", 0), DL_Attributes("", White, LineWeightByLayer, "CONTINUOUS", 1.0));
    dxf.writeLayer(w, DL_LayerData(LinesLayer, 0), DL_Attributes("", White, LineWeightByLayer, "CONTINUOUS", 1.0));
    dxf.writeLayer(w, DL_LayerData(TextsLayer, 0), DL_Attributes("", Green, LineWeightByLayer, "CONTINUOUS", 1.0));
    dxf.writeLayer(w, DL_LayerData(PointsLayer, 0), DL_Attributes("", Red, LineWeightByLayer, "CONTINUOUS", 1.0));
    w.tableEnd();
    w.tableStyle(1);
    WriteTextStyle(w);
    w.tableEnd();
    dxf.writeView(w);
    dxf.writeUcs(w);
    w.tableAppid(1);
    dxf.writeAppid(w, "ACAD");
    w.tableEnd();
    dxf.writeDimStyle(w, 2.5, 0.625, 0.625, 0.625, 2.5);
    dxf.writeBlockRecord(w);
    w.tableEnd();
    w.sectionEnd();

    w.sectionBlocks();
    for (const char *block : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(w, DL_BlockData(block, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(w, block);
    }
    w.sectionEnd();

    w.sectionEntities();
    for (const DrawingLine &l : drawing.lines)
        dxf.writeLine(w, DL_LineData(l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z), lineAttributes);
    for (const DrawingPolyline &p : drawing.polylines) {
        dxf.writePolyline(w, DL_PolylineData(static_cast<int>(p.vertices.size()), 0, 0, p.closed ? 1 : 0),
                          lineAttributes);
        for (const CadPoint &v : p.vertices)
            dxf.writeVertex(w, DL_VertexData(v.x, v.y, v.z, 0.0));
        dxf.writePolylineEnd(w);
    }
    for (const CadPoint &p : drawing.points)
        dxf.writePoint(w, DL_PointData(p.x, p.y, p.z), pointAttributes);
    for (const DrawingText &t : drawing.texts) {
        const CadPoint &at = t.insertion;
        dxf.writeText(w,
                      DL_TextData(at.x, at.y, at.z, at.x, at.y, at.z, t.height, 1.0, 0, 0, 0, EncodeText(t.text),
                                  TextStyleName, t.rotation * survey::kRadiansPerDegree),
                      textAttributes);
    }
    w.sectionEnd();

    dxf.writeObjects(w);
    dxf.writeObjectsEnd(w);
    w.dxfEOF();
    return w.text();
}

// --- reading ---------------------------------------------------------------

class Reader : public DL_CreationAdapter {
public:
    explicit Reader(Drawing &drawing) : m_drawing(drawing) {}

    void setVariableString(const std::string &key, const std::string &value, int) override
    {
        if (key == "$DWGCODEPAGE")
            m_codePage = QString::fromLatin1(value.c_str()).trimmed().toUpper();
        else if (key == "$ACADVER")
            m_unicode = QString::fromLatin1(value.c_str()).trimmed() >= QStringLiteral("AC1021");
    }
    void setVariableVector(const std::string &key, double x, double y, double, int) override
    {
        if (key == "$UCSORG") {
            m_drawing.ucs.originX = x;
            m_drawing.ucs.originY = y;
        } else if (key == "$UCSXDIR" && (x != 0 || y != 0)) {
            m_drawing.ucs.rotation = std::atan2(y, x) / survey::kRadiansPerDegree;
        }
    }

    void addBlock(const DL_BlockData &) override { ++m_blockDepth; }
    void endBlock() override { m_blockDepth = std::max(0, m_blockDepth - 1); }

    void addLine(const DL_LineData &d) override
    {
        if (inModelSpace())
            m_drawing.lines.append(DrawingLine{{d.x1, d.y1, d.z1}, {d.x2, d.y2, d.z2}});
    }
    void addPoint(const DL_PointData &d) override
    {
        if (inModelSpace())
            m_drawing.points.append(CadPoint{d.x, d.y, d.z});
    }
    void addPolyline(const DL_PolylineData &d) override
    {
        m_inPolyline = inModelSpace();
        if (m_inPolyline)
            m_drawing.polylines.append(DrawingPolyline{{}, (d.flags & 1) != 0});
    }
    void addVertex(const DL_VertexData &d) override
    {
        if (m_inPolyline && !m_drawing.polylines.isEmpty())
            m_drawing.polylines.last().vertices.append(CadPoint{d.x, d.y, d.z});
    }
    void endSequence() override { m_inPolyline = false; }

    void addText(const DL_TextData &d) override
    {
        if (inModelSpace())
            m_drawing.texts.append(DrawingText{decode(d.text), {d.ipx, d.ipy, d.ipz}, d.height,
                                               d.angle / survey::kRadiansPerDegree});
    }
    void addMTextChunk(const std::string &text) override { m_mtextChunks += text; }
    void addMText(const DL_MTextData &d) override
    {
        const std::string whole = m_mtextChunks + d.text;
        m_mtextChunks.clear();
        if (inModelSpace())
            m_drawing.texts.append(DrawingText{plainMText(decode(whole)), {d.ipx, d.ipy, d.ipz}, d.height,
                                               d.angle / survey::kRadiansPerDegree});
    }

private:
    bool inModelSpace() { return m_blockDepth == 0 && !getAttributes().isInPaperSpace(); }

    QString decode(const std::string &bytes) const
    {
        const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QString text;
        if (m_unicode) {
            text = QString::fromUtf8(view);
        } else if (m_codePage.isEmpty() || m_codePage == u"ANSI_936") {
            text = FromCodePage936(view);
        } else {
            const QByteArray name = QString(m_codePage).replace(QStringLiteral("ANSI_"), QStringLiteral("windows-")).toLatin1();
            QStringDecoder decoder(name.constData());
            text = decoder.isValid() ? QString(decoder.decode(view)) : QString::fromLatin1(view);
        }
        return unescape(text);
    }

    // \U+XXXX escapes and the %% control codes of degree, plus-minus and diameter.
    static QString unescape(QString text)
    {
        static const QRegularExpression unicode(QStringLiteral(R"(\\U\+([0-9A-Fa-f]{4}))"));
        QString result;
        qsizetype from = 0;
        for (auto it = unicode.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            result += QStringView(text).mid(from, match.capturedStart() - from);
            result += QChar(static_cast<char16_t>(match.captured(1).toUShort(nullptr, 16)));
            from = match.capturedEnd();
        }
        result += QStringView(text).mid(from);
        result.replace(QStringLiteral("%%d"), QStringLiteral("°"), Qt::CaseInsensitive);
        result.replace(QStringLiteral("%%p"), QStringLiteral("±"), Qt::CaseInsensitive);
        result.replace(QStringLiteral("%%c"), QStringLiteral("⌀"), Qt::CaseInsensitive);
        result.replace(QStringLiteral("%%%"), QStringLiteral("%"));
        return result;
    }

    // MTEXT without its formatting codes: paragraphs become line breaks,
    // groups and font switches are dropped.
    static QString plainMText(const QString &text)
    {
        QString plain;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u'{' || c == u'}')
                continue;
            if (c != u'\\' || i + 1 >= text.size()) {
                plain += c;
                continue;
            }
            const QChar code = text[++i];
            if (code == u'P' || code == u'p') {
                plain += u'\n';
            } else if (code == u'~') {
                plain += u' ';
            } else if (code == u'\\' || code == u'{' || code == u'}') {
                plain += code;
            } else if (QStringLiteral("fFHQTWACcp").contains(code)) {
                const qsizetype end = text.indexOf(u';', i);
                i = end < 0 ? text.size() : end;
            } else if (code == u'S') { // stacked fraction "\S1^2;"
                const qsizetype end = text.indexOf(u';', i);
                plain += text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1).replace(u'^', u'/').replace(u'#', u'/');
                i = end < 0 ? text.size() : end;
            }
            // \L \l \O \o \K \k (underline, overline, strike) carry no text.
        }
        return plain;
    }

    Drawing &m_drawing;
    QString m_codePage;
    bool m_unicode = false;
    int m_blockDepth = 0;
    bool m_inPolyline = false;
    std::string m_mtextChunks;
};

// The file without its comment groups (code 999). They carry nothing a
// drawing needs, and the DXF library reads a comment starting "dxflib" as its
// own version: it takes the text from the eighth character on (throwing
// std::out_of_range on a shorter one) and shifts the numbers it finds past an
// int's width. Lines are paired the way the library pairs them: split at LF,
// blanks stripped, the code read as strtol reads it.
QByteArray WithoutComments(const QByteArray &bytes)
{
    constexpr long CommentCode = 999;
    QByteArray kept;
    kept.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray code = bytes.mid(at, end - at).trimmed();
        if (std::strtol(code.constData(), nullptr, 10) == CommentCode) {
            // Skip the code line and its value line.
            const qsizetype valueEnd = bytes.indexOf('\n', end);
            at = valueEnd < 0 ? bytes.size() : valueEnd + 1;
            continue;
        }
        kept.append(bytes.constData() + at, end - at);
        at = end;
        // The value line is kept whatever it holds.
        const qsizetype valueEnd = bytes.indexOf('\n', at);
        const qsizetype next = valueEnd < 0 ? bytes.size() : valueEnd + 1;
        kept.append(bytes.constData() + at, next - at);
        at = next;
    }
    return kept;
}

} // namespace

void WriteDxf(const Drawing &drawing, const QString &path)
{
    const std::string text = Serialize(drawing);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0
        || !file.commit())
        throw AutomationError(survey::CannotSaveFileText(path, file.errorString()));
}

Drawing ReadDxf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AutomationError(survey::CannotReadFileText(path, file.errorString()));
    return ReadDxfBytes(file.readAll(), path);
}

Drawing ReadDxfBytes(const QByteArray &fileBytes, const QString &path)
{
    const QString notDxf = QStringLiteral("无法读取文件“%1”：不是DXF图形文件").arg(QDir::toNativeSeparators(path));
    const QByteArray bytes = WithoutComments(fileBytes);
    if (!bytes.contains("SECTION") || !bytes.contains("EOF"))
        throw AutomationError(notDxf);

    Drawing drawing;
    Reader reader(drawing);
    std::istringstream stream(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    DL_Dxf dxf;
    // A drawing from anywhere must not end the program: whatever the library
    // throws on a damaged file refuses the file.
    bool read = false;
    try {
        read = dxf.in(stream, &reader);
    } catch (const std::exception &) {
        throw AutomationError(QStringLiteral("无法读取文件“%1”：图形文件已损坏").arg(QDir::toNativeSeparators(path)));
    }
    if (!read)
        throw AutomationError(notDxf);
    return drawing;
}

} // namespace automation
