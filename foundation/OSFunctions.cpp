/*
 * Wraps Win32 and C-runtime calls behind plain types, turning the nonzero-on-success Win32 results
 * into bool.
 */
#include "foundation/OSFunctions.h"

#include "foundation/Paths.h"
#include "foundation/Strings.h"
#include "platform/win32/WinFiles.h"
#include "platform/win32/WinTime.h"

namespace Engine {

void SleepMs(uint32_t milliseconds) { Sleep(milliseconds); }

uint32_t GetTickMs() { return timeGetTime(); }

int ChangeDirectory(const std::wstring& path) { return _wchdir(path.c_str()); }

wchar_t* GetWorkingFolderCrt(wchar_t* buffer, int length) { return _wgetcwd(buffer, length); }

uint32_t GetWorkingFolder(uint32_t length, wchar_t* buffer) {
    return GetCurrentDirectoryW(length, buffer);
}

bool SetWorkingFolder(const std::wstring& path) { return SetCurrentDirectoryW(path.c_str()) != 0; }

bool MakeFolder(const std::wstring& path) { return CreateDirectoryW(path.c_str(), nullptr) != 0; }

bool DeleteFileAt(const std::wstring& path) { return DeleteFileW(path.c_str()) != 0; }

FILE* OpenFileWidePath(const std::wstring& path, const std::wstring& mode) {
    // An empty path returns null at once, without reaching the runtime.
    if (path.empty()) return nullptr;
    return _wfsopen(MakeAbsolutePath(path).c_str(), mode.c_str(), _SH_SECURE);
}

FILE* OpenFileNarrow(const std::string& path, const std::string& mode) {
    // Both strings are widened so narrow callers get the same absolute-path and sharing rules.
    return OpenFileWidePath(StringToWString(path), StringToWString(mode));
}

}  // namespace Engine
