#pragma once
// The verdict of a measured point against the section that holds its station
// and a chosen layer of it.
//
// A point runs the one-click chain (route search, section coordinates) and
// is then judged on the outline the assignment gives its route station
// (rounded to the millimetre). Each layer is a parallel offset of the design
// inner outline, outward by (metres)
//
//   设计内轮廓  0                          the clearance (净空) the lining keeps free
//   二衬       二衬                        the back of the secondary lining
//   初支       二衬 + 预留变形量            the face of the primary support as sprayed
//   开挖轮廓线  二衬 + 预留变形量 + 初支     the excavation line
//
// so a point's distance from a layer is its distance from the inner outline
// less the layer's offset, measured along the same normal: on an arc the
// layer is the arc of the same centre with the radius grown by the offset.
// Amounts are metres rounded to the millimetre, positive outside the layer
// (over-break), negative inside it (under-break); a point on the layer is
// under-break 0, as the one-click window says it. A point inside the inner
// outline has intruded into the clearance (侵限); one judged against the
// excavation line or the primary support that lies inside the back of the
// lining has intruded into the lining's room.
#include "core/line/inverse.h"
#include "core/tunnel/scancheck.h"
#include "core/tunnel/sectionlibrary.h"
#include "core/tunnel/tunnel.h"

#include <QString>
#include <QStringList>

namespace survey {

class CentreLine;
class TextTable;

enum class SectionLayer : unsigned char { Excavation, Support, Lining, Inner };

// "开挖轮廓线", "初支", "二衬", "设计内轮廓".
QString SectionLayerText(SectionLayer layer);
// The four texts in the order of SectionLayer, for a list to pick one from:
// its index is the layer.
QStringList SectionLayerTexts();
// A layer named by its text or by "excavation", "support", "lining",
// "inner"; false for any other text.
bool ReadSectionLayer(const QString &text, SectionLayer &layer);
// How far a layer lies outside the design inner outline, metres.
double LayerOffset(const LayerThickness &layers, SectionLayer layer);

enum class Intrusion : unsigned char { None, Lining, Clearance };
// "", "侵入二衬", "侵入净空".
QString IntrusionText(Intrusion intrusion);

struct SectionVerdict {
    // Against the chosen layer: verdict, amount, route station and offset,
    // Xn and Yn, as a scan point's result says them. A station no range holds
    // is Failed with NoSectionText (noSection set).
    ScanResult scan;
    bool stopped = false;    // the chain did not run to its end (scan.failure says why)
    bool noSection = false;  // ... because no range holds the station
    ElevationResult elevation; // the profile's answer at the route station
    LineSide routeSide = LineSide::Outside; // of the route, once the route search found the point
    int range = -1;          // the assignment range judged on; -1 when none
    SectionPlace place;      // ... where its section lies: offsets, and its turn with the road
    double routeStation = 0; // internal station rounded to the millimetre, once the route search found the point
    double baseAmount = 0;   // against the design inner outline, metres, + outside
    double layerOffset = 0;  // of the chosen layer in this range, metres
    Intrusion intrusion = Intrusion::None;
    // Where the point's foot lies on the inner outline (Over/Under only):
    // its station from the right foot, metres, its coordinates in the
    // section system, and the outline's curvature there, 1/m, positive where
    // the outline bends round the inside of the section (the centre of an
    // arc lies inside), negative where it bends the other way.
    double outlinePosition = 0;
    double footXn = 0;
    double footYn = 0;
    double curvature = 0;
};

// What a verdict says of the point's place on its section besides its scan
// result: all the statistics and plots of a whole scan keep of it, a quarter
// of the verdict's size.
struct SectionPointPlace {
    int range = -1;
    bool noSection = false;
    Intrusion intrusion = Intrusion::None;
    double layerOffset = 0;
    double outlinePosition = 0;
    double footXn = 0;
    double footYn = 0;
    double curvature = 0;
};
SectionPointPlace PlaceOf(const SectionVerdict &verdict);

// A point's section in a table of points: 断面轮廓 and 衬砌类型 of the range
// it was judged on and its 侵限 (IntrusionText); blanks for a point judged on
// no range (range -1).
struct SectionPointTexts {
    QString outline;
    QString supportClass;
    QString intrusion;
};
SectionPointTexts SectionPointTextsOf(const TunnelSections &sections, int range, Intrusion intrusion);

// One point; every CalcError becomes a Failed result, as CheckScanPoint's.
// The sections' outlines must have been checked (LoadTunnelSections,
// MakeTunnelSections do it).
SectionVerdict CheckSectionPoint(const CentreLine &route, const TextTable &profile, const TunnelSections &sections,
                                 SectionLayer layer, const ScanPoint &point);

} // namespace survey
