/*
 * Wraps Windows calls for message boxes, opening links and mail drafts, and locating the
 * executable and the user data folder. Where the API reports the length it needs, buffers are
 * measured or grown before use. The Windows version check runs once and its answer is cached.
 */
#include "app/OSFreeFunctions.h"

#include <atomic>
#include <vector>

#include "foundation/Paths.h"
#include "foundation/TextVariables.h"
#include "platform/win32/WinMessageBox.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinResults.h"
#include "platform/win32/WinShell.h"
#include "platform/win32/WinSystemInfo.h"

namespace Engine {

namespace {

using FolderPathFunction = HRESULT (*)(HWND, int, HANDLE, DWORD, wchar_t*);

// The whole path, however long: the buffer grows until the path fits.
std::wstring ExecutablePath() {
    // When the path is truncated, GetModuleFileNameW returns the full buffer size. Any length not
    // below the size therefore means a retry with the buffer doubled, for example 260 to 520.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // Zero means failure. The empty path then goes on to GetFileNameW or GetFileDirW.
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

bool Accepted(HINSTANCE result) {
    // ShellExecute signals success with values above 32; lower values are error codes.
    return reinterpret_cast<intptr_t>(result) > 32;
}

std::wstring HomeDataFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = GetEnvironmentVariableW(L"HOME", buffer.data(), MAX_PATH);
    // When the buffer is too small, the call returns the size it needs, terminator included, so
    // the buffer is resized to that and the call repeated. On success it returns the length
    // without the terminator, which is below the size.
    while (length >= buffer.size()) {
        buffer.resize(length);
        length = GetEnvironmentVariableW(L"HOME", buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    // HOME unset gives 0 and an empty result.
    if (length == 0) return std::wstring();
    return RemoveTrailingSlashW(std::wstring(buffer.data(), length)) + L"/.local/share";
}

}  // namespace

int ShowMessageBoxA(HWND window, const std::string& text, const std::string& caption,
                    unsigned type) {
    return MessageBoxA(window, text.c_str(), caption.c_str(), type);
}

bool OpenUrl(const std::string& url) {
    return Accepted(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

std::string EscapeUrl(const std::string& text) {
    // Measured first, so text of any length fits.
    DWORD size = 0;
    // The first call, with no buffer, only measures. Any result other than E_POINTER means the
    // measurement failed, and the text is returned unescaped.
    if (UrlEscapeA(text.c_str(), nullptr, &size, URL_ESCAPE_PERCENT) != E_POINTER) return text;
    std::vector<char> escaped(size);
    if (UrlEscapeA(text.c_str(), escaped.data(), &size, URL_ESCAPE_PERCENT) != S_OK) return text;
    // After the second call, size holds the escaped length without its terminator.
    return std::string(escaped.data(), size);
}

void OpenMailDraft(const std::string& subject, const std::string& body) {
    // Variables are expanded before escaping, so the expanded values are escaped too.
    const std::string link = "mailto:?subject=" + EscapeUrl(ExpandVariables(subject)) +
                             "&body=" + EscapeUrl(ExpandVariables(body));
    // The result is not checked; a failure to open the draft is silent.
    ShellExecuteA(nullptr, "open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::wstring GetUserDataRoot() {
    // shell32.dll is tried first, and shfolder.dll only when the function is missing there.
    HMODULE library = LoadLibraryA("shell32.dll");
    FolderPathFunction folderPath =
        library ? reinterpret_cast<FolderPathFunction>(GetProcAddress(library, "SHGetFolderPathW"))
                : nullptr;
    if (!folderPath) {
        // The first library is freed before the handle is reused, so only one is held at a time.
        if (library) FreeLibrary(library);
        library = LoadLibraryA("shfolder.dll");
        folderPath =
            library
                ? reinterpret_cast<FolderPathFunction>(GetProcAddress(library, "SHGetFolderPathW"))
                : nullptr;
    }
    std::wstring root;
    if (folderPath) {
        wchar_t path[MAX_PATH] = {};
        if (SUCCEEDED(folderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
            root = RemoveTrailingSlashW(path);
    }
    // Freed only after the call, because the function pointer is not usable once the library is
    // released.
    if (library) FreeLibrary(library);
    // An empty root would put the user's files under "/".
    if (root.empty()) root = HomeDataFolder();
    return root;
}

std::wstring GetExecutableName() {
    return GetFileNameW(ExecutablePath(), true);
}

std::wstring GetExecutableFolder() {
    return GetFileDirW(ExecutablePath(), false);
}

bool IsNewerWindows() {
    // 0 unknown, 1 older, 2 newer.
    static std::atomic<int> known{0};
    const int answer = known.load();
    if (answer != 0) return answer == 2;
    OSVERSIONINFOEXA info{};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (!GetVersionExA(&info)) {
        info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
        // Retries with the older, smaller structure. If both calls fail, it returns false without
        // caching, so the next call queries again.
        if (!GetVersionExA(static_cast<OSVERSIONINFOA*>(&info))) return false;
    }
    // A major version above 5 counts as newer.
    const bool newer = info.dwMajorVersion > 5;
    known.store(newer ? 2 : 1);
    return newer;
}

}  // namespace Engine
