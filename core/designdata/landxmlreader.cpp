// LandXML reading: one streaming pass of QXmlStreamReader over the device
// keeps the alignments' raw elements, designed cross-sections and
// superelevation with their line numbers and the named points; everything else (ground surfaces, parcels, pipe networks) is passed
// over without being kept, so memory follows what is imported, not the file.
//
// The reader never recurses with the file's nesting: containers are counted
// in one loop and capped, so a file nested thousands deep is refused by line
// instead of exhausting the stack.
#include "core/files/boundedread.h"
#include "core/designdata/landxml.h"
#include "core/designdata/landxmlraw.h"
#include "core/base/messages.h"
#include "core/files/textcodecgb18030.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace survey {
namespace {

// Containers (<Alignments>, <Units>, <CgPoints>) nested deeper than this are no
// design file's structure.
constexpr int kMaxNesting = 64;
// Tokens read between two progress reports: often enough for Esc to answer
// at once, rarely enough to cost nothing.
constexpr int kTokensPerReport = 4096;

QString ReaderError(const QXmlStreamReader &r)
{
    const QString where = QStringLiteral("第%1行第%2列").arg(r.lineNumber()).arg(r.columnNumber());
    if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("文件不完整（可能被截断）：在%1处提前结束").arg(where);
    return QStringLiteral("不是有效的 XML 文件：%1，%2").arg(where, r.errorString());
}

class Reader {
public:
    Reader(QIODevice &device, const LandXmlReadHooks &hooks) : r(&device), m_device(device), m_hooks(hooks) {}

    QXmlStreamReader r;

    // The next token, reporting progress now and then.
    QXmlStreamReader::TokenType next()
    {
        if (++m_tokens % kTokensPerReport == 0 && m_hooks.progress)
            m_hooks.progress(m_device.pos(), m_device.isSequential() ? 0 : m_device.size());
        return r.readNext();
    }

    // The next child start element of the current element; false at its end.
    bool nextChild()
    {
        while (!r.atEnd()) {
            switch (next()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement: return false;
            default: break;
            }
        }
        return false;
    }

    // The next child start element named `name`, the others passed over (and
    // counted in `others`); false at the current element's end.
    bool nextChildNamed(QLatin1String name, int *others = nullptr)
    {
        while (nextChild()) {
            if (r.name() == name)
                return true;
            if (others)
                ++*others;
            skip();
        }
        return false;
    }

    // Passes over the current element and all it holds, however deep.
    void skip()
    {
        int depth = 1;
        while (depth > 0 && !r.atEnd()) {
            switch (next()) {
            case QXmlStreamReader::StartElement: ++depth; break;
            case QXmlStreamReader::EndElement: --depth; break;
            default: break;
            }
        }
    }

    // The text of the current element; child elements are passed over.
    QString text()
    {
        QString out;
        int depth = 1;
        while (depth > 0 && !r.atEnd()) {
            switch (next()) {
            case QXmlStreamReader::StartElement: ++depth; break;
            case QXmlStreamReader::EndElement: --depth; break;
            case QXmlStreamReader::Characters:
                if (depth == 1)
                    out += r.text();
                break;
            default: break;
            }
        }
        return out;
    }

private:
    QIODevice &m_device;
    const LandXmlReadHooks &m_hooks;
    qint64 m_tokens = 0;
};

// A raw record of the current element: the line it starts on and its attributes.
template <class Raw>
Raw RawRecord(const QXmlStreamReader &r)
{
    Raw raw;
    raw.line = r.lineNumber();
    raw.attrs = r.attributes();
    return raw;
}

LandXmlRawPoint ReadPoint(Reader &rd)
{
    LandXmlRawPoint p;
    p.present = true;
    p.line = rd.r.lineNumber();
    p.ref = rd.r.attributes().value(QLatin1String("pntRef")).toString();
    p.text = rd.text();
    return p;
}

void ReadCoordGeom(Reader &rd, LandXmlRawAlignment &a)
{
    QXmlStreamReader &r = rd.r;
    while (rd.nextChild()) {
        const QString kind = r.name().toString();
        if (kind == QLatin1String("Line") || kind == QLatin1String("Curve") || kind == QLatin1String("Spiral")) {
            auto e = RawRecord<LandXmlRawElement>(r);
            e.kind = kind;
            while (rd.nextChild()) {
                const auto child = r.name();
                if (child == QLatin1String("Start"))
                    e.start = ReadPoint(rd);
                else if (child == QLatin1String("End"))
                    e.end = ReadPoint(rd);
                else if (child == QLatin1String("Center"))
                    e.center = ReadPoint(rd);
                else if (child == QLatin1String("PI"))
                    e.pi = ReadPoint(rd);
                else
                    rd.skip();
            }
            a.elements.push_back(std::move(e));
        } else {
            if (a.refusal.isEmpty())
                a.refusal = QStringLiteral("%1：不支持的线元 <%2>，该线路无法导入（只导入 Line、Curve 和回旋线 Spiral）")
                                .arg(AtLine(r.lineNumber()), kind);
            rd.skip();
        }
    }
}

void ReadProfAlign(Reader &rd, LandXmlRawAlignment &a)
{
    QXmlStreamReader &r = rd.r;
    while (rd.nextChild()) {
        const QString kind = r.name().toString();
        if (kind == QLatin1String("PVI") || kind == QLatin1String("ParaCurve") || kind == QLatin1String("CircCurve")) {
            auto p = RawRecord<LandXmlRawProfilePoint>(r);
            p.kind = kind;
            p.text = rd.text();
            a.profile.push_back(std::move(p));
        } else if (kind == QLatin1String("UnsymParaCurve")) {
            if (a.refusal.isEmpty())
                a.refusal = QStringLiteral("%1：不支持的竖曲线 <UnsymParaCurve>（不对称抛物线），该线路无法导入")
                                .arg(AtLine(r.lineNumber()));
            rd.skip();
        } else {
            rd.skip();
        }
    }
}

void ReadProfile(Reader &rd, LandXmlRawAlignment &a)
{
    QXmlStreamReader &r = rd.r;
    while (rd.nextChild()) {
        if (r.name() == QLatin1String("ProfAlign")) {
            if (!a.profAlignSeen) {
                a.profAlignSeen = true;
                ReadProfAlign(rd, a);
            } else {
                a.otherProfAligns << r.attributes().value(QLatin1String("name")).toString();
                rd.skip();
            }
        } else {
            rd.skip(); // ProfSurf: the ground, not the design
        }
    }
}

// A station equation's attributes, and the prefix its Feature may carry
// (<Feature><Property label="prefix" value="AK"/></Feature>).
LandXmlRawEquation ReadStaEquation(Reader &rd)
{
    QXmlStreamReader &r = rd.r;
    LandXmlRawEquation q{r.lineNumber(), r.attributes(), QString()};
    while (rd.nextChild()) {
        if (r.name() != QLatin1String("Feature")) {
            rd.skip();
            continue;
        }
        while (rd.nextChild()) {
            const QXmlStreamAttributes attrs = r.attributes();
            if (r.name() == QLatin1String("Property") && attrs.value(QLatin1String("label")) == QLatin1String("prefix"))
                q.prefix = attrs.value(QLatin1String("value")).toString();
            rd.skip();
        }
    }
    return q;
}

LandXmlRawSuperelevation ReadSuperelevation(Reader &rd)
{
    QXmlStreamReader &r = rd.r;
    auto se = RawRecord<LandXmlRawSuperelevation>(r);
    while (rd.nextChild()) {
        const QString name = r.name().toString();
        const qint64 line = r.lineNumber();
        const QString text = rd.text().trimmed();
        if (!se.children.contains(name)) {
            se.children.insert(name, text);
            se.childLines.insert(name, line);
        }
    }
    return se;
}

LandXmlRawCrossSect ReadCrossSect(Reader &rd)
{
    QXmlStreamReader &r = rd.r;
    auto cs = RawRecord<LandXmlRawCrossSect>(r);
    while (rd.nextChildNamed(QLatin1String("DesignCrossSectSurf"), &cs.otherChildren)) {
        LandXmlRawCrossSectSurf surf;
        surf.line = r.lineNumber();
        surf.name = r.attributes().value(QLatin1String("name")).toString();
        surf.side = r.attributes().value(QLatin1String("side")).toString();
        surf.closed = r.attributes().value(QLatin1String("closedArea")) == QLatin1String("true");
        while (rd.nextChildNamed(QLatin1String("CrossSectPnt"))) {
            LandXmlRawCrossSectPoint p;
            p.line = r.lineNumber();
            p.code = r.attributes().value(QLatin1String("code")).toString();
            p.text = rd.text();
            surf.points.push_back(std::move(p));
        }
        cs.surfaces.push_back(std::move(surf));
    }
    return cs;
}

void ReadCrossSects(Reader &rd, LandXmlRawAlignment &a)
{
    QXmlStreamReader &r = rd.r;
    while (rd.nextChild()) {
        if (r.name() == QLatin1String("CrossSect"))
            a.crossSects.push_back(ReadCrossSect(rd));
        else if (r.name() == QLatin1String("Superelevation"))
            a.superelevations.push_back(ReadSuperelevation(rd));
        else
            rd.skip();
    }
}

void ReadAlignment(Reader &rd, LandXmlRawFile &file)
{
    QXmlStreamReader &r = rd.r;
    auto a = RawRecord<LandXmlRawAlignment>(r);
    a.name = a.attrs.value(QLatin1String("name")).toString();
    while (rd.nextChild()) {
        const auto n = r.name();
        if (n == QLatin1String("CoordGeom"))
            ReadCoordGeom(rd, a);
        else if (n == QLatin1String("Profile"))
            ReadProfile(rd, a);
        else if (n == QLatin1String("StaEquation"))
            a.equations.push_back(ReadStaEquation(rd));
        else if (n == QLatin1String("CrossSects"))
            ReadCrossSects(rd, a);
        else if (n == QLatin1String("Superelevation"))
            a.superelevations.push_back(ReadSuperelevation(rd));
        else
            rd.skip();
    }
    file.alignments.push_back(std::move(a));
}

// The children of <LandXML>, descending into the containers that hold what
// is kept, in one loop.
void ReadDocument(Reader &rd, LandXmlRawFile &file)
{
    QXmlStreamReader &r = rd.r;
    int depth = 0; // containers open inside <LandXML>
    while (!r.atEnd()) {
        const auto token = rd.next();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                return; // </LandXML>
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto n = r.name();
        if (n == QLatin1String("Alignment")) {
            ReadAlignment(rd, file);
        } else if (n == QLatin1String("CgPoint")) {
            const QString name = r.attributes().value(QLatin1String("name")).toString();
            const QString text = rd.text();
            if (!name.isEmpty())
                file.cgPoints.insert(name, text);
        } else if (n == QLatin1String("Metric") || n == QLatin1String("Imperial")) {
            file.imperial = n == QLatin1String("Imperial");
            file.linearUnit = r.attributes().value(QLatin1String("linearUnit")).toString();
            file.directionUnit = r.attributes().value(QLatin1String("directionUnit")).toString();
            rd.skip();
        } else if (n == QLatin1String("Alignments") || n == QLatin1String("Units") || n == QLatin1String("CgPoints")) {
            if (++depth > kMaxNesting)
                throw LandXmlError(QStringLiteral("%1：<%2> 嵌套超过 %3 层，不是设计文件的结构")
                                       .arg(AtLine(r.lineNumber()), n.toString())
                                       .arg(kMaxNesting));
        } else {
            rd.skip();
        }
    }
}

// The encoding an XML declaration at the start of the bytes names, if any.
QString DeclaredEncoding(const QByteArray &head)
{
    if (!head.startsWith("<?xml"))
        return {};
    const qsizetype end = head.indexOf("?>");
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(head.left(end < 0 ? head.size() : end)));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Chinese design programs declare GB2312, GBK or GB18030. QXmlStreamReader
// decodes those only where Qt was built with ICU, so the program decodes them
// itself with its GB18030 tables (a superset of the other two), the same on
// every system, and hands the reader UTF-8 with the declaration to match.
// Line breaks are kept, so the reader's line numbers are the file's.
std::optional<QByteArray> Gb18030AsUtf8(QIODevice &device)
{
    const QByteArray head = device.peek(256);
    const QString name = DeclaredEncoding(head).toLower();
    static const QStringList gbNames{QStringLiteral("gb2312"), QStringLiteral("gbk"),   QStringLiteral("gb18030"),
                                     QStringLiteral("cp936"),  QStringLiteral("x-gbk"), QStringLiteral("euc-cn")};
    if (!gbNames.contains(name))
        return std::nullopt;
    bool tooLarge = false;
    const QByteArray bytes = ReadAtMost(device, MaxLandXmlBytes, tooLarge);
    if (tooLarge)
        throw LandXmlError(QStringLiteral("文件大于%1").arg(SizeText(MaxLandXmlBytes)));
    const qsizetype declarationEnd = bytes.indexOf("?>") + 2;
    QByteArray declaration = bytes.left(declarationEnd);
    const qsizetype at = declaration.toLower().indexOf(name.toLatin1());
    if (declarationEnd < 2 || at < 0)
        return bytes; // an unfinished declaration: the reader names the fault
    declaration.replace(at, name.size(), "UTF-8");
    return declaration + Gb18030ToUnicode(QByteArrayView(bytes).sliced(declarationEnd)).toUtf8();
}

} // namespace

LandXmlDocument::LandXmlDocument() = default;

LandXmlDocument::LandXmlDocument(std::shared_ptr<const LandXmlRawFile> file) : m_file(std::move(file)) {}

const LandXmlRawFile &LandXmlDocument::raw() const
{
    static const LandXmlRawFile empty;
    return m_file ? *m_file : empty;
}

LandXmlDocument ReadLandXml(QIODevice &device, const LandXmlReadHooks &hooks)
{
    if (std::optional<QByteArray> utf8 = Gb18030AsUtf8(device)) {
        QBuffer buffer(&*utf8);
        buffer.open(QIODevice::ReadOnly);
        return ReadLandXml(buffer, hooks);
    }
    Reader rd(device, hooks);
    QXmlStreamReader &r = rd.r;
    auto file = std::make_shared<LandXmlRawFile>();
    // The first start element; a byte that cannot begin XML stops here, so a
    // device of zeros is refused at once instead of being read to its end.
    bool root = false;
    while (!r.atEnd() && !root)
        root = rd.next() == QXmlStreamReader::StartElement;
    if (!root) {
        if (r.hasError())
            throw LandXmlError(ReaderError(r));
        throw LandXmlError(QStringLiteral("文件中没有任何 XML 元素"));
    }
    if (r.name() != QLatin1String("LandXML"))
        throw LandXmlError(QStringLiteral("%1：根元素是 <%2>，不是 <LandXML>，这不是 LandXML 文件")
                               .arg(AtLine(r.lineNumber()), r.name().toString()));
    ReadDocument(rd, *file);
    // Reading on to the end finds any damage after the last alignment too.
    while (!r.atEnd())
        rd.next();
    if (r.hasError())
        throw LandXmlError(ReaderError(r));
    return LandXmlDocument(std::move(file));
}

LandXmlDocument ReadLandXml(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadLandXml(buffer);
}

LandXmlDocument OpenLandXmlFile(const QString &fileName, const LandXmlReadHooks &hooks)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw CalcError(CannotReadFileText(fileName, f.errorString()));
    return ReadLandXml(f, hooks);
}

QByteArray ReadLandXmlFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw CalcError(CannotReadFileText(fileName, f.errorString()));
    bool tooLarge = false;
    QByteArray bytes = ReadAtMost(f, MaxLandXmlBytes, tooLarge);
    if (f.error() != QFileDevice::NoError)
        throw CalcError(CannotReadFileText(fileName, f.errorString()));
    if (tooLarge)
        throw CalcError(QStringLiteral("%1：文件大于%2").arg(fileName, SizeText(MaxLandXmlBytes)));
    return bytes;
}

QList<LandXmlAlignmentSummary> ListLandXmlAlignments(const LandXmlDocument &document)
{
    QList<LandXmlAlignmentSummary> out;
    for (const LandXmlRawAlignment &a : document.raw().alignments)
        out.append({a.name, static_cast<int>(a.line), static_cast<int>(a.elements.size()), !a.profile.empty()});
    return out;
}

QList<LandXmlAlignmentSummary> ListLandXmlAlignments(const QByteArray &bytes)
{
    return ListLandXmlAlignments(ReadLandXml(bytes));
}

} // namespace survey
