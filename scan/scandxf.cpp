#include "scan/scandxf.h"
#include "scan/scancolours.h"

#include "automation/codepage936.h"
#include "core/calcerror.h"

#include <QSaveFile>
#include <QStringList>

namespace {

// Height of the amount texts, drawing units (metres).
constexpr double kTextHeight = 0.05;
constexpr int kMillimetresPerMetre = 1000;

struct Layer {
    const char16_t *name;
    int colour; // AutoCAD colour index
};
const Layer kLayers[] = {
    {u"超挖合格", 3},  {u"超挖超限", 30}, {u"欠挖合格", 3},
    {u"欠挖超限", 1}, {u"超出断面", 8},  {u"计算失败", 6},
};

QByteArray Encode(const QString &text)
{
    QByteArray out;
    for (char32_t c : text.toUcs4()) {
        const QByteArray b = automation::ToCodePage936(c);
        out += b.isEmpty() ? QByteArray("?") : b;
    }
    return out;
}

class DxfOut {
public:
    void group(int code, const QByteArray &value) { m_bytes += QByteArray::number(code) + "\r\n" + value + "\r\n"; }
    void group(int code, double value) { group(code, QByteArray::number(value, 'f', 4)); }
    void group(int code, int value) { group(code, QByteArray::number(value)); }
    QByteArray &bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

} // namespace

QString ScanLayerName(const survey::ScanResult &r, const survey::ScanTolerance &t)
{
    using survey::ScanVerdict;
    const bool pass = survey::ClassifyScanResult(r, t) == survey::ToleranceClass::Pass;
    int k = 5;
    switch (r.verdict) {
    case ScanVerdict::Over: k = pass ? 0 : 1; break;
    case ScanVerdict::Under: k = pass ? 2 : 3; break;
    case ScanVerdict::Outside: k = 4; break;
    case ScanVerdict::Failed: break;
    }
    return QString::fromUtf16(kLayers[k].name);
}

void WriteScanDxf(const std::vector<survey::ScanPoint> &points, const std::vector<survey::ScanResult> &results,
                  const survey::ScanTolerance &tolerance, const QString &path)
{
    DxfOut d;
    d.group(0, "SECTION");
    d.group(2, "HEADER");
    d.group(9, "$ACADVER");
    d.group(1, "AC1009");
    d.group(9, "$DWGCODEPAGE");
    d.group(3, "ANSI_936");
    d.group(0, "ENDSEC");
    d.group(0, "SECTION");
    d.group(2, "TABLES");
    d.group(0, "TABLE");
    d.group(2, "LAYER");
    d.group(70, static_cast<int>(std::size(kLayers)));
    for (const Layer &l : kLayers) {
        d.group(0, "LAYER");
        d.group(2, Encode(QString::fromUtf16(l.name)));
        d.group(70, 0);
        d.group(62, l.colour);
        d.group(6, "CONTINUOUS");
    }
    d.group(0, "ENDTAB");
    d.group(0, "ENDSEC");
    d.group(0, "SECTION");
    d.group(2, "ENTITIES");
    for (std::size_t i = 0; i < points.size() && i < results.size(); ++i) {
        const survey::ScanPoint &p = points[i];
        const survey::ScanResult &r = results[i];
        const QByteArray layer = Encode(ScanLayerName(r, tolerance));
        d.group(0, "POINT");
        d.group(8, layer);
        d.group(10, p.y);
        d.group(20, p.x);
        d.group(30, p.z);
        if (survey::ClassifyScanResult(r, tolerance) == survey::ToleranceClass::Fail) {
            d.group(0, "TEXT");
            d.group(8, layer);
            d.group(10, p.y + kTextHeight);
            d.group(20, p.x);
            d.group(30, p.z);
            d.group(40, kTextHeight);
            d.group(1, QByteArray::number(qRound(r.amount * kMillimetresPerMetre)));
        }
    }
    d.group(0, "ENDSEC");
    d.group(0, "EOF");

    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(d.bytes()) != d.bytes().size() || !f.commit())
        throw survey::CalcError(QStringLiteral("无法写入文件 %1：%2").arg(path, f.errorString()));
}
