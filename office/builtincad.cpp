/*
 * Answers each CAD call by working directly on the drawing window it was given and on the Drawing
 * that window owns. Methods that need a drawing ask the window for it afresh on every call and
 * keep no pointer, so opening, replacing or closing a drawing between calls needs no notice here.
 * A refused call leaves its reason in m_lastError through fail(), and a later success does not
 * clear it.
 */
#include "office/builtincad.h"
#include "core/base/messages.h"

#include "office/drawingwindow.h"

namespace automation {


bool BuiltInCad::attach(Attach)
{
    return true;
}

bool BuiltInCad::setVisible()
{
    m_window.show();
    m_window.raise();
    return true;
}

bool BuiltInCad::hasActiveDocument()
{
    // The pointer converts to true when a drawing is open; otherwise fail() supplies both the
    // message and the false.
    return m_window.drawing() || fail(survey::NoDrawingText);
}

std::optional<CadPoint> BuiltInCad::getPoint(const QString &prompt)
{
    if (!m_window.drawing()) {
        fail(survey::NoDrawingText);
        return std::nullopt;
    }
    // The window answers a second pick with the same empty result as a cancelled one, so this case
    // is told apart beforehand to give its own message.
    if (m_window.isPicking()) {
        fail(QStringLiteral("另一个拾取点的命令正在等待"));
        return std::nullopt;
    }
    auto point = m_window.getPoint(prompt);
    if (!point)
        fail(QStringLiteral("拾取点已取消"));
    return point;
}

std::optional<CadPoint> BuiltInCad::translateCoordinates(const CadPoint &point, CoordinateSystem from,
                                                         CoordinateSystem to)
{
    const Drawing *drawing = m_window.drawing();
    if (!drawing) {
        fail(survey::NoDrawingText);
        return std::nullopt;
    }
    if (from == to)
        return point;
    // Any other source system than World is taken as the user system of the open drawing.
    return from == CoordinateSystem::World ? drawing->ucs.toUser(point) : drawing->ucs.toWorld(point);
}

bool BuiltInCad::addLine(const CadPoint &start, const CadPoint &end)
{
    Drawing *drawing = m_window.drawing();
    if (!drawing)
        return fail(survey::NoDrawingText);
    // The ends are stored as given and later painted as world coordinates, so a caller holding
    // user coordinates converts them first.
    drawing->lines.append(DrawingLine{start, end});
    m_window.drawingChanged();
    return true;
}

bool BuiltInCad::addText(const QString &text, const CadPoint &insertion, int height)
{
    Drawing *drawing = m_window.drawing();
    if (!drawing)
        return fail(survey::NoDrawingText);
    // Checked before anything is appended, so a refused text leaves the drawing unmodified.
    if (height <= 0)
        return fail(QStringLiteral("文字高度必须大于0"));
    drawing->texts.append(DrawingText{text, insertion, static_cast<double>(height), 0});
    m_window.drawingChanged();
    return true;
}

bool BuiltInCad::update()
{
    if (!m_window.drawing())
        return fail(survey::NoDrawingText);
    // Only schedules a repaint; unlike drawingChanged() it does not mark the drawing as modified.
    m_window.refresh();
    return true;
}

bool BuiltInCad::zoomExtents()
{
    if (!m_window.drawing())
        return fail(survey::NoDrawingText);
    m_window.zoomExtents();
    return true;
}

// Always returns false, so a bool method can record its reason and leave in one statement.
bool BuiltInCad::fail(const QString &error)
{
    m_lastError = error;
    return false;
}

} // namespace automation
