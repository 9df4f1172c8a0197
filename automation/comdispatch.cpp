/*
 * Drives other programs through late-bound COM automation: a program is found by its ProgID, and
 * its members are then reached by name at run time. Connecting yields an object that holds one
 * counted reference; reads, writes and method calls on it all pass through a single invoke step,
 * which resolves the name, marshals the arguments and turns a failure into a readable message kept
 * on that object. Values cross the boundary in a wrapper that owns its VARIANT, so strings, arrays
 * and interface pointers are freed with it. COM has to be started on the calling thread first,
 * which connecting does itself.
 */
#include "automation/comdispatch.h"

#include <objbase.h>
#include <oleauto.h>

#include <utility>

namespace automation::com {
namespace {

std::wstring Wide(const QString &text)
{
    return text.toStdWString();
}

// A null BSTR counts as an empty string by COM convention. The length comes from the BSTR's own
// prefix, so embedded null characters survive.
QString FromBstr(BSTR text)
{
    return text ? QString::fromWCharArray(text, static_cast<qsizetype>(SysStringLen(text))) : QString();
}

// The reason of a failed call: the program's own description when it gave one.
QString Reason(HRESULT result, EXCEPINFO *exception)
{
    // A program may leave the details to be filled in when they are asked for.
    if (exception && exception->pfnDeferredFillIn)
        exception->pfnDeferredFillIn(exception);
    if (exception && exception->bstrDescription) {
        // A description of nothing but blanks is treated as none, and the result code decides the
        // message instead.
        const QString description = FromBstr(exception->bstrDescription).trimmed();
        if (!description.isEmpty())
            return description;
    }
    switch (result) {
    case DISP_E_EXCEPTION: {
        // The program raised an error without saying why: its own code, when
        // it gave one, tells more than DISP_E_EXCEPTION.
        const unsigned long code = exception && exception->scode ? static_cast<unsigned long>(exception->scode)
            : exception && exception->wCode                        ? exception->wCode
                                                                   : static_cast<unsigned long>(result);
        // Eight hex digits, padded with zeros: a wCode of 1004 without an scode is shown as
        // 0x000003ec.
        return QStringLiteral("程序报告了错误（错误代码 0x%1）").arg(code, 8, 16, QLatin1Char('0'));
    }
    case DISP_E_UNKNOWNNAME:
        return QStringLiteral("程序不认识这个名称");
    case DISP_E_TYPEMISMATCH:
    case DISP_E_BADVARTYPE:
        return QStringLiteral("参数类型不对");
    case DISP_E_BADPARAMCOUNT:
        return QStringLiteral("参数个数不对");
    case RPC_E_CALL_REJECTED:
    case RPC_E_SERVERCALL_RETRYLATER:
        return QStringLiteral("程序正忙，请结束正在进行的操作后再试");
    case RPC_E_DISCONNECTED:
    case RPC_S_SERVER_UNAVAILABLE:
        return QStringLiteral("程序已关闭");
    default:
        break;
    }
    // A failing HRESULT is negative as a signed number; the cast gives the usual eight-digit form,
    // such as 0x80004005 for E_FAIL.
    return QStringLiteral("错误代码 0x%1").arg(static_cast<unsigned long>(result), 8, 16, QLatin1Char('0'));
}

} // namespace

// --- Variant ---------------------------------------------------------------------

Variant::Variant()
{
    // Sets the type to VT_EMPTY, so the destructor's VariantClear never meets an uninitialised
    // type tag.
    VariantInit(&m_value);
}

Variant::~Variant()
{
    VariantClear(&m_value);
}

Variant::Variant(const Variant &other)
{
    // VariantCopy clears its destination before copying, so the destination must be initialised
    // first. The copy is deep for strings and arrays and adds a reference for an interface
    // pointer.
    VariantInit(&m_value);
    VariantCopy(&m_value, const_cast<VARIANT *>(&other.m_value));
}

Variant &Variant::operator=(const Variant &other)
{
    // Without this check a self-assignment would clear the very value it is about to copy.
    if (this != &other) {
        VariantClear(&m_value);
        VariantCopy(&m_value, const_cast<VARIANT *>(&other.m_value));
    }
    return *this;
}

Variant::Variant(Variant &&other) noexcept
{
    m_value = other.m_value;
    // The bits were taken over as they stand, so the source is reset to empty; otherwise both
    // destructors would free the same string, array or interface.
    VariantInit(&other.m_value);
}

Variant &Variant::operator=(Variant &&other) noexcept
{
    if (this != &other) {
        VariantClear(&m_value);
        m_value = other.m_value;
        VariantInit(&other.m_value);
    }
    return *this;
}

Variant Variant::fromInt(int value)
{
    Variant v;
    v.m_value.vt = VT_I4;
    v.m_value.lVal = value;
    return v;
}

Variant Variant::fromDouble(double value)
{
    Variant v;
    v.m_value.vt = VT_R8;
    v.m_value.dblVal = value;
    return v;
}

Variant Variant::fromBool(bool value)
{
    Variant v;
    v.m_value.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, so a C++ bool can't be stored directly.
    v.m_value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant Variant::fromText(const QString &text)
{
    Variant v;
    const std::wstring wide = Wide(text);
    v.m_value.vt = VT_BSTR;
    // The length is passed explicitly, so embedded nulls are kept. The new BSTR belongs to v and
    // is freed by its destructor.
    v.m_value.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return v;
}

Variant Variant::fromPoint(double x, double y, double z)
{
    Variant v;
    // One dimension, lower bound 0, three doubles. If the array can't be created the result is an
    // empty Variant.
    SAFEARRAY *array = SafeArrayCreateVector(VT_R8, 0, 3);
    if (!array)
        return v;
    double *data = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(array, reinterpret_cast<void **>(&data)))) {
        data[0] = x;
        data[1] = y;
        data[2] = z;
        SafeArrayUnaccessData(array);
    }
    // From here v owns the array, and clearing v destroys it.
    v.m_value.vt = VT_ARRAY | VT_R8;
    v.m_value.parray = array;
    return v;
}

// Takes ownership without copying. The caller's VARIANT is left empty, so clearing it afterwards
// frees nothing.
Variant Variant::adopt(VARIANT &value)
{
    Variant v;
    v.m_value = value;
    VariantInit(&value);
    return v;
}

std::optional<double> Variant::toDouble() const
{
    VARIANT converted;
    VariantInit(&converted);
    // The fixed US English locale makes text such as "1.5" read with a decimal point whatever the
    // user's regional settings. An empty value converts to 0, while VT_NULL fails. A VT_R8 result
    // owns no memory, so it needs no clearing.
    if (FAILED(VariantChangeTypeEx(&converted, const_cast<VARIANT *>(&m_value),
                                   MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT), 0, VT_R8)))
        return std::nullopt;
    return converted.dblVal;
}

std::optional<int> Variant::toInt() const
{
    VARIANT converted;
    VariantInit(&converted);
    // Fractions are rounded, with halves going to the even number: 2.5 gives 2 and 3.5 gives 4. A
    // value outside the 32-bit range fails.
    if (FAILED(VariantChangeType(&converted, const_cast<VARIANT *>(&m_value), 0, VT_I4)))
        return std::nullopt;
    return static_cast<int>(converted.lVal);
}

std::optional<QString> Variant::toText() const
{
    if (m_value.vt == VT_BSTR)
        return FromBstr(m_value.bstrVal);
    VARIANT converted;
    VariantInit(&converted);
    if (FAILED(VariantChangeType(&converted, const_cast<VARIANT *>(&m_value), 0, VT_BSTR)))
        return std::nullopt;
    const QString text = FromBstr(converted.bstrVal);
    // The converted BSTR belongs to this function and is freed once its text has been copied.
    VariantClear(&converted);
    return text;
}

std::optional<std::vector<double>> Variant::toDoubles() const
{
    // Only one-dimensional arrays are accepted; a single number gives nothing, not a list of one.
    if (!(m_value.vt & VT_ARRAY) || !m_value.parray || SafeArrayGetDim(m_value.parray) != 1)
        return std::nullopt;
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(m_value.parray, 1, &lower);
    SafeArrayGetUBound(m_value.parray, 1, &upper);
    std::vector<double> values;
    // Both bounds are inclusive and the lower one need not be 0: bounds 1 and 3 read indexes 1, 2
    // and 3. An empty array, its upper bound one below the lower, gives an empty list rather than
    // nothing.
    for (LONG i = lower; i <= upper; ++i) {
        Variant element;
        if ((m_value.vt & VT_TYPEMASK) == VT_VARIANT) {
            // The element is copied into the wrapper, which frees any string or interface it holds
            // at the end of each pass.
            if (FAILED(SafeArrayGetElement(m_value.parray, &i, &element.m_value)))
                return std::nullopt;
        } else if ((m_value.vt & VT_TYPEMASK) == VT_R8) {
            // SafeArrayGetElement writes only the bare double here, so the type tag has to be set
            // by hand.
            element.m_value.vt = VT_R8;
            if (FAILED(SafeArrayGetElement(m_value.parray, &i, &element.m_value.dblVal)))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        // One element that is no number fails the whole list, so positions in the result always
        // match those in the array.
        const auto value = element.toDouble();
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// --- Object -------------------------------------------------------------------------

Object::Object(IDispatch *dispatch) : m_dispatch(dispatch)
{
    // Takes a reference of its own; a caller that already holds one must still release it.
    if (m_dispatch)
        m_dispatch->AddRef();
}

Object::~Object()
{
    if (m_dispatch)
        m_dispatch->Release();
}

Object::Object(const Object &other) : m_dispatch(other.m_dispatch), m_error(other.m_error)
{
    if (m_dispatch)
        m_dispatch->AddRef();
}

Object &Object::operator=(const Object &other)
{
    if (this != &other) {
        // The new pointer is retained before the old one is released, so the object survives when
        // both sides share the same pointer.
        if (other.m_dispatch)
            other.m_dispatch->AddRef();
        if (m_dispatch)
            m_dispatch->Release();
        m_dispatch = other.m_dispatch;
        m_error = other.m_error;
    }
    return *this;
}

// Every access by name ends here. Nothing is returned on failure, with the reason in m_error; a
// call that succeeds without a value returns an empty Variant, which still counts as success.
std::optional<Variant> Object::invoke(const QString &name, unsigned short flags, const std::vector<Variant> &arguments,
                                      bool put)
{
    if (!m_dispatch) {
        m_error = QStringLiteral("%1：没有连接到程序").arg(name);
        return std::nullopt;
    }
    std::wstring wide = Wide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT result = m_dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result)) {
        m_error = QStringLiteral("%1：%2").arg(name, Reason(result, nullptr));
        return std::nullopt;
    }
    // IDispatch takes the arguments last first.
    std::vector<VARIANT> reversed(arguments.size());
    // These are shallow copies that borrow the strings and pointers of the arguments, so they must
    // not be cleared. Arguments (2, 5) are laid out as 5, 2.
    for (std::size_t i = 0; i < arguments.size(); ++i)
        reversed[arguments.size() - 1 - i] = arguments[i].get();
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{};
    parameters.cArgs = static_cast<UINT>(reversed.size());
    parameters.rgvarg = reversed.empty() ? nullptr : reversed.data();
    if (put) {
        // A property put must pass the new value as an argument named DISPID_PROPERTYPUT.
        parameters.cNamedArgs = 1;
        parameters.rgdispidNamedArgs = &putId;
    }
    VARIANT answer;
    VariantInit(&answer);
    EXCEPINFO exception{};
    UINT badArgument = 0;
    result = m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, put ? nullptr : &answer,
                                &exception, &badArgument);
    if (FAILED(result)) {
        m_error = QStringLiteral("%1：%2").arg(name, Reason(result, &exception));
        // The caller of Invoke owns these strings, and they can go only after Reason has read
        // them.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        VariantClear(&answer);
        return std::nullopt;
    }
    m_error.clear();
    return Variant::adopt(answer);
}

std::optional<Variant> Object::get(const QString &name, std::initializer_list<Variant> arguments)
{
    return invoke(name, DISPATCH_PROPERTYGET, std::vector<Variant>(arguments), false);
}

std::optional<Object> Object::object(const QString &name, std::initializer_list<Variant> arguments)
{
    // A property with arguments may be a method as well (Cells(r, c), Item(i)).
    const unsigned short flags = arguments.size() ? DISPATCH_PROPERTYGET | DISPATCH_METHOD : DISPATCH_PROPERTYGET;
    const auto value = invoke(name, flags, std::vector<Variant>(arguments), false);
    if (!value)
        return std::nullopt;
    // A program may answer with another type or with a null object pointer; both are reported as
    // an error, so a returned Object is never null.
    if (value->type() != VT_DISPATCH || !value->get().pdispVal) {
        m_error = QStringLiteral("%1：程序没有给出对象").arg(name);
        return std::nullopt;
    }
    // The new Object adds its own reference before value releases the one it holds.
    return Object(value->get().pdispVal);
}

bool Object::put(const QString &name, const Variant &value)
{
    return invoke(name, DISPATCH_PROPERTYPUT, {value}, true).has_value();
}

std::optional<Variant> Object::call(const QString &name, std::initializer_list<Variant> arguments)
{
    return invoke(name, DISPATCH_METHOD, std::vector<Variant>(arguments), false);
}

// --- connecting --------------------------------------------------------------------------

void EnsureComStarted()
{
    // S_FALSE (already started) and RPC_E_CHANGED_MODE (started otherwise by
    // Qt) both leave COM usable on this thread.
    thread_local const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;
}

// Every installed ProgID is tried for a running instance before any is started: with A and B
// installed and only B running, B is attached even though A comes first. The error pointer may be
// null.
std::optional<Connection> ConnectByProgId(const QStringList &progIds, Attach mode, QString *error)
{
    EnsureComStarted();
    std::vector<std::pair<QString, CLSID>> installed;
    for (const QString &progId : progIds) {
        CLSID clsid;
        if (SUCCEEDED(CLSIDFromProgID(Wide(progId).c_str(), &clsid)))
            installed.emplace_back(progId, clsid);
    }
    for (const auto &[progId, clsid] : installed) {
        IUnknown *running = nullptr;
        if (FAILED(GetActiveObject(clsid, nullptr, &running)) || !running)
            continue;
        IDispatch *dispatch = nullptr;
        const HRESULT result = running->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&dispatch));
        // The IDispatch pointer carries a reference of its own, so the IUnknown is released
        // whether or not the query succeeded.
        running->Release();
        if (SUCCEEDED(result) && dispatch) {
            Connection connection{Object(dispatch), progId};
            // Object has taken its own reference, so the one from QueryInterface is given back
            // here.
            dispatch->Release();
            return connection;
        }
    }
    if (mode == Attach::RunningOrStart) {
        for (const auto &[progId, clsid] : installed) {
            IDispatch *dispatch = nullptr;
            if (SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IDispatch,
                                           reinterpret_cast<void **>(&dispatch)))
                && dispatch) {
                Connection connection{Object(dispatch), progId};
                dispatch->Release();
                return connection;
            }
        }
    }
    if (error) {
        *error = installed.empty() ? QStringLiteral("没有安装可以连接的程序（%1）").arg(progIds.join(QStringLiteral("、")))
                                   : QStringLiteral("没有正在运行的程序（%1）").arg(progIds.join(QStringLiteral("、")));
    }
    return std::nullopt;
}

} // namespace automation::com
