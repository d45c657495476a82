/*
 * Reads whole user files, writes them through a temporary file renamed over the target, tests
 * existence, and moves an unreadable file to a free ".unreadable" name.
 */
#include "foundation/UserFiles.h"

#include <cerrno>
#include <cstring>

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
    // On a read error `bytes` is left as it was.
    if (ok) bytes.swap(read);
    return ok;
}

bool WriteUserFile(const std::wstring& path, const std::string& bytes, std::string* reason) {
    if (path.empty()) {
        if (reason) *reason = "no file name";
        return false;
    }
    // The first step that fails gives the reason: the C library's error
    // number is read right after it, before the clean-up can change it.
    int error = 0;
    auto step = [&error](bool done) {
        // Only the first failure is kept; an errno of 0 falls back to EIO.
        if (!done && error == 0) error = errno != 0 ? errno : EIO;
        return done;
    };
    // The target changes only through the final rename, so an earlier failure leaves any existing
    // file there as it was.
    const std::wstring temporary = path + L".tmp";
    errno = 0;
    FILE* file = _wfsopen(temporary.c_str(), L"wb", _SH_DENYRW);
    bool ok = step(file != nullptr);
    if (file) {
        ok = step(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
        ok = ok && step(std::fflush(file) == 0);
        ok = ok && step(_commit(_fileno(file)) == 0);
        // The step with fclose comes first in the expression, so the file is closed even after a
        // failed write.
        ok = step(std::fclose(file) == 0) && ok;
        ok = ok && step(MoveFileExW(temporary.c_str(), path.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
        if (!ok) DeleteFileW(temporary.c_str());
    }
    if (!ok && reason) *reason = std::strerror(error);
    return ok;
}

bool UserFileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool SetUserFileAside(const std::wstring& path) {
    // Tries ".unreadable", then ".unreadable2" up to ".unreadable99", skipping names that exist.
    for (int attempt = 1; attempt < 100; ++attempt) {
        std::wstring aside = path + L".unreadable";
        if (attempt > 1) aside += std::to_wstring(attempt);
        if (UserFileExists(aside)) continue;
        // Without MOVEFILE_REPLACE_EXISTING no existing file is overwritten; a failed move goes on
        // to the next name.
        if (MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    }
    return false;
}

}  // namespace Engine
