// The test office server: an out-of-process COM automation server that
// plays a spreadsheet program and a CAD program for the desktop program's
// COM backend, and writes every call it receives to a log.
//
//   testofficeserver.exe /regserver     register both programs for this user
//   testofficeserver.exe /unregserver   remove them again
//
// COM starts it with -Embedding when a client asks for one of its classes.
// Each application registers in the running object table when it is first
// created, as the real programs do once started, so GetActiveObject finds it
// from then on. The server ends when both programs have quit, or after two
// idle minutes, so that it never outlives a test run.
#include "dispatchobject.h"
#include "programs.h"

#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>
#include <windows.h>

#include <cwchar>
#include <string>

namespace officeserver {
namespace {

struct ProgramClass {
    const wchar_t *progId;
    const wchar_t *description;
    CLSID clsid;
};

// ProgIDs of their own: the desktop program is told to try these instead of
// the real programs' (SURVEYCALC_SPREADSHEET_PROGIDS, SURVEYCALC_CAD_PROGIDS).
const ProgramClass kClasses[] = {
    {L"SurveycalcTest.Spreadsheet", L"surveycalc test spreadsheet program",
     {0x3e7d7614, 0x731f, 0x4f1d, {0xbe, 0xe7, 0x5f, 0x0b, 0x6c, 0xd8, 0x1d, 0xd5}}},
    {L"SurveycalcTest.Cad", L"surveycalc test CAD program",
     {0x5c0aac0b, 0xf6fd, 0x47bd, {0x87, 0xa3, 0x77, 0xc1, 0x48, 0xe7, 0x9a, 0xab}}},
};
constexpr DWORD kIdleMilliseconds = 120000;

IDispatch *g_applications[2] = {nullptr, nullptr};
DWORD g_runningCookies[2] = {0, 0};
DWORD g_classCookies[2] = {0, 0};
DWORD g_mainThread = 0;

std::wstring ClsidText(const CLSID &clsid)
{
    wchar_t text[64];
    StringFromGUID2(clsid, text, 64);
    return text;
}

IDispatch *Application(Program program)
{
    if (!g_applications[program]) {
        g_applications[program] = program == SpreadsheetProgram ? CreateSpreadsheetApplication() : CreateCadApplication();
        RegisterActiveObject(g_applications[program], kClasses[program].clsid, ACTIVEOBJECT_STRONG,
                             &g_runningCookies[program]);
    }
    return g_applications[program];
}

class ClassFactory : public IClassFactory {
public:
    explicit ClassFactory(Program program) : m_program(program) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory *>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives as long as the server: counting is not needed.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        State().lastCall = GetTickCount();
        // One application per program, as Excel and AutoCAD answer a second
        // CreateObject with the running instance.
        return Application(m_program)->QueryInterface(riid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    Program m_program;
};

// --- registration ----------------------------------------------------------------

bool SetValue(HKEY root, const std::wstring &key, const std::wstring &value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr)
        != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

bool RegisterUnder(HKEY root)
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring command = L"\"" + std::wstring(path) + L"\"";
    const std::wstring classes = L"Software\\Classes\\";
    bool ok = true;
    for (const ProgramClass &c : kClasses) {
        const std::wstring clsid = ClsidText(c.clsid);
        ok = ok && SetValue(root, classes + c.progId, c.description)
            && SetValue(root, classes + c.progId + L"\\CLSID", clsid)
            && SetValue(root, classes + L"CLSID\\" + clsid, c.description)
            && SetValue(root, classes + L"CLSID\\" + clsid + L"\\LocalServer32", command)
            && SetValue(root, classes + L"CLSID\\" + clsid + L"\\ProgID", c.progId);
    }
    return ok;
}

void UnregisterUnder(HKEY root)
{
    const std::wstring classes = L"Software\\Classes\\";
    for (const ProgramClass &c : kClasses) {
        RegDeleteTreeW(root, (classes + c.progId).c_str());
        RegDeleteTreeW(root, (classes + L"CLSID\\" + ClsidText(c.clsid)).c_str());
    }
}

// Per user (HKCU\Software\Classes), which needs no administrator and which
// Windows merges into the classes root. Wine 8 reads the machine's classes
// only, so they go there too wherever that may be written (under Wine; on
// Windows only for an administrator).
int Register()
{
    const bool user = RegisterUnder(HKEY_CURRENT_USER);
    const bool machine = RegisterUnder(HKEY_LOCAL_MACHINE);
    return user || machine ? 0 : 1;
}

int Unregister()
{
    UnregisterUnder(HKEY_CURRENT_USER);
    UnregisterUnder(HKEY_LOCAL_MACHINE);
    return 0;
}

// --- serving -----------------------------------------------------------------------

void RevokeClasses()
{
    for (DWORD &cookie : g_classCookies) {
        if (cookie)
            CoRevokeClassObject(cookie);
        cookie = 0;
    }
}

int Serve()
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    g_mainThread = GetCurrentThreadId();
    State().lastCall = GetTickCount();
    static ClassFactory factories[] = {ClassFactory(SpreadsheetProgram), ClassFactory(CadProgram)};
    for (int i = 0; i < 2; ++i)
        CoRegisterClassObject(kClasses[i].clsid, &factories[i], CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                              &g_classCookies[i]);
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_TIMER && GetTickCount() - State().lastCall > kIdleMilliseconds)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
    RevokeClasses();
    for (int i = 0; i < 2; ++i) {
        if (g_applications[i]) {
            RevokeActiveObject(g_runningCookies[i], nullptr);
            g_applications[i]->Release();
            g_applications[i] = nullptr;
        }
    }
    CoUninitialize();
    return 0;
}

} // namespace

void QuitProgram(Program program)
{
    if (g_applications[program]) {
        RevokeActiveObject(g_runningCookies[program], nullptr);
        g_applications[program]->Release();
        g_applications[program] = nullptr;
    }
    // The classes go at once, so that a client asking for a program now
    // starts a new server instead of reaching this ending one. The reply to
    // Quit still goes out: the loop sees the quit message after.
    if (!g_applications[SpreadsheetProgram] && !g_applications[CadProgram]) {
        RevokeClasses();
        PostThreadMessageW(g_mainThread, WM_QUIT, 0, 0);
    }
}

} // namespace officeserver

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring option = count > 1 ? officeserver::Lower(arguments[1]) : std::wstring();
    LocalFree(arguments);
    if (!option.empty() && (option[0] == L'/' || option[0] == L'-'))
        option.erase(0, 1);
    if (option == L"regserver")
        return officeserver::Register();
    if (option == L"unregserver")
        return officeserver::Unregister();
    if (option == L"embedding" || option == L"automation")
        return officeserver::Serve();
    return 2;
}
