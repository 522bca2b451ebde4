// A stand-in for uiautomationcore.dll that writes down what the program
// hands to UI Automation, for the checks under wine (whose own DLL has no
// client side: it says nobody listens, so the program would raise nothing).
// It says a client listens, keeps no provider of its own, and appends one
// line for every event raised to the file named by VELUMAR_UIA_LOG:
//
//   notification kind=4 processing=1 text="..." | Window name="..." id="..."
//   event 20005 focus | Button name="OK" id="" | in Window name="..." value="..."
//   property 30045 value new="..." | Edit name="..." id="..."
//   root hwnd=0x...                        (a provider handed out for a window)
//
// The element after "|" is the one that raised the event, as its provider
// describes itself (control type, name, automation id); for a focus event
// the window it lies in follows, with its value (a message box's text).
// Line breaks inside a text are written as "\n", its quotes as \".
#include <windows.h>

#include <oleauto.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <string>

// The value pattern, which mingw-w64's headers lack (UIAutomationCore.h).
struct IValueProvider : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) = 0;
};
__CRT_UUID_DECL(IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a)

namespace {

// The numbers of UI Automation's interface (UIAutomationClient.h).
constexpr PROPERTYID kControlType = 30003;
constexpr PROPERTYID kName = 30005;
constexpr PROPERTYID kAutomationId = 30011;
constexpr PATTERNID kValuePattern = 10002;
constexpr EVENTID kFocusChanged = 20005;

const char* ControlTypeName(int id) {
    switch (id) {
    case 50000:
        return "Button";
    case 50003:
        return "ComboBox";
    case 50004:
        return "Edit";
    case 50008:
        return "List";
    case 50011:
        return "MenuItem";
    case 50016:
        return "Spinner";
    case 50017:
        return "StatusBar";
    case 50020:
        return "Text";
    case 50023:
        return "Tree";
    case 50024:
        return "TreeItem";
    case 50025:
        return "Custom";
    case 50026:
        return "Group";
    case 50030:
        return "Document";
    case 50032:
        return "Window";
    case 50033:
        return "Pane";
    default:
        return "Other";
    }
}

const char* EventName(EVENTID id) {
    switch (id) {
    case 20005:
        return "focus";
    case 20012:
        return "selection";
    case 20014:
        return "text-selection";
    case 20015:
        return "text-changed";
    case 20016:
        return "window-opened";
    case 20017:
        return "window-closed";
    default:
        return "other";
    }
}

const char* PropertyName(PROPERTYID id) {
    switch (id) {
    case 30005:
        return "name";
    case 30045:
        return "value";
    case 30047:
        return "range-value";
    case 30086:
        return "toggle";
    default:
        return "other";
    }
}

std::string Utf8(const wchar_t* text, int length) {
    if (!text || length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// A text as it goes into a line: quoted, its line breaks as "\n".
std::string Quoted(BSTR text) {
    std::string out = "\"";
    for (char c : Utf8(text, text ? static_cast<int>(SysStringLen(text)) : 0)) {
        if (c == '\r')
            continue;
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

std::string Quoted(const VARIANT& v) {
    if (v.vt == VT_BSTR)
        return Quoted(v.bstrVal);
    if (v.vt == VT_I4)
        return std::to_string(v.lVal);
    if (v.vt == VT_R8)
        return std::to_string(v.dblVal);
    if (v.vt == VT_BOOL)
        return v.boolVal ? "true" : "false";
    return "\"\"";
}

std::string Property(IRawElementProviderSimple* e, PROPERTYID id) {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(e->GetPropertyValue(id, &v)))
        return "\"?\"";
    std::string text = Quoted(v);
    VariantClear(&v);
    return text;
}

std::string Describe(IRawElementProviderSimple* e) {
    if (!e)
        return "(no element)";
    VARIANT type;
    VariantInit(&type);
    std::string kind = "Unknown";
    if (SUCCEEDED(e->GetPropertyValue(kControlType, &type)) && type.vt == VT_I4)
        kind = std::string(ControlTypeName(type.lVal)) + "(" + std::to_string(type.lVal) + ")";
    VariantClear(&type);
    return kind + " name=" + Property(e, kName) + " id=" + Property(e, kAutomationId);
}

// The window an element lies in, with its value: what a reader reads of a
// dialog that takes the focus.
std::string WindowOf(IRawElementProviderSimple* e) {
    IRawElementProviderFragment* fragment = nullptr;
    if (!e || FAILED(e->QueryInterface(__uuidof(IRawElementProviderFragment), reinterpret_cast<void**>(&fragment))) ||
        !fragment)
        return {};
    std::string out;
    IRawElementProviderFragmentRoot* root = nullptr;
    if (SUCCEEDED(fragment->get_FragmentRoot(&root)) && root) {
        IRawElementProviderSimple* simple = nullptr;
        if (SUCCEEDED(root->QueryInterface(__uuidof(IRawElementProviderSimple), reinterpret_cast<void**>(&simple))) &&
            simple) {
            out = " | in " + Describe(simple);
            IUnknown* pattern = nullptr;
            if (SUCCEEDED(simple->GetPatternProvider(kValuePattern, &pattern)) && pattern) {
                IValueProvider* value = nullptr;
                if (SUCCEEDED(pattern->QueryInterface(__uuidof(IValueProvider), reinterpret_cast<void**>(&value))) &&
                    value) {
                    BSTR text = nullptr;
                    if (SUCCEEDED(value->get_Value(&text))) {
                        out += " value=" + Quoted(text);
                        SysFreeString(text);
                    }
                    value->Release();
                }
                pattern->Release();
            }
            simple->Release();
        }
        root->Release();
    }
    fragment->Release();
    return out;
}

void Write(const std::string& line) {
    wchar_t path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"VELUMAR_UIA_LOG", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() { return TRUE; }

__declspec(dllexport) LRESULT WINAPI
    UiaReturnRawElementProvider(HWND hwnd, WPARAM, LPARAM lParam, IRawElementProviderSimple* provider) {
    char line[96];
    std::snprintf(line, sizeof line, "root hwnd=%p object=%ld provider=%s", static_cast<void*>(hwnd),
                  static_cast<long>(lParam), provider ? "yes" : "none");
    Write(line);
    return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND, IRawElementProviderSimple** provider) {
    if (!provider)
        return E_INVALIDARG;
    *provider = nullptr;
    return E_NOTIMPL;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple* provider, EVENTID id) {
    std::string line = "event " + std::to_string(id) + " " + EventName(id) + " | " + Describe(provider);
    if (id == kFocusChanged)
        line += WindowOf(provider);
    Write(line);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple* provider,
                                                                            PROPERTYID id, VARIANT, VARIANT newValue) {
    Write("property " + std::to_string(id) + " " + PropertyName(id) + " new=" + Quoted(newValue) + " | " +
          Describe(provider));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int kind, int processing, BSTR text, BSTR) {
    Write("notification kind=" + std::to_string(kind) + " processing=" + std::to_string(processing) +
          " text=" + Quoted(text) + " | " + Describe(provider));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseStructureChangedEvent(IRawElementProviderSimple* provider, int kind, int*, int) {
    Write("structure kind=" + std::to_string(kind) + " | " + Describe(provider));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaDisconnectProvider(IRawElementProviderSimple*) { return S_OK; }

__declspec(dllexport) HRESULT WINAPI UiaDisconnectAllProviders() { return S_OK; }

}  // extern "C"
