/*
 * Gives the Windows answers to the OS service calls. Timing uses the multimedia timer. Screen size
 * comes from system metrics. The clipboard is opened on the stored main window. Environment and
 * module-path lookups grow their buffers until the value fits. The pak language and the locale
 * name are worked out on the first call and cached. The language fields are only stored and
 * returned. AllocateWhenIdle polls the injected refresh query before it allocates.
 */
#include "app/win32/WinServices.h"

#include <cstring>
#include <locale>
#include <stdexcept>

#include "app/OSFreeFunctions.h"
#include "foundation/Strings.h"
#include "platform/win32/WinClipboard.h"
#include "platform/win32/WinMessageBox.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinSystemInfo.h"
#include "platform/win32/WinTime.h"

namespace Engine {

namespace {

// Each wait in AllocateWhenIdle's polling loop lasts 50 ms, so ten polls take about half a second.
constexpr uint32_t kIdleWaitMs = 50;

// Copies `text` and its terminator into a new movable block for the clipboard.
HGLOBAL NewTextBlock(const void* text, size_t bytes, size_t terminatorBytes) {
    // The size covers the text plus its terminator: 5 narrow chars need 6 bytes, and 5 wide units
    // need 12 bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes + terminatorBytes);
    if (!block) return nullptr;
    void* target = GlobalLock(block);
    if (target) std::memcpy(target, text, bytes);  // the block is zeroed: terminated
    GlobalUnlock(block);
    return block;
}

void Offer(UINT format, HGLOBAL block) {
    // When SetClipboardData fails, the block is still the caller's, so it is freed here. A null
    // block from a failed allocation is skipped.
    if (block && !SetClipboardData(format, block)) GlobalFree(block);
}

}  // namespace

WinServices::WinServices() : mModule(GetModuleHandleW(nullptr)) {}

void WinServices::BeginTimerPrecision() {
    // Each Begin must be matched by an End with the same period, or the system keeps the 1 ms
    // timer resolution.
    timeBeginPeriod(1);
}

void WinServices::EndTimerPrecision() {
    timeEndPeriod(1);
}

uint32_t WinServices::GetTickMs() {
    return timeGetTime();
}

int32_t WinServices::GetDesktopWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

int32_t WinServices::GetDesktopHeight() {
    return GetSystemMetrics(SM_CYSCREEN);
}

std::wstring WinServices::GetClipboardText() {
    // When another process holds the clipboard, the result is an empty string, the same as when no
    // text is there.
    if (!OpenClipboard(mWindow)) return std::wstring();
    std::wstring text;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        HANDLE block = GetClipboardData(CF_UNICODETEXT);
        const wchar_t* units = static_cast<const wchar_t*>(GlobalLock(block));
        if (units) {
            // Up to the terminator, never past the block.
            const size_t count = GlobalSize(block) / sizeof(wchar_t);
            size_t length = 0;
            while (length < count && units[length]) ++length;
            text.assign(units, length);
        }
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

bool WinServices::SetClipboardText(const std::string& text) {
    if (!OpenClipboard(mWindow)) return false;
    // Empties the clipboard so that only the narrow and wide copies offered below remain.
    EmptyClipboard();
    Offer(CF_TEXT, NewTextBlock(text.c_str(), text.size(), 1));
    // The wide copy: each byte widened, the program's 8-bit code page.
    const std::wstring wide = StringToWString(text);
    Offer(CF_UNICODETEXT,
          NewTextBlock(wide.c_str(), wide.size() * sizeof(wchar_t), sizeof(wchar_t)));
    // The result depends only on closing: a failed Offer does not make it false.
    return CloseClipboard() != FALSE;
}

void WinServices::SleepMs(uint32_t milliseconds) {
    Sleep(milliseconds);
}

void WinServices::ShowMessageBox(const std::string& text) {
    ShowMessageBoxA(mWindow, text, "2D Game Message", MB_OK);
}

std::unique_ptr<uint8_t[]> WinServices::AllocateWhenIdle(size_t bytes) {
    while (mIsRefreshingGroups && mIsRefreshingGroups()) SleepMs(kIdleWaitMs);
    return std::unique_ptr<uint8_t[]>(new uint8_t[bytes]);
}

bool WinServices::SkipsListedResourceGroups() {
    return false;
}

std::string WinServices::GetPakLanguage() {
    // The "en" fallback means the result is never empty, so the file search runs at most once.
    if (mPakLanguage.empty()) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA("./Game_*.pak", &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                const size_t dot = name.rfind('.');
                if (dot == std::string::npos) continue;
                // This is the last underscore before the extension. For "Game_de.pak", dot is 7
                // and underscore is 4, so the code is substr(5, 2), which gives "de".
                const size_t underscore = name.rfind('_', dot);
                if (underscore == std::string::npos) continue;
                // "Game_.pak" gives an empty code: the listing stops, and the
                // result falls back to "en" below.
                const std::string code = name.substr(underscore + 1, dot - underscore - 1);
                // English packs are passed over, so the first other pack in listing order sets the
                // language.
                if (code != "en" && code != "eng") {
                    mPakLanguage = code;
                    break;
                }
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        if (mPakLanguage.empty()) mPakLanguage = "en";
    }
    return mPakLanguage;
}

std::vector<std::string> WinServices::GetLanguageList() {
    return {GetPakLanguage()};
}

std::string WinServices::GetLanguage() {
    return mLanguage;
}

void WinServices::SetLanguage(const std::string& language) {
    mLanguage = language;
}

std::string WinServices::GetSystemLocaleName() {
    // The locale name is cached after the first call. A name the runtime cannot build falls back
    // to "C".
    if (mLocaleName.empty()) {
        // Named from the environment as setlocale(LC_ALL, "") would, but
        // without touching the process locale.
        try {
            mLocaleName = std::locale("").name();
        } catch (const std::exception&) {
            mLocaleName = "C";
        }
        if (mLocaleName.empty()) mLocaleName = "C";
    }
    return mLocaleName;
}

bool WinServices::GetEnvironmentValue(const std::string& name, std::string& value) {
    // The 512 characters include the terminator.
    std::vector<char> buffer(512);
    DWORD length =
        GetEnvironmentVariableA(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // Too small: the system answered the size needed; ask again (the value
    // may change in between, so until it fits).
    while (length >= buffer.size()) {
        // When the buffer is too small, the returned length already counts the terminator, so
        // resizing to it leaves room.
        buffer.resize(length);
        length =
            GetEnvironmentVariableA(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    // Zero covers an unset variable, an empty value and a failed call; each of these clears value.
    if (length == 0) {
        value.clear();
        return false;
    }
    value.assign(buffer.data(), length);
    return true;
}

uint32_t WinServices::GetProcessId() {
    return GetCurrentProcessId();
}

std::wstring WinServices::GetModulePath() {
    std::vector<wchar_t> buffer(1024);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(mModule, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        // A length equal to the buffer size means the path was truncated, so the buffer doubles
        // (1024, 2048, ...) and the call is retried.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace Engine
