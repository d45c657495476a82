/*
 * Gives named mutexes through an exclusive flock on a lock file, and carries registered broadcast
 * messages between processes over a local datagram socket beside it. CreateMutexW builds both file
 * names from the folder chosen by LockFolder and from FileBase. The process that wins the lock
 * also binds the socket, while one that finds the lock taken keeps only the socket path as a place
 * to send to. ForwardBroadcast encodes a record and sends it to each such path, and
 * PollNotifications drains the sockets this process listens on. Every handle's record lives in
 * gMutexes, read and changed only under gMutex.
 */
#include "platform/win32/WinSingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/win32/HandleTable.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinLastError.h"
#include "platform/win32/WinNotifyChannel.h"
#include "platform/win32/WinResults.h"
#include "platform/win32/WinShell.h"

namespace {

// Record layout, 256 bytes: this marker, wParam at offset 4 and lParam at 12 as 8-byte
// little-endian values, the name length at 20 and 21 (low byte first), then the UTF-8 name from
// offset 22, zero-padded to the end.
constexpr char kMagic[4] = {'W', 'N', 'T', 'F'};
// 22 bytes of header leave 234 for the name, but kMaxNameBytes holds it to 200.
constexpr size_t kHeaderSize = 4 + 8 + 8 + 2;
constexpr size_t kMaxNameBytes = 200;
// Only the first 40 bytes of the name stay readable in file names; the hash covers the whole name.
constexpr size_t kReadableNameBytes = 40;
// Caps the datagrams read per socket in one PollNotifications call, so the call ends even while
// datagrams keep arriving.
constexpr int kMaxRecordsPerPoll = 64;

// One handle's state. When named is true and holdsName false, another process has the name: lockFd
// and socketFd stay -1, and socketPath is where broadcasts go. An unnamed mutex uses only owned.
struct NamedMutex {
    bool named = false;
    bool holdsName = false;  // this process took the name: it holds the lock
    bool owned = false;      // ownership not given up with ReleaseMutex
    int lockFd = -1;
    int socketFd = -1;
    std::string socketPath;
};

std::mutex gMutex;
Platform::HandleTable<HANDLE, NamedMutex> gMutexes;  // guarded by gMutex

// Each byte is xored into the hash, which is then multiplied by the fixed factor; FileBase prints
// the result as 16 hex digits.
uint64_t Fnv1a64(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// A readable start of the name plus a hash of all of it: the name cannot leave
// the folder or grow the path past the socket limit.
std::string FileBase(const std::string& utf8Name) {
    std::string base;
    for (unsigned char c : utf8Name) {
        if (base.size() == kReadableNameBytes) break;
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        // Every other byte, each byte of a multi-byte UTF-8 letter included, becomes '_': "My
        // App!" gives "My_App_".
        base += keep ? static_cast<char>(c) : '_';
    }
    // The file name never starts with a dot: ".." gives "_." before the hash.
    if (!base.empty() && base[0] == '.') base[0] = '_';
    char hash[17];
    std::snprintf(hash, sizeof(hash), "%016llx",
                  static_cast<unsigned long long>(Fnv1a64(utf8Name)));
    return base + "-" + hash;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates the missing folders of an absolute path, private to the user.
bool MakeFolders(const std::string& path) {
    // Starts at index 1 to pass the root slash, and makes each prefix in turn: "/a/b" makes "/a",
    // then "/a/b". At the end find gives npos, substr(0, npos) is the whole path, and the loop
    // returns after making it.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // EEXIST is accepted because another process may make the folder between the check and
        // mkdir.
        if (!IsFolder(part) && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// XDG_RUNTIME_DIR is taken when it is absolute and an existing folder; otherwise the
// application-data folder is made if missing. Empty when neither works, which CreateMutexW reports
// as ERROR_PATH_NOT_FOUND.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsFolder(runtime)) return runtime;
    wchar_t data[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, data) != S_OK) return std::string();
    const std::string folder = Platform::WideToUtf8(data);
    if (folder.empty() || folder[0] != '/' || !MakeFolders(folder)) return std::string();
    return folder;
}

bool MakeAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // sun_path must keep a terminating zero from the memset, so a path of sizeof(sun_path) bytes
    // or more is refused.
    if (path.size() >= sizeof(address->sun_path)) return false;
    std::memcpy(address->sun_path, path.c_str(), path.size());
    return true;
}

// The owner's end of the notify socket; -1 when it cannot be had (the name
// still works, notifications do not).
int Listen(const std::string& path) {
    sockaddr_un address;
    if (!MakeAddress(path, &address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    ::unlink(path.c_str());  // left by an owner that ended; we hold the lock now
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    ::chmod(path.c_str(), 0600);
    return fd;
}

// Sends one datagram from a socket made for it; with MSG_DONTWAIT a full queue or a missing
// listener loses the record, and nothing is reported.
void Send(const std::string& path, const std::vector<uint8_t>& record) {
    sockaddr_un address;
    if (!MakeAddress(path, &address)) return;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    ::sendto(fd, record.data(), record.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
             reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::close(fd);
}

// Low byte first: 0x0102 is stored as 02 01 followed by six zeros; GetLittle reads it back.
void PutLittle(uint8_t* out, uint64_t value) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLittle(const uint8_t* in) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

// The caller must hold gMutex.
NamedMutex* FindMutex(HANDLE handle) {
    return gMutexes.Find(handle);
}

}  // namespace

HANDLE CreateMutexW(void*, BOOL initialOwner, const wchar_t* name) {
    auto mutex = std::make_unique<NamedMutex>();
    // An unnamed mutex touches no files and only records initialOwner.
    if (name) {
        const std::string folder = LockFolder();
        if (folder.empty()) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return nullptr;
        }
        const std::string base = folder + "/" + FileBase(Platform::WideToUtf8(name));
        const std::string lockPath = base + ".lock";
        // O_NOFOLLOW refuses a symbolic link at the lock path; a new lock file is private to the
        // user.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        mutex->named = true;
        // With LOCK_NB, a lock already held through another open of the file fails at once with
        // EWOULDBLOCK instead of waiting.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            // The descriptor was closed above; any error other than EWOULDBLOCK is reported as
            // ERROR_ACCESS_DENIED.
            if (error != EWOULDBLOCK) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            // A non-owner keeps only the socket path, and initialOwner is ignored: owned stays
            // false, so ReleaseMutex answers ERROR_NOT_OWNER.
            mutex->socketPath = base + ".sock";
            std::lock_guard<std::mutex> lock(gMutex);
            SetLastError(ERROR_ALREADY_EXISTS);
            return gMutexes.Add(std::move(mutex));
        }
        mutex->lockFd = fd;
        mutex->holdsName = true;
        mutex->socketPath = base + ".sock";
        // Listen may give -1; the name is still held, and only notifications are lost.
        mutex->socketFd = Listen(mutex->socketPath);
    }
    mutex->owned = initialOwner != FALSE;
    std::lock_guard<std::mutex> lock(gMutex);
    // Set explicitly, so a caller checking for ERROR_ALREADY_EXISTS after this call sees that the
    // name was free.
    SetLastError(ERROR_SUCCESS);
    return gMutexes.Add(std::move(mutex));
}

BOOL ReleaseMutex(HANDLE handle) {
    std::lock_guard<std::mutex> lock(gMutex);
    NamedMutex* mutex = FindMutex(handle);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Releasing only clears owned and leaves the file locked, so the name stays taken until
    // CloseNamedMutex.
    if (!mutex->owned || (mutex->named && !mutex->holdsName)) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    mutex->owned = false;
    return TRUE;
}

void ExitProcess(UINT exitCode) {
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no atexit handlers or static destructors, so the standard streams are flushed by
    // hand first.
    std::_Exit(static_cast<int>(exitCode));
}

namespace Platform {

bool CloseNamedMutex(HANDLE handle) {
    std::unique_ptr<NamedMutex> mutex;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Removed under gMutex before the socket is closed, so PollNotifications no longer finds
        // the descriptor once it is closed.
        mutex = gMutexes.Remove(handle);
        if (!mutex) return false;
    }
    if (mutex->socketFd >= 0) {
        ::close(mutex->socketFd);
        ::unlink(mutex->socketPath.c_str());
    }
    // The lock file stays: removing it could let two processes lock two files.
    if (mutex->lockFd >= 0) ::close(mutex->lockFd);
    return true;
}

std::vector<uint8_t> EncodeNotifyRecord(const NotifyRecord& record) {
    const std::string name = WideToUtf8(record.name);
    // Empty for an empty name or one above 200 UTF-8 bytes; ForwardBroadcast then sends nothing.
    if (name.empty() || name.size() > kMaxNameBytes) return {};
    // Zero-filled, so every byte after the name is zero, as DecodeNotifyRecord requires.
    std::vector<uint8_t> out(kNotifyRecordSize, 0);
    std::memcpy(out.data(), kMagic, 4);
    PutLittle(out.data() + 4, static_cast<uint64_t>(record.wParam));
    PutLittle(out.data() + 12, static_cast<uint64_t>(record.lParam));
    // A four-byte name "Ping" gives 4 at offset 20 and 0 at 21; with at most 200 bytes, offset 21
    // is always 0 here.
    out[20] = static_cast<uint8_t>(name.size() & 0xFF);
    out[21] = static_cast<uint8_t>(name.size() >> 8);
    std::memcpy(out.data() + kHeaderSize, name.data(), name.size());
    return out;
}

bool DecodeNotifyRecord(const uint8_t* data, size_t size, NotifyRecord* record) {
    // Only exactly 256 bytes pass. PollNotifications reads into a 512-byte buffer, so a longer
    // datagram arrives with some other size and is refused.
    if (!data || size != kNotifyRecordSize || std::memcmp(data, kMagic, 4) != 0) return false;
    const size_t length = data[20] | (size_t(data[21]) << 8);
    if (length == 0 || length > kMaxNameBytes) return false;
    const std::string name(reinterpret_cast<const char*>(data + kHeaderSize), length);
    // Well-formed UTF-8 without a terminator inside, and nothing after it.
    if (name.find('\0') != std::string::npos) return false;
    const std::wstring wide = Utf8ToWide(name);
    // A name that does not convert to wide text and back byte for byte is refused.
    if (WideToUtf8(wide) != name) return false;
    for (size_t i = kHeaderSize + length; i < size; ++i)
        if (data[i] != 0) return false;
    // A null record only validates.
    if (record) {
        record->name = wide;
        record->wParam = static_cast<WPARAM>(GetLittle(data + 4));
        record->lParam = static_cast<LPARAM>(GetLittle(data + 12));
    }
    return true;
}

namespace Internal {

// The record is encoded once and sent to every handle whose name another process holds.
void ForwardBroadcast(const std::wstring& registeredName, WPARAM wParam, LPARAM lParam) {
    NotifyRecord record;
    record.name = registeredName;
    record.wParam = wParam;
    record.lParam = lParam;
    const std::vector<uint8_t> bytes = EncodeNotifyRecord(record);
    if (bytes.empty()) return;
    // The paths are copied under gMutex and sent after it is released.
    std::vector<std::string> targets;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gMutexes.ForEach([&targets](HANDLE, const NamedMutex& mutex) {
            if (mutex.named && !mutex.holdsName) targets.push_back(mutex.socketPath);
        });
    }
    for (const std::string& path : targets) Send(path, bytes);
}

std::vector<NotifyRecord> PollNotifications() {
    std::vector<NotifyRecord> out;
    std::lock_guard<std::mutex> lock(gMutex);
    gMutexes.ForEach([&out](HANDLE, const NamedMutex& mutex) {
        // Only handles holding their name with a bound socket receive.
        if (mutex.socketFd < 0) return;
        uint8_t buffer[kNotifyRecordSize * 2];
        for (int i = 0; i < kMaxRecordsPerPoll; ++i) {
            // A failed recv, EAGAIN once the queue is empty included, ends the loop for this
            // socket; an empty datagram gives 0 and fails decoding.
            const ssize_t got = ::recv(mutex.socketFd, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (got < 0) break;
            NotifyRecord record;
            // Records that fail decoding are read and dropped.
            if (DecodeNotifyRecord(buffer, static_cast<size_t>(got), &record))
                out.push_back(record);
        }
    });
    return out;
}

}  // namespace Internal
}  // namespace Platform
