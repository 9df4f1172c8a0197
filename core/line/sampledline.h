#pragma once
// The centre line as polylines, for drawing it.
//
// Each readable element row of positive length is sampled once into a
// polyline whose chords leave the curve by at most the chord tolerance
// (sagitta h^2 k / 8 at the element's largest curvature k). The points are
// found by integrating the element's tangent angle theta(t) = a + t/Rs +
// C t^2/2 (the engine's own curvature line, geometry.h) step by step with
// three-point Gauss-Legendre quadrature, so a whole element costs a few
// evaluations per point instead of one engine integration per point; the
// points agree with ElementPoint to well under 0.1 mm.
//
// SampledLine keeps the polylines of a table and rebuilds them when the
// table's revision changes. Rows that do not read or have no length are left
// out (the continuity check names them).
#include "core/line/elementtable.h"

#include <QRectF>
#include <optional>
#include <vector>

namespace survey {

class TextTable;

enum class ElementKind { Straight, Transition, Arc };

// Straight: both radii 0; arc: both radii equal; anything else a transition.
ElementKind KindOf(const Tinput &element);

struct SampledPoint {
    double X = 0;       // northing, m
    double Y = 0;       // easting, m
    double station = 0; // m
    double azimuth = 0; // degrees, not range-corrected
};

struct SampledElement {
    int row = 0;
    ElementKind shape = ElementKind::Straight;
    Tinput element;
    std::vector<SampledPoint> points; // first at the start station, last at the end station
    QRectF bounds;                    // x = Y (easting), y = X (northing), metres

    // The point at a station of the element (exact, not read off the chords).
    SampledPoint pointAt(double station) const;
};

// Drawing tolerance of the chords, metres: a millimetre is below a pixel at
// any zoom a surveyor uses to look at a line.
constexpr double DrawingChordTolerance = 0.001;

SampledElement SampleElement(const Tinput &element, int row, double chordTolerance = DrawingChordTolerance);

class SampledLine {
public:
    explicit SampledLine(const TextTable &table, double chordTolerance = DrawingChordTolerance)
        : m_table(&table), m_tolerance(chordTolerance) {}

    // The elements in table order, rebuilt when the table changed.
    const std::vector<SampledElement> &elements() const;
    // Every element's points together (x = Y easting, y = X northing); empty
    // when no element could be sampled.
    QRectF bounds() const;
    // The point at a station: the last element holding it, as FindElement.
    std::optional<SampledPoint> pointAt(double station) const;
    // How often the polylines were built: once per table revision looked at.
    int builds() const { return m_builds; }

private:
    void refresh() const;

    const TextTable *m_table;
    double m_tolerance;
    mutable bool m_valid = false;
    mutable quint64 m_revision = 0;
    mutable int m_builds = 0;
    mutable std::vector<SampledElement> m_elements;
    mutable QRectF m_bounds;
};

} // namespace survey
