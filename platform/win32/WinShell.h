#pragma once
// The shell calls the program makes: opening a link, escaping text for a URL
// and finding the user's application-data folder.
#include <string>

#include "platform/win32/WinTypes.h"

#ifndef ENGINE_SW_SHOWNORMAL_DEFINED
#define ENGINE_SW_SHOWNORMAL_DEFINED
constexpr int SW_SHOWNORMAL = 1;
#endif

// ShellExecute results of 32 and below are errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

// Links only: an http:, https: or mailto: scheme, in any letter case;
// anything that could name a file or a program is refused.
bool HasLinkScheme(const std::string& url);

// Only the "open" verb (or none) on an http:, https: or mailto: link is
// carried out: the link goes to the desktop's opener as one argument, with no
// shell in between. Anything else is refused with SE_ERR_NOASSOC. The
// parameters, folder and show mode are not used. Succeeds (a value above 32)
// once the opener has started.
HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* folder, int show);

constexpr DWORD URL_ESCAPE_SEGMENT_ONLY = 0x00002000;
constexpr DWORD URL_ESCAPE_PERCENT = 0x00001000;

// Percent-escapes every byte but RFC 3986's unreserved characters
// (A-Z a-z 0-9 - . _ ~), whatever the flags. `escapedLength` holds the
// buffer's size in characters; on success it receives the length written
// (without the terminator). When the buffer is too small: E_POINTER, with the
// size needed (terminator included) in `escapedLength`.
HRESULT UrlEscapeA(const char* url, char* escaped, DWORD* escapedLength, DWORD flags);

constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// CSIDL_APPDATA only: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share, written into `path` (MAX_PATH units). Other folders give
// E_INVALIDARG; a folder that cannot be found or does not fit gives E_FAIL.
HRESULT SHGetFolderPathW(HWND window, int folder, HANDLE token, DWORD flags, wchar_t* path);

namespace Platform {

// Test hook: the program that opens links instead of "xdg-open" (looked up
// on PATH unless it holds a "/"); empty restores it.
void SetLinkOpenerForTests(const std::string& program);

}  // namespace Platform
