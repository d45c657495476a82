#pragma once
// Named mutexes, as a program uses them to run only once, and the immediate
// end of the process.
//
// A named mutex is a lock file "<name>.lock" in the user's runtime folder
// ($XDG_RUNTIME_DIR, else the application-data folder), held with flock: the
// first process to create the name owns it until it closes the handle or
// ends, and a later CreateMutexW of the name, in any process, reports
// ERROR_ALREADY_EXISTS. The owner also listens on a local datagram socket
// "<name>.sock" beside the lock. When a process that found the name existing
// posts a registered message to HWND_BROADCAST, the message's name and
// parameters go to that socket, and the owner's top-level windows receive the
// message (by its number in the owner) on its next PeekMessageW. Nothing else
// is taken from the socket. File names keep the letters, digits, '-', '_' and
// '.' of the name and add a hash of the whole name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

// The handle, also when the name already existed (then GetLastError is
// ERROR_ALREADY_EXISTS and this process does not own it). Null when no folder
// for the lock can be had. An unnamed mutex only marks ownership.
HANDLE CreateMutexW(void* securityAttributes, BOOL initialOwner, const wchar_t* name);
// Gives up ownership; the name stays taken while the handle is open. FALSE
// with ERROR_NOT_OWNER when this process does not own it.
BOOL ReleaseMutex(HANDLE mutex);

// Ends the process at once with the code: no static destructors or exit
// handlers run (the standard streams are flushed first), so a second copy
// leaves nothing of the first's behind.
[[noreturn]] void ExitProcess(UINT exitCode);

namespace Platform {

// Closes a handle from CreateMutexW, freeing the name when this process owned
// it. False for any other handle, so CloseHandle can ask here first.
bool CloseNamedMutex(HANDLE mutex);

// What goes through a notify socket: a registered message's name and its
// parameters, in one datagram of fixed size.
struct NotifyRecord {
    std::wstring name;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
constexpr size_t kNotifyRecordSize = 256;
// Empty when the name does not fit (more than 200 bytes of UTF-8) or is empty.
std::vector<uint8_t> EncodeNotifyRecord(const NotifyRecord& record);
// False for anything but a whole record with a valid name.
bool DecodeNotifyRecord(const uint8_t* data, size_t size, NotifyRecord* record);

}  // namespace Platform
