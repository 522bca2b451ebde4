// What a screen reader does first on Windows: ask a window for its UI
// Automation root (WM_GETOBJECT with UiaRootObjectId). Qt starts its
// bridge on that request, and only then hands events to UI Automation.
//   uia_client.exe TITLE      (waits up to 30 s for a window titled TITLE)
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: uia_client TITLE\n");
        return 2;
    }
    constexpr LPARAM kUiaRootObjectId = -25;
    for (int tries = 0; tries < 300; ++tries) {
        if (HWND window = FindWindowW(nullptr, argv[1])) {
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(window, WM_GETOBJECT, 0, kUiaRootObjectId, SMTO_ABORTIFHUNG, 10000, &result)) {
                std::printf("asked window %p for its root\n", static_cast<void*>(window));
                return 0;
            }
            std::fprintf(stderr, "uia_client: the window did not answer (error %lu)\n", GetLastError());
            return 1;
        }
        Sleep(100);
    }
    std::fwprintf(stderr, L"uia_client: no window titled \"%ls\"\n", argv[1]);
    return 1;
}
