#pragma once
// The test office server's objects: each one an IDispatch that knows its
// members by name (case-insensitively, as the spreadsheet and CAD programs
// do), writes every call it receives to the call log with the types of its
// arguments, and fails a call on request as a program would
// (DISP_E_EXCEPTION with a description).
//
// Plain Win32 and C++: the server links no Qt, so it behaves like any other
// program the desktop program finds through the registry.
#include <oaidl.h>

#include <map>
#include <string>
#include <vector>

namespace officeserver {

// What one call received: the arguments in the order the caller wrote them
// (IDispatch hands them over last first), and for a property put the value.
struct Call {
    WORD flags = 0;
    std::vector<VARIANT *> arguments;
    VARIANT *value = nullptr; // property put only
    bool isPut() const { return flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF); }
};

// The answer of a member: a COM code, and for a refused argument its place
// (counted from the first argument the caller wrote).
struct Outcome {
    HRESULT result = S_OK;
    std::wstring description; // DISP_E_EXCEPTION only
    int badArgument = -1;

    static Outcome ok() { return {}; }
    static Outcome exception(std::wstring text) { return {DISP_E_EXCEPTION, std::move(text), -1}; }
    static Outcome typeMismatch(int argument) { return {DISP_E_TYPEMISMATCH, {}, argument}; }
    static Outcome paramCount() { return {DISP_E_BADPARAMCOUNT, {}, -1}; }
    static Outcome notFound() { return {DISP_E_MEMBERNOTFOUND, {}, -1}; }
};

// The state every object of the server shares: the call log and the calls
// the test asked to fail.
struct ServerState {
    std::wstring logPath;
    // Member name (lower case) -> description of the failure its next call
    // gives; an empty description gives DISP_E_EXCEPTION without one.
    std::map<std::wstring, std::wstring> failNext;
    DWORD lastCall = 0; // GetTickCount of the last call, for the idle exit

    void write(const std::wstring &line) const;
};
ServerState &State();

// The steering calls both programs share: TestReset's log file (emptied) and
// TestFailNext's failure.
Outcome StartLog(const Call &call);
Outcome FailNext(const Call &call);
// The applications' Visible: read, or put as a VT_BOOL.
Outcome VisibleProperty(const Call &call, bool *visible, VARIANT *result);

// The text of a VARIANT in the log: its type, then its value, such as
// `VT_BSTR "K0+120"`, `VT_I4 2`, `VT_ARRAY|VT_R8 [1 2 0]`.
std::wstring Describe(const VARIANT &value);
std::wstring Lower(std::wstring text);

// Reading arguments as the programs do: numbers of any numeric type, texts as
// BSTR, points as a one-dimensional array of three numbers.
bool ReadInt(const VARIANT *value, int *out);
bool ReadDouble(const VARIANT *value, double *out);
bool ReadText(const VARIANT *value, std::wstring *out);
bool ReadPoint(const VARIANT *value, double out[3]);
// A missing optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND.
bool IsMissing(const VARIANT *value);

void SetInt(VARIANT *result, int value);
void SetDouble(VARIANT *result, double value);
void SetBool(VARIANT *result, bool value);
void SetText(VARIANT *result, const std::wstring &text);
void SetPoint(VARIANT *result, const double point[3]);
// Hands out an object (the caller's reference); a null object is Nothing.
void SetObject(VARIANT *result, IDispatch *object);

class DispatchObject : public IDispatch {
public:
    // `kind` names the object in the log ("Workbooks", "Utility", ...).
    DispatchObject(std::wstring kind, std::vector<std::wstring> members);
    virtual ~DispatchObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID, DISPID *ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *parameters, VARIANT *result,
                                     EXCEPINFO *exception, UINT *badArgument) override;

protected:
    // One member's work; `member` is the name as declared. Members whose
    // name starts with "Test" steer the server from the test and are left
    // out of the log.
    virtual Outcome invoke(const std::wstring &member, Call &call, VARIANT *result) = 0;
    // The object's name in the log: the kind, or more (a cell's position).
    virtual std::wstring logName() const { return m_kind; }

private:
    LONG m_references = 1;
    std::wstring m_kind;
    std::vector<std::wstring> m_members;
};

} // namespace officeserver
