/*
 * Drives a spreadsheet program and a CAD program by COM names, as two separate adapters built
 * alike. Each must attach first: that call asks the connector for a running or newly started
 * program and keeps its application object, from which the other calls walk down by name to a
 * workbook, cell, document or model space. Nothing below the application object is kept, so each
 * call works on whatever sheet or drawing is active at that moment. A failure comes back as false
 * or an empty optional, with the reason stored under the adapter's own prefix for lastError().
 */
#include "automation/comoffice.h"

#include <QRegularExpression>

#include <utility>

namespace automation::com {
namespace {

// The list in the environment variable when it names any ProgID, else the
// built-in order.
QStringList ProgIdsOr(const char *variable, QStringList builtIn)
{
    const QStringList named =
        qEnvironmentVariable(variable).split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
    QStringList trimmed;
    for (const QString &progId : named) {
        // SkipEmptyParts drops only parts with no characters at all, so a part of blanks is
        // dropped here: "A.App; ;B.App" gives A.App and B.App.
        if (!progId.trimmed().isEmpty())
            trimmed.append(progId.trimmed());
    }
    // A variable that is unset, empty or holds only separators and blanks leaves the built-in
    // order in force.
    return trimmed.isEmpty() ? builtIn : trimmed;
}

} // namespace

// The variable is read on each call. As the constructor's default argument this runs once per
// adapter, so a later change of the variable does not reach an existing one.
QStringList SpreadsheetProgIds()
{
    return ProgIdsOr("SURVEYCALC_SPREADSHEET_PROGIDS",
                     {QStringLiteral("Excel.Application"), QStringLiteral("Ket.Application"),
                      QStringLiteral("ET.Application")});
}

QStringList CadProgIds()
{
    return ProgIdsOr("SURVEYCALC_CAD_PROGIDS",
                     {QStringLiteral("AutoCAD.Application"), QStringLiteral("GstarCAD.Application"),
                      QStringLiteral("ZWCAD.Application"), QStringLiteral("BricscadApp.AcadApplication")});
}

// --- the spreadsheet ------------------------------------------------------------------

ComSpreadsheet::ComSpreadsheet(Connector connect, QStringList progIds)
    : m_connect(std::move(connect)), m_progIds(std::move(progIds))
{
}

// Always returns false, so that callers can write "call || fail(...)" and record the reason only
// when the call did not succeed.
bool ComSpreadsheet::fail(const QString &error)
{
    m_lastError = QStringLiteral("电子表格程序：") + error;
    return false;
}

// The reason is kept in the Object the failed call was made on, so pass that one and not its
// parent or the object that was being asked for.
bool ComSpreadsheet::fail(const Object &object)
{
    return fail(object.lastError());
}

bool ComSpreadsheet::attach(Attach mode)
{
    QString error;
    auto connection = m_connect(m_progIds, mode, &error);
    if (!connection) {
        // A failed attach also drops the program attached to before, so later calls cannot go on
        // working in the old one.
        m_application = Object();
        return fail(error);
    }
    m_application = connection->application;
    m_progId = connection->progId;
    return true;
}

bool ComSpreadsheet::setVisible()
{
    return m_application.put(QStringLiteral("Visible"), Variant::fromBool(true)) || fail(m_application);
}

bool ComSpreadsheet::addWorkbook()
{
    auto workbooks = m_application.object(QStringLiteral("Workbooks"));
    if (!workbooks)
        return fail(m_application);
    return workbooks->call(QStringLiteral("Add")).has_value() || fail(*workbooks);
}

// Resolves the cell anew through the active sheet. The row comes first, and both numbers go to
// Cells unchanged, so cell(3, 2) is B3 in Excel, which counts from 1. When nothing is returned the
// reason is already recorded, and callers just return.
std::optional<Object> ComSpreadsheet::cell(int row, int column)
{
    auto sheet = m_application.object(QStringLiteral("ActiveSheet"));
    if (!sheet) {
        fail(m_application);
        return std::nullopt;
    }
    auto cell = sheet->object(QStringLiteral("Cells"), {Variant::fromInt(row), Variant::fromInt(column)});
    if (!cell)
        fail(*sheet);
    return cell;
}

bool ComSpreadsheet::setCell(int row, int column, const QString &text)
{
    auto target = cell(row, column);
    if (!target)
        return false;
    return target->put(QStringLiteral("Value"), Variant::fromText(text)) || fail(*target);
}

// Sorts the value by its VARIANT type: an empty cell is a valid result, not a failure, while an
// empty optional means that the cell could not be read.
std::optional<CellValue> ComSpreadsheet::cellValue(int row, int column)
{
    auto target = cell(row, column);
    if (!target)
        return std::nullopt;
    const auto value = target->get(QStringLiteral("Value"));
    if (!value) {
        fail(*target);
        return std::nullopt;
    }
    switch (value->type()) {
    case VT_EMPTY:
    case VT_NULL:
        return CellValue::empty();
    case VT_BSTR:
        return CellValue::fromCellText(value->toText().value_or(QString()));
    default:
        break;
    }
    // Every type not handled above gets here, and whatever converts to a double counts as a
    // number.
    if (const auto number = value->toDouble())
        return CellValue::fromNumber(*number);
    // The COM call itself succeeded, so the cell object has no reason to offer and the message is
    // given here.
    fail(QStringLiteral("单元格的值无法读取"));
    return std::nullopt;
}

std::optional<CellPosition> ComSpreadsheet::activeCell()
{
    auto active = m_application.object(QStringLiteral("ActiveCell"));
    if (!active) {
        fail(m_application);
        return std::nullopt;
    }
    const auto row = active->get(QStringLiteral("Row"));
    const auto column = active->get(QStringLiteral("Column"));
    const auto r = row ? row->toInt() : std::nullopt;
    const auto c = column ? column->toInt() : std::nullopt;
    // Both halves must be present and convert to int; a position is never returned with only one
    // of them.
    if (!r || !c) {
        fail(*active);
        return std::nullopt;
    }
    return CellPosition{*r, *c};
}

// --- the CAD program --------------------------------------------------------------------

ComCad::ComCad(Connector connect, QStringList progIds) : m_connect(std::move(connect)), m_progIds(std::move(progIds))
{
}

bool ComCad::fail(const QString &error)
{
    m_lastError = QStringLiteral("CAD 程序：") + error;
    return false;
}

bool ComCad::fail(const Object &object)
{
    return fail(object.lastError());
}

bool ComCad::attach(Attach mode)
{
    QString error;
    auto connection = m_connect(m_progIds, mode, &error);
    if (!connection) {
        m_application = Object();
        return fail(error);
    }
    m_application = connection->application;
    m_progId = connection->progId;
    return true;
}

bool ComCad::setVisible()
{
    return m_application.put(QStringLiteral("Visible"), Variant::fromBool(true)) || fail(m_application);
}

// Any failure to get the active document is reported as no open drawing, in place of the COM error
// text.
std::optional<Object> ComCad::document()
{
    auto active = m_application.object(QStringLiteral("ActiveDocument"));
    if (!active)
        fail(QStringLiteral("没有打开的图形"));
    return active;
}

// Asks for the number of open documents instead of fetching the active one: a count of 0 gives
// false with the "no drawing" message, 1 or more gives true.
bool ComCad::hasActiveDocument()
{
    auto documents = m_application.object(QStringLiteral("Documents"));
    if (!documents)
        return fail(m_application);
    const auto count = documents->get(QStringLiteral("Count"));
    const auto n = count ? count->toInt() : std::nullopt;
    if (!n)
        return fail(*documents);
    return *n > 0 || fail(QStringLiteral("没有打开的图形"));
}

std::optional<Object> ComCad::modelSpace()
{
    auto active = document();
    if (!active)
        return std::nullopt;
    auto space = active->object(QStringLiteral("ModelSpace"));
    if (!space)
        fail(*active);
    return space;
}

// Turns the result of a COM call into a point. Two doubles are enough, z then being 0: {5, 7}
// becomes (5, 7, 0). A missing value, one that is no array of doubles, or fewer than two numbers
// fails, with the text in what naming the call.
std::optional<CadPoint> ComCad::point(const std::optional<Variant> &value, const QString &what)
{
    const auto values = value ? value->toDoubles() : std::nullopt;
    if (!values || values->size() < 2) {
        fail(what + QStringLiteral("：程序没有给出点的坐标"));
        return std::nullopt;
    }
    return CadPoint{(*values)[0], (*values)[1], values->size() > 2 ? (*values)[2] : 0.0};
}

std::optional<CadPoint> ComCad::getPoint(const QString &prompt)
{
    auto active = document();
    if (!active)
        return std::nullopt;
    auto utility = active->object(QStringLiteral("Utility"));
    if (!utility) {
        fail(*active);
        return std::nullopt;
    }
    // The first argument, a base point, is left out: an empty VARIANT of
    // type VT_ERROR/DISP_E_PARAMNOTFOUND is how COM says "not given".
    Variant missing;
    missing.get().vt = VT_ERROR;
    missing.get().scode = DISP_E_PARAMNOTFOUND;
    const auto picked = utility->call(QStringLiteral("GetPoint"), {missing, Variant::fromText(prompt)});
    if (!picked) {
        // ESC ends the pick with an error: the user cancelled.
        fail(*utility);
        return std::nullopt;
    }
    return point(picked, QStringLiteral("GetPoint"));
}

// The systems are sent as the enum's integer values, so these must match the numbers the CAD
// program uses. The final false says that the value is a point and not a displacement, so a shift
// between the origins is applied as well.
std::optional<CadPoint> ComCad::translateCoordinates(const CadPoint &from, CoordinateSystem fromSystem,
                                                     CoordinateSystem toSystem)
{
    auto active = document();
    if (!active)
        return std::nullopt;
    auto utility = active->object(QStringLiteral("Utility"));
    if (!utility) {
        fail(*active);
        return std::nullopt;
    }
    const auto translated = utility->call(
        QStringLiteral("TranslateCoordinates"),
        {Variant::fromPoint(from.x, from.y, from.z), Variant::fromInt(static_cast<int>(fromSystem)),
         Variant::fromInt(static_cast<int>(toSystem)), Variant::fromBool(false)});
    if (!translated) {
        fail(*utility);
        return std::nullopt;
    }
    return point(translated, QStringLiteral("TranslateCoordinates"));
}

// Success means only that the call went through: the new entity it returns is not kept.
bool ComCad::addLine(const CadPoint &start, const CadPoint &end)
{
    auto space = modelSpace();
    if (!space)
        return false;
    return space->call(QStringLiteral("AddLine"),
                       {Variant::fromPoint(start.x, start.y, start.z), Variant::fromPoint(end.x, end.y, end.z)})
               .has_value()
        || fail(*space);
}

// Arguments go by position: text, insertion point, height. The whole-number height is sent as a
// double, 3 as 3.0.
bool ComCad::addText(const QString &text, const CadPoint &insertion, int height)
{
    auto space = modelSpace();
    if (!space)
        return false;
    return space->call(QStringLiteral("AddText"), {Variant::fromText(text),
                                                    Variant::fromPoint(insertion.x, insertion.y, insertion.z),
                                                    Variant::fromDouble(height)})
               .has_value()
        || fail(*space);
}

bool ComCad::update()
{
    return m_application.call(QStringLiteral("Update")).has_value() || fail(m_application);
}

bool ComCad::zoomExtents()
{
    return m_application.call(QStringLiteral("ZoomExtents")).has_value() || fail(m_application);
}

} // namespace automation::com
