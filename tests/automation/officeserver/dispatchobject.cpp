/*
 * Carries late-bound COM calls to the test server's objects and records them. GetIDsOfNames turns
 * a member name into an id, and Invoke turns the id back into the name, puts the arguments in call
 * order, logs the call, then either plays a queued failure or runs the subclass's invoke, whose
 * Outcome becomes the HRESULT and exception details. Subclasses check their arguments with the
 * Read functions and answer through the Set functions, which accept a null result. The log path
 * and queued failures sit in one ServerState shared by all objects, and nothing is logged until
 * StartLog has set a path.
 */
#include "dispatchobject.h"

#include <oleauto.h>
#include <windows.h>

#include <cwchar>
#include <cwctype>

namespace officeserver {

// Built on first use and then the same instance for every object in the process, so a failure
// queued through one application can hit an object of another.
ServerState &State()
{
    static ServerState state;
    return state;
}

void ServerState::write(const std::wstring &line) const
{
    // Logging is best effort: without a path, or when the file can't be opened, the line is
    // dropped and the call being logged goes on.
    if (logPath.empty())
        return;
    // Opened for each line and closed again, so that the test reads a
    // complete log whenever a call has returned.
    HANDLE file = CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::wstring text = line + L"\n";
    // The first conversion only measures. The length is passed explicitly, so no terminating null
    // is counted or written: a line holding just 文 takes 3 bytes plus 1 for the newline.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    CloseHandle(file);
}

Outcome StartLog(const Call &call)
{
    std::wstring log;
    if (call.arguments.size() != 1 || !ReadText(call.arguments[0], &log))
        return Outcome::typeMismatch(0);
    State().logPath = log;
    State().failNext.clear();
    // CREATE_ALWAYS empties an earlier log. Creating the file here also reports an unwritable path
    // to the test at once, which write() would pass over in silence.
    HANDLE file = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Outcome::exception(L"无法写入调用记录");
    CloseHandle(file);
    return Outcome::ok();
}

// Queues one failure per member name, whatever object has that member; queuing the same name again
// replaces the description. The key is lower-cased to match the lookup in Invoke, which removes
// the entry when it is used.
Outcome FailNext(const Call &call)
{
    std::wstring name;
    std::wstring description;
    if (call.arguments.size() != 2 || !ReadText(call.arguments[0], &name) || !ReadText(call.arguments[1], &description))
        return Outcome::typeMismatch(0);
    State().failNext[Lower(name)] = description;
    return Outcome::ok();
}

// Serves both directions of the property. Invoke has set call.value for every put, so it can be
// read here without a null check. Only a real VT_BOOL is taken; a VT_I4 of 1 is a type mismatch.
Outcome VisibleProperty(const Call &call, bool *visible, VARIANT *result)
{
    if (!call.isPut()) {
        SetBool(result, *visible);
        return Outcome::ok();
    }
    if (call.value->vt != VT_BOOL)
        return Outcome::typeMismatch(0);
    *visible = call.value->boolVal != VARIANT_FALSE;
    return Outcome::ok();
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

namespace {

// 0.1 is written as 0.1, while the sum 0.1 + 0.2 doesn't survive 15 digits and is written as
// 0.30000000000000004. A VT_R4 is widened first, so 0.1f appears as 0.10000000149011612.
std::wstring Number(double value)
{
    wchar_t buffer[64];
    // The shortest of 15 or 17 digits that reads back as the same double.
    std::swprintf(buffer, 64, L"%.15g", value);
    if (std::wcstod(buffer, nullptr) != value)
        std::swprintf(buffer, 64, L"%.17g", value);
    return buffer;
}

std::wstring Hex(unsigned long value)
{
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"0x%08lx", value);
    return buffer;
}

// Writes the elements in index order with a space between them, such as [1.5 2 0]. A null array or
// one with several dimensions becomes [?].
std::wstring ArrayElements(SAFEARRAY *array, VARTYPE element)
{
    if (!array || SafeArrayGetDim(array) != 1)
        return L"[?]";
    // These starting bounds describe an empty array, so if the bounds can't be read the loop
    // doesn't run and the text is [].
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    std::wstring text = L"[";
    for (LONG i = lower; i <= upper; ++i) {
        if (i > lower)
            text += L" ";
        if (element == VT_R8) {
            double d = 0;
            SafeArrayGetElement(array, &i, &d);
            text += Number(d);
        } else if (element == VT_VARIANT) {
            VARIANT v;
            VariantInit(&v);
            // SafeArrayGetElement copies the element into v, so v must start initialised and be
            // cleared afterwards; the array keeps its own value.
            SafeArrayGetElement(array, &i, &v);
            text += Describe(v);
            VariantClear(&v);
        } else {
            text += L"?";
        }
    }
    return text + L"]";
}

} // namespace

// Names the variant type along with the value, so the log tells VT_I4 3 from VT_R8 3. Arrays of
// variants come back here for each element.
std::wstring Describe(const VARIANT &value)
{
    switch (value.vt) {
    case VT_EMPTY:
        return L"VT_EMPTY";
    case VT_NULL:
        return L"VT_NULL";
    case VT_I2:
        return L"VT_I2 " + std::to_wstring(value.iVal);
    case VT_I4:
        return L"VT_I4 " + std::to_wstring(value.lVal);
    case VT_INT:
        return L"VT_INT " + std::to_wstring(value.intVal);
    case VT_R4:
        return L"VT_R4 " + Number(value.fltVal);
    case VT_R8:
        return L"VT_R8 " + Number(value.dblVal);
    case VT_BOOL:
        return value.boolVal ? L"VT_BOOL true" : L"VT_BOOL false";
    case VT_BSTR:
        // The length comes from the BSTR itself, which keeps embedded nulls. A null BSTR is a
        // valid empty string: its length is 0 and the literal stands in for the pointer.
        return L"VT_BSTR \"" + std::wstring(value.bstrVal ? value.bstrVal : L"", SysStringLen(value.bstrVal)) + L"\"";
    case VT_ERROR:
        // This error code is how an omitted optional argument is passed.
        return value.scode == DISP_E_PARAMNOTFOUND ? L"VT_ERROR missing" : L"VT_ERROR " + Hex(value.scode);
    case VT_DISPATCH:
        return L"VT_DISPATCH";
    case VT_ARRAY | VT_R8:
        return L"VT_ARRAY|VT_R8 " + ArrayElements(value.parray, VT_R8);
    case VT_ARRAY | VT_VARIANT:
        return L"VT_ARRAY|VT_VARIANT " + ArrayElements(value.parray, VT_VARIANT);
    default:
        break;
    }
    // By-reference values are named but not followed: a reference to a VT_I4, whose type number is
    // 3, gives VT_BYREF|vt3.
    if (value.vt & VT_BYREF)
        return L"VT_BYREF|vt" + std::to_wstring(value.vt & VT_TYPEMASK);
    return L"vt" + std::to_wstring(value.vt);
}

// --- arguments ----------------------------------------------------------------

namespace {

// Booleans, strings, dates and currency are left out although VariantChangeType could convert
// them, so the text "12" or the value true is not taken for a number.
bool IsNumber(VARTYPE type)
{
    switch (type) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_INT:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
        return true;
    default:
        return false;
    }
}

// A number converted to `type` (a number type, which holds no resource to
// free); false for a value that is not a number or does not convert.
bool ConvertNumber(const VARIANT *value, VARTYPE type, VARIANT *converted)
{
    if (!value || !IsNumber(value->vt))
        return false;
    // VariantChangeType clears its destination before writing, so the destination must already be
    // a valid VARIANT.
    VariantInit(converted);
    return SUCCEEDED(VariantChangeType(converted, const_cast<VARIANT *>(value), 0, type));
}

} // namespace

// Leaves *out untouched on failure, as ReadInt and ReadText do, so a default set by the caller
// survives.
bool ReadDouble(const VARIANT *value, double *out)
{
    VARIANT converted;
    if (!ConvertNumber(value, VT_R8, &converted))
        return false;
    *out = converted.dblVal;
    return true;
}

// A fraction is rounded, not cut off: 2.7 becomes 3. A number outside the 32-bit range, such as
// 3000000000, fails to convert and gives false.
bool ReadInt(const VARIANT *value, int *out)
{
    VARIANT converted;
    if (!ConvertNumber(value, VT_I4, &converted))
        return false;
    *out = static_cast<int>(converted.lVal);
    return true;
}

// Accepts strings only and converts nothing, so a number passed as text is refused.
bool ReadText(const VARIANT *value, std::wstring *out)
{
    if (!value || value->vt != VT_BSTR)
        return false;
    *out = std::wstring(value->bstrVal ? value->bstrVal : L"", SysStringLen(value->bstrVal));
    return true;
}

// Takes a one-dimensional array of exactly three doubles, or three variants holding numbers.
// Unlike the scalar readers it may already have written some of out when it returns false, so
// callers should discard out then.
bool ReadPoint(const VARIANT *value, double out[3])
{
    if (!value || !(value->vt & VT_ARRAY) || (value->vt & VT_BYREF) || !value->parray
        || SafeArrayGetDim(value->parray) != 1)
        return false;
    const VARTYPE element = value->vt & VT_TYPEMASK;
    // If the bounds can't be read, these values give a length of 0 and the array is refused below.
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(value->parray, 1, &lower);
    SafeArrayGetUBound(value->parray, 1, &upper);
    if (upper - lower + 1 != 3)
        return false;
    // Offsets are taken from the lower bound, so an array indexed 1 to 3 fills out[0] to out[2]
    // just as one indexed 0 to 2 does.
    for (LONG i = lower; i <= upper; ++i) {
        if (element == VT_R8) {
            if (FAILED(SafeArrayGetElement(value->parray, &i, &out[i - lower])))
                return false;
        } else if (element == VT_VARIANT) {
            VARIANT v;
            VariantInit(&v);
            const bool read = SUCCEEDED(SafeArrayGetElement(value->parray, &i, &v)) && ReadDouble(&v, &out[i - lower]);
            VariantClear(&v);
            if (!read)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// A null pointer counts as missing too, along with the error value that stands for an omitted
// argument.
bool IsMissing(const VARIANT *value)
{
    return !value || (value->vt == VT_ERROR && value->scode == DISP_E_PARAMNOTFOUND);
}

// Like the other Set functions, overwrites the VARIANT without clearing it. Invoke has initialised
// it to empty, so a member should set its result only once or the first string, array or object
// would leak.
void SetInt(VARIANT *result, int value)
{
    if (!result)
        return;
    result->vt = VT_I4;
    result->lVal = value;
}

void SetDouble(VARIANT *result, double value)
{
    if (!result)
        return;
    result->vt = VT_R8;
    result->dblVal = value;
}

void SetBool(VARIANT *result, bool value)
{
    if (!result)
        return;
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The new BSTR belongs to the result, and whoever clears the VARIANT frees it. Passing the length
// keeps embedded nulls.
void SetText(VARIANT *result, const std::wstring &text)
{
    if (!result)
        return;
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// Returns a zero-based array of three doubles, a form ReadPoint accepts back. The null check comes
// first so that no array is created without an owner.
void SetPoint(VARIANT *result, const double point[3])
{
    if (!result)
        return;
    SAFEARRAY *array = SafeArrayCreateVector(VT_R8, 0, 3);
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(array, &i, const_cast<double *>(&point[i]));
    result->vt = VT_ARRAY | VT_R8;
    result->parray = array;
}

// Takes over one reference from the caller in every case: it moves into the result, or is released
// when there is no result. A caller passing an object it doesn't own must AddRef it first.
void SetObject(VARIANT *result, IDispatch *object)
{
    if (!result) {
        if (object)
            object->Release();
        return;
    }
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
}

// --- the object ------------------------------------------------------------------

DispatchObject::DispatchObject(std::wstring kind, std::vector<std::wstring> members)
    : m_kind(std::move(kind)), m_members(std::move(members))
{
}

HRESULT STDMETHODCALLTYPE DispatchObject::QueryInterface(REFIID riid, void **object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *object = static_cast<IDispatch *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE DispatchObject::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

ULONG STDMETHODCALLTYPE DispatchObject::Release()
{
    // The count is kept in a local because m_references is gone once the object has deleted
    // itself.
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

// Reports no type information, so callers must go through GetIDsOfNames and Invoke.
HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfoCount(UINT *count)
{
    if (count)
        *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo **info)
{
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE DispatchObject::GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID, DISPID *ids)
{
    if (count == 0 || !names || !ids)
        return E_INVALIDARG;
    // Names match without regard to case, as Automation callers expect.
    const std::wstring wanted = Lower(names[0]);
    HRESULT result = DISP_E_UNKNOWNNAME;
    ids[0] = DISPID_UNKNOWN;
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        if (Lower(m_members[i]) == wanted) {
            // Ids are list positions plus one, because 0 is DISPID_VALUE, the default member.
            // Invoke subtracts the one again, so the member list must not change during the
            // object's life.
            ids[0] = static_cast<DISPID>(i + 1);
            result = S_OK;
        }
    }
    // Named arguments are not used by the program's calls.
    for (UINT i = 1; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    // When argument names were asked for as well, the call reports an unknown name even though
    // ids[0] holds the member's id.
    return count > 1 && result == S_OK ? DISP_E_UNKNOWNNAME : result;
}

HRESULT STDMETHODCALLTYPE DispatchObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *parameters,
                                                 VARIANT *result, EXCEPINFO *exception, UINT *badArgument)
{
    if (id < 1 || static_cast<std::size_t>(id) > m_members.size())
        return DISP_E_MEMBERNOTFOUND;
    const std::wstring &member = m_members[static_cast<std::size_t>(id - 1)];
    State().lastCall = GetTickCount();
    // Done before any member runs, so the Set functions can overwrite the result and the failure
    // path can clear it.
    if (result)
        VariantInit(result);

    Call call;
    call.flags = flags;
    const UINT count = parameters ? parameters->cArgs : 0;
    UINT positional = count;
    if (call.isPut()) {
        // A property put names its value DISPID_PROPERTYPUT; a caller that
        // does not is refused, as the programs refuse it.
        if (!parameters || parameters->cNamedArgs != 1 || parameters->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT
            || count < 1)
            return DISP_E_PARAMNOTOPTIONAL;
        // Named arguments come first in rgvarg, so the put value is at index 0 and any positional
        // arguments follow it.
        call.value = &parameters->rgvarg[0];
        positional = count - 1;
    } else if (parameters && parameters->cNamedArgs > 0) {
        return DISP_E_NONAMEDARGS;
    }
    // COM passes arguments last first. For AddLine(a, b), rgvarg holds b, a: with count 2, i = 0
    // takes rgvarg[1], which is a. For a put the loop stops before index 0, the value.
    for (UINT i = 0; i < positional; ++i)
        call.arguments.push_back(&parameters->rgvarg[count - 1 - i]);

    // Steering calls stay out of the log and can't be made to fail, so a test's own setup doesn't
    // disturb what it measures.
    const bool steering = member.rfind(L"Test", 0) == 0;
    if (!steering) {
        // Some callers set both flags because they can't tell a method from a property get; the
        // log keeps that distinct from a plain call or get.
        std::wstring kind = call.isPut()                                               ? L"put"
            : (flags & DISPATCH_METHOD) && (flags & DISPATCH_PROPERTYGET) ? L"get|call"
            : (flags & DISPATCH_METHOD)                                   ? L"call"
                                                                           : L"get";
        std::wstring line = logName() + L"." + member + L" " + kind + L"(";
        for (std::size_t i = 0; i < call.arguments.size(); ++i)
            line += (i ? L", " : L"") + Describe(*call.arguments[i]);
        if (call.value)
            line += (call.arguments.empty() ? L"" : L", ") + Describe(*call.value);
        // Written before the member runs, so calls that then fail are in the log as well.
        State().write(line + L")");
    }

    Outcome outcome;
    const auto failing = State().failNext.find(Lower(member));
    if (!steering && failing != State().failNext.end()) {
        // The description is copied out before the entry is erased. Erasing makes the failure
        // happen once; the member itself does not run, so it changes no state.
        outcome = Outcome::exception(failing->second);
        State().failNext.erase(failing);
    } else {
        outcome = invoke(member, call, result);
    }
    if (SUCCEEDED(outcome.result))
        return outcome.result;
    // A failed call must not hand back a value, so anything the member had already stored is freed
    // here.
    if (result)
        VariantClear(result);
    // The description reaches the caller only through EXCEPINFO, whose strings the caller frees. A
    // caller that passes none still gets DISP_E_EXCEPTION.
    if (outcome.result == DISP_E_EXCEPTION && exception) {
        *exception = EXCEPINFO{};
        exception->bstrSource = SysAllocString(L"surveycalc test office server");
        if (!outcome.description.empty())
            exception->bstrDescription = SysAllocString(outcome.description.c_str());
        exception->scode = E_FAIL;
    }
    // Turns the call-order position back into an rgvarg index: with two arguments and the second
    // one wrong, 2 - 1 - 1 gives 0. For a put without other arguments, position 0 is the value
    // itself.
    if (outcome.badArgument >= 0 && badArgument)
        *badArgument = count - 1 - static_cast<UINT>(outcome.badArgument);
    return outcome.result;
}

} // namespace officeserver
