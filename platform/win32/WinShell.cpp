/*
 * Carries out the shell calls on a POSIX desktop. A link goes to an opener program started with
 * posix_spawnp, text is percent-escaped byte by byte, and the application-data folder comes from
 * XDG_DATA_HOME or the home folder. ShellExecuteA checks the verb and the scheme, turns the
 * Latin-1 text into UTF-8 and hands it to SpawnOpener. SpawnOpener reads the opener's name under
 * gOpenerMutex, so the test hook may change it from another thread, and a detached thread reaps
 * each opener it starts.
 */
#include "platform/win32/WinShell.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/Latin1Text.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinResults.h"

extern char** environ;

namespace {

// Guards gOpener; SpawnOpener copies the name out under it, so the spawn itself runs unlocked.
std::mutex gOpenerMutex;
std::string gOpener;  // empty: xdg-open

// Only the bytes of `a` are folded to lowercase, so `b` must already be lowercase: "HtTp" against
// "http" is equal.
bool IsEqualNoCase(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

bool SpawnOpener(const std::string& url) {
    std::string program;
    {
        std::lock_guard<std::mutex> lock(gOpenerMutex);
        program = gOpener.empty() ? "xdg-open" : gOpener;
    }
    // argv[0] is the program and the link is its single argument, so no shell parses it;
    // posix_spawnp takes char*, and both strings outlive the call.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    pid_t pid = 0;
    // With no slash in the name, posix_spawnp searches PATH; a nonzero result becomes SE_ERR_FNF
    // in ShellExecuteA.
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // The opener hands the link on and ends; collect it so no zombie stays.
    std::thread([pid] {
        int status = 0;
        // Retries only when a signal interrupted waitpid; any other failure ends the thread.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// HOME wins when set and not empty, else the password entry of the real user id; empty when
// neither gives a folder, which SHGetFolderPathW reports as E_FAIL.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // If 16 KiB is too small for the entry's strings, getpwuid_r fails and the result is empty.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir)
        return result->pw_dir;
    return std::string();
}

}  // namespace

bool HasLinkScheme(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = url.substr(0, colon);
    return IsEqualNoCase(scheme, "http") || IsEqualNoCase(scheme, "https") ||
           IsEqualNoCase(scheme, "mailto");
}

HINSTANCE ShellExecuteA(HWND, const char* verb, const char* file, const char*, const char*, int) {
    auto result = [](intptr_t code) { return reinterpret_cast<HINSTANCE>(code); };
    // A null verb counts as "open"; a null file or any other verb is refused.
    if (!file || (verb && std::strcmp(verb, "open") != 0)) return result(SE_ERR_NOASSOC);
    const std::string url = file;
    if (!HasLinkScheme(url)) return result(SE_ERR_NOASSOC);
    if (!SpawnOpener(Platform::Latin1ToUtf8(url))) return result(SE_ERR_FNF);
    // Any value above 32 reports success.
    return result(42);
}

HRESULT UrlEscapeA(const char* url, char* escaped, DWORD* escapedLength, DWORD) {
    if (!url || !escapedLength) return E_INVALIDARG;
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Each byte outside the unreserved set becomes %XX in uppercase hex: a space gives "%20", byte
    // 0xE9 gives "%E9".
    for (const char* p = url; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    // Checked after escaping, so the needed size is known: "a b" becomes "a%20b", and a buffer of
    // 5 gets E_POINTER with 6 in escapedLength.
    if (!escaped || out.size() + 1 > *escapedLength) {
        *escapedLength = static_cast<DWORD>(out.size() + 1);
        return E_POINTER;
    }
    // The terminator is copied too, but the length reported leaves it out.
    std::memcpy(escaped, out.c_str(), out.size() + 1);
    *escapedLength = static_cast<DWORD>(out.size());
    return S_OK;
}

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, wchar_t* path) {
    if (!path) return E_INVALIDARG;
    path[0] = L'\0';
    // CSIDL_FLAG_CREATE is masked off and has no effect; no folder is created here.
    if ((folder & ~CSIDL_FLAG_CREATE) != CSIDL_APPDATA) return E_INVALIDARG;

    std::string root;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The base directory rules ignore a relative or empty setting.
    if (dataHome && dataHome[0] == '/') {
        root = dataHome;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return E_FAIL;
        root = home + "/.local/share";
    }
    const std::wstring wide = Platform::Utf8ToWide(root);
    // The path and its terminator must fit in MAX_PATH units.
    if (wide.size() + 1 > MAX_PATH) return E_FAIL;
    wide.copy(path, wide.size());
    path[wide.size()] = L'\0';
    return S_OK;
}

namespace Platform {

void SetLinkOpenerForTests(const std::string& program) {
    std::lock_guard<std::mutex> lock(gOpenerMutex);
    gOpener = program;
}

}  // namespace Platform
