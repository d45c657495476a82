#include "foundation/UserFiles.h"

#include "platform/win32/WinFileOps.h"
#include "platform/win32/WinFiles.h"

namespace Engine {

bool ReadUserFile(const std::wstring& path, std::string& bytes) {
    FILE* file = _wfsopen(path.c_str(), L"rb", _SH_DENYWR);
    if (!file) return false;
    std::string read;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) read.append(buffer, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (ok) bytes.swap(read);
    return ok;
}

bool WriteUserFile(const std::wstring& path, const std::string& bytes) {
    if (path.empty()) return false;
    const std::wstring temporary = path + L".tmp";
    FILE* file = _wfsopen(temporary.c_str(), L"wb", _SH_DENYRW);
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = ok && std::fflush(file) == 0;
    ok = ok && _commit(_fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    ok = ok && MoveFileExW(temporary.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(temporary.c_str());
    return ok;
}

bool UserFileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SetUserFileAside(const std::wstring& path) {
    for (int attempt = 1; attempt < 100; ++attempt) {
        std::wstring aside = path + L".unreadable";
        if (attempt > 1) aside += std::to_wstring(attempt);
        if (UserFileExists(aside)) continue;
        if (MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    }
    return false;
}

}  // namespace Engine
