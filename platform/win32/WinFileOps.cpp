/*
 * Maps the Windows file-replacement calls onto POSIX. Each wide path is converted with
 * Platform::NativePath, and then lstat, rename, renameat2 or fsync does the work. MoveFileExW
 * picks either a rename that overwrites or one that refuses an existing target. After a successful
 * move with MOVEFILE_WRITE_THROUGH, it fsyncs the target's parent folder so the new name reaches
 * the disk. The test hook lowers RLIMIT_FSIZE and ignores SIGXFSZ, so writes past the limit fail
 * as on a full disk.
 */
#include "platform/win32/WinFileOps.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/win32/PathEncoding.h"

namespace {
// Folder part of a slash-separated path: "a/b.txt" gives "a", "/b.txt" gives "/" because the slash
// is at 0, and "b.txt" gives "." so the sync opens the current folder.
std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
    // O_DIRECTORY makes the open fail on anything but a folder; a folder that cannot be opened is
    // skipped, and the caller still reports the move as done.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
    // With RENAME_NOREPLACE the kernel itself fails the call with EEXIST when the target exists,
    // in one step.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the flag is not supported here; any other errno, EEXIST included, is
    // a real failure.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot refuse atomically; check first instead.
    struct stat st;
    // lstat succeeds on a dangling symlink, so even a broken link at the target blocks the move.
    if (::lstat(to.c_str(), &st) == 0) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}
}  // namespace

DWORD GetFileAttributesW(const wchar_t* path) {
    if (!path || !*path) return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (::lstat(Platform::NativePath(path).c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    // lstat reports a symlink as the link itself, so a link to a folder reads as
    // FILE_ATTRIBUTE_NORMAL.
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL MoveFileExW(const wchar_t* existingPath, const wchar_t* newPath, DWORD flags) {
    if (!existingPath || !newPath || !*existingPath || !*newPath) return FALSE;
    const std::string from = Platform::NativePath(existingPath);
    const std::string to = Platform::NativePath(newPath);
    // rename replaces an existing target in one step; RenameNoReplace refuses one.
    const bool moved = (flags & MOVEFILE_REPLACE_EXISTING) ? ::rename(from.c_str(), to.c_str()) == 0
                                                           : RenameNoReplace(from, to);
    if (!moved) return FALSE;
    // The move has happened either way; the sync only makes it last a crash.
    if (flags & MOVEFILE_WRITE_THROUGH) SyncFolder(ParentFolder(to));
    return TRUE;
}

int _fileno(FILE* stream) {
    return stream ? ::fileno(stream) : -1;
}

int _commit(int fd) {
    // Any fsync failure becomes -1, with errno left as fsync set it.
    return ::fsync(fd) == 0 ? 0 : -1;
}

namespace Platform {

void SetFileSizeLimitForTests(int64_t bytes) {
    struct rlimit limit;
    // rlim_max is never changed, so the soft limit can later be raised back up to it.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    if (bytes < 0) {
        // A negative value restores the soft limit to the hard maximum and the default SIGXFSZ
        // action.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
        return;
    }
    // The write then fails with an error instead of ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    // For example, 4096 makes a write that would grow a file past 4096 bytes fail with EFBIG
    // instead of raising the signal.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace Platform
