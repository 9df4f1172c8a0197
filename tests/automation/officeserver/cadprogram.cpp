// The CAD program: open drawings whose model space counts what is added, a
// user coordinate system shifted from the world one by an origin, and picks
// answered from a queue the test fills.
#include "dispatchobject.h"
#include "programs.h"

#include <windows.h>

#include <array>
#include <deque>
#include <memory>
#include <utility>

namespace officeserver {
namespace {

using Point = std::array<double, 3>;

// The drawing state behind one CadApplication. Every object created from that application holds
// the same instance through a shared_ptr, so an entity added through one ModelSpaceObject shows in
// the Count of another, and the state outlives the application object while a child still holds
// it.
struct Model {
    bool visible = false;
    int documents = 1;
    std::deque<Point> picks;
    Point ucsOrigin{0, 0, 0};
    int entities = 0;
};
using ModelPtr = std::shared_ptr<Model>;

// Checks presence before type, so a call that is too short gives a parameter count error and a
// wrong value gives a type mismatch carrying the argument's zero-based position in call order.
// Invoke later turns that position into the caller's reversed order.
Outcome ReadPointArgument(const Call &call, std::size_t index, Point *point)
{
    if (call.arguments.size() <= index)
        return Outcome::paramCount();
    if (!ReadPoint(call.arguments[index], point->data()))
        return Outcome::typeMismatch(static_cast<int>(index));
    return Outcome::ok();
}

// What the Add members return. It keeps only its type name: the drawing counts entities but stores
// no geometry, so releasing this object leaves the count as it is.
class EntityObject : public DispatchObject {
public:
    explicit EntityObject(std::wstring objectName)
        : DispatchObject(L"Entity", {L"ObjectName", L"Update"}), m_objectName(std::move(objectName))
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        // Update falls through with the result still empty, as Invoke initialised it before
        // calling here.
        if (member == L"ObjectName")
            SetText(result, m_objectName);
        return Outcome::ok();
    }

private:
    std::wstring m_objectName;
};

// Every Add member checks all its arguments before it reaches added(), so a refused call leaves
// the entity count unchanged.
class ModelSpaceObject : public DispatchObject {
public:
    explicit ModelSpaceObject(ModelPtr model)
        : DispatchObject(L"ModelSpace", {L"AddLine", L"AddText", L"AddPoint", L"Count"}), m_model(std::move(model))
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Count") {
            SetInt(result, m_model->entities);
            return Outcome::ok();
        }
        Point first{};
        Point second{};
        if (member == L"AddLine") {
            if (call.arguments.size() != 2)
                return Outcome::paramCount();
            if (Outcome o = ReadPointArgument(call, 0, &first); FAILED(o.result))
                return o;
            if (Outcome o = ReadPointArgument(call, 1, &second); FAILED(o.result))
                return o;
            return added(L"AcDbLine", result);
        }
        if (member == L"AddPoint") {
            if (call.arguments.size() != 1)
                return Outcome::paramCount();
            if (Outcome o = ReadPointArgument(call, 0, &first); FAILED(o.result))
                return o;
            return added(L"AcDbPoint", result);
        }
        // AddText(text, insertion point, height)
        if (call.arguments.size() != 3)
            return Outcome::paramCount();
        // AddText is the member left once the others are ruled out, because Invoke passes on only
        // names from the constructor's list. A member added to that list needs its own branch
        // above, or it would be handled as text.
        std::wstring text;
        double height = 0;
        if (!ReadText(call.arguments[0], &text))
            return Outcome::typeMismatch(0);
        if (Outcome o = ReadPointArgument(call, 1, &first); FAILED(o.result))
            return o;
        if (!ReadDouble(call.arguments[2], &height))
            return Outcome::typeMismatch(2);
        // Zero is refused along with negative heights, as an exception with a description rather
        // than a type mismatch, since the argument did convert to a number.
        if (height <= 0)
            return Outcome::exception(L"文字高度必须大于零");
        return added(L"AcDbText", result);
    }

private:
    // Counts the entity even when the caller asked for no result; SetObject then releases the new
    // object instead of storing it.
    Outcome added(const wchar_t *objectName, VARIANT *result)
    {
        ++m_model->entities;
        SetObject(result, new EntityObject(objectName));
        return Outcome::ok();
    }

    ModelPtr m_model;
};

// Works on the picks and the coordinate system origin in the shared model, which TestQueuePoint
// and TestSetUcs fill from the application object.
class UtilityObject : public DispatchObject {
public:
    explicit UtilityObject(ModelPtr model)
        : DispatchObject(L"Utility", {L"GetPoint", L"TranslateCoordinates"}), m_model(std::move(model))
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"GetPoint") {
            // GetPoint([base point], [prompt])
            if (call.arguments.size() > 2)
                return Outcome::paramCount();
            Point base{};
            // The base point may be left out or passed as a missing argument. When given it must
            // be a valid point, but its value has no effect on the pick returned.
            if (!call.arguments.empty() && !IsMissing(call.arguments[0]) && !ReadPoint(call.arguments[0], base.data()))
                return Outcome::typeMismatch(0);
            std::wstring prompt;
            if (call.arguments.size() > 1 && !IsMissing(call.arguments[1]) && !ReadText(call.arguments[1], &prompt))
                return Outcome::typeMismatch(1);
            // An empty queue plays the user cancelling, so a test must queue one point for each
            // GetPoint that is to succeed.
            if (m_model->picks.empty())
                return Outcome::exception(L"用户取消了输入");
            // Copied before pop_front, which destroys the element that front() refers to. Picks
            // are answered in the order they were queued.
            const Point picked = m_model->picks.front();
            m_model->picks.pop_front();
            SetPoint(result, picked.data());
            return Outcome::ok();
        }
        // TranslateCoordinates(point, from, to, displacement[, normal])
        if (call.arguments.size() < 4 || call.arguments.size() > 5)
            return Outcome::paramCount();
        Point point{};
        if (Outcome o = ReadPointArgument(call, 0, &point); FAILED(o.result))
            return o;
        int from = 0;
        int to = 0;
        if (!ReadInt(call.arguments[1], &from))
            return Outcome::typeMismatch(1);
        if (!ReadInt(call.arguments[2], &to))
            return Outcome::typeMismatch(2);
        int displacement = 0;
        // A boolean needs its own branch because ReadInt accepts number types only and would
        // refuse VT_BOOL.
        if (call.arguments[3]->vt == VT_BOOL)
            displacement = call.arguments[3]->boolVal != VARIANT_FALSE;
        else if (!ReadInt(call.arguments[3], &displacement))
            return Outcome::typeMismatch(3);
        // World (0) and user (1) systems only: the display systems are not played.
        if (from < 0 || from > 1 || to < 0 || to > 1)
            return Outcome::exception(L"无效的坐标系");
        // A displacement is a direction, which a shift of origin doesn't change, so it is returned
        // as it came. A position loses the origin going from world to user and gains it going
        // back: with origin (100, 200, 0), world (150, 260, 0) becomes user (50, 60, 0).
        if (!displacement && from != to) {
            const double sign = from == 0 ? -1.0 : 1.0;
            for (std::size_t i = 0; i < 3; ++i)
                point[i] += sign * m_model->ucsOrigin[i];
        }
        SetPoint(result, point.data());
        return Outcome::ok();
    }

private:
    ModelPtr m_model;
};

// A reference to the application, held for as long as its holder lives: the
// documents answer Application with it.
class ApplicationRef {
public:
    explicit ApplicationRef(IDispatch *application) : m_application(application) { m_application->AddRef(); }
    ~ApplicationRef() { m_application->Release(); }
    // A copy would hold the same pointer without its own AddRef, and both destructors would then
    // release the one reference.
    ApplicationRef(const ApplicationRef &) = delete;
    ApplicationRef &operator=(const ApplicationRef &) = delete;

    IDispatch *get() const { return m_application; }

private:
    IDispatch *m_application;
};

// Created anew for each request, with its state in the shared model. It holds the application
// alive, while the application keeps no pointer back to it, so the two form no reference cycle.
class DocumentObject : public DispatchObject {
public:
    DocumentObject(ModelPtr model, IDispatch *application)
        : DispatchObject(L"Document", {L"Utility", L"ModelSpace", L"Application", L"Name"}),
          m_model(std::move(model)), m_application(application)
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Utility")
            SetObject(result, new UtilityObject(m_model));
        else if (member == L"ModelSpace")
            SetObject(result, new ModelSpaceObject(m_model));
        else if (member == L"Application") {
            // The VARIANT's owner will release what it receives, so the stored pointer needs an
            // extra reference first. The objects made with new above are handed over without one.
            m_application.get()->AddRef();
            SetObject(result, m_application.get());
        } else
            SetText(result, L"Drawing1.dwg");
        return Outcome::ok();
    }

private:
    ModelPtr m_model;
    ApplicationRef m_application;
};

// Knows only how many documents are open. Each valid index yields a DocumentObject over the same
// model, so all of them share one model space.
class DocumentsObject : public DispatchObject {
public:
    DocumentsObject(ModelPtr model, IDispatch *application)
        : DispatchObject(L"Documents", {L"Count", L"Item"}), m_model(std::move(model)), m_application(application)
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"Count") {
            SetInt(result, m_model->documents);
            return Outcome::ok();
        }
        int index = 0;
        if (call.arguments.size() != 1)
            return Outcome::paramCount();
        if (!ReadInt(call.arguments[0], &index))
            return Outcome::typeMismatch(0);
        // Indexes start at zero: with one document only 0 is accepted, and with none every index
        // is out of range.
        if (index < 0 || index >= m_model->documents)
            return Outcome::exception(L"下标越界");
        SetObject(result, new DocumentObject(m_model, m_application.get()));
        return Outcome::ok();
    }

private:
    ModelPtr m_model;
    ApplicationRef m_application;
};

// The root object, which owns the model and hands it to its children. Members whose names begin
// with Test steer it from the test; Invoke neither logs them nor lets a queued failure hit them.
class CadApplication : public DispatchObject {
public:
    CadApplication()
        : DispatchObject(L"Application",
                         {L"Visible", L"ActiveDocument", L"Documents", L"Update", L"ZoomExtents", L"Application",
                          L"Name", L"Quit", L"TestReset", L"TestFailNext", L"TestQueuePoint", L"TestSetUcs",
                          L"TestSetDocuments"}),
          m_model(std::make_shared<Model>())
    {
    }

protected:
    Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) override
    {
        // Handled ahead of the put check because it is the one writable member.
        if (member == L"Visible")
            return VisibleProperty(call, &m_model->visible, result);
        if (call.isPut())
            return Outcome::notFound();
        if (member == L"ActiveDocument") {
            if (m_model->documents < 1)
                return Outcome::exception(L"没有打开的图形");
            SetObject(result, new DocumentObject(m_model, this));
            return Outcome::ok();
        }
        if (member == L"Documents") {
            SetObject(result, new DocumentsObject(m_model, this));
            return Outcome::ok();
        }
        if (member == L"Update" || member == L"ZoomExtents")
            return call.arguments.empty() ? Outcome::ok() : Outcome::paramCount();
        if (member == L"Application") {
            // The returned reference is released by the caller, so it must be counted apart from
            // the one the caller already holds.
            AddRef();
            SetObject(result, this);
            return Outcome::ok();
        }
        if (member == L"Name") {
            SetText(result, L"surveycalc test CAD");
            return Outcome::ok();
        }
        if (member == L"Quit") {
            QuitProgram(CadProgram);
            return Outcome::ok();
        }
        // Assigns into the existing Model instead of replacing the pointer, so objects a test
        // still holds see the reset too. StartLog then empties the log and drops the queued
        // failures.
        if (member == L"TestReset") {
            *m_model = Model{};
            return StartLog(call);
        }
        if (member == L"TestFailNext")
            return FailNext(call);
        if (member == L"TestSetDocuments") {
            // ReadInt writes only on success, so a value of the wrong type leaves the document
            // count as it was. Setting 0 makes ActiveDocument fail.
            if (call.arguments.size() != 1 || !ReadInt(call.arguments[0], &m_model->documents))
                return Outcome::typeMismatch(0);
            return Outcome::ok();
        }
        // TestQueuePoint, TestSetUcs: x, y, z
        Point point{};
        if (call.arguments.size() != 3)
            return Outcome::paramCount();
        // Reads into a local point first, so a bad coordinate neither queues a pick nor half
        // changes the origin.
        for (std::size_t i = 0; i < 3; ++i) {
            if (!ReadDouble(call.arguments[i], &point[i]))
                return Outcome::typeMismatch(static_cast<int>(i));
        }
        if (member == L"TestQueuePoint")
            m_model->picks.push_back(point);
        else
            m_model->ucsOrigin = point;
        return Outcome::ok();
    }

private:
    ModelPtr m_model;
};

} // namespace

// Each call builds an application with a fresh Model, so two applications share no drawing state;
// the log and the queued failures in State() are still common to both.
IDispatch *CreateCadApplication()
{
    return new CadApplication;
}

} // namespace officeserver
