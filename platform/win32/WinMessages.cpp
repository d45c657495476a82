/*
 * Keeps one queue of posted messages and one list of window timers for the whole process, both
 * under gQueueMutex, and a table of registered message names under its own mutex. PeekMessageW
 * first lets the platform pump turn system events into messages. It then scans the queue oldest
 * first and, when nothing matches and the filter admits WM_TIMER, hands out the first due timer
 * instead. PostMessageW and PostToQueue append through Enqueue, which refuses messages once the
 * limit is reached. DiscardWindowMessages and DiscardWindowTimers drop everything held for one
 * window, and DiscardWindowMessages closes the touch handles of any dropped WM_TOUCH. Registered
 * ids come from a hash of the lowered name and move to the next free number on a collision.
 */
#include "platform/win32/WinMessages.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/WinInput.h"
#include "platform/win32/WinLastError.h"
#include "platform/win32/WinTime.h"
#include "platform/win32/WinWindowInternal.h"

namespace {

// Windows refuses posts beyond this many waiting messages.
constexpr size_t kQueueLimit = 10000;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;
constexpr UINT kTimerMinimumMs = 10;
constexpr UINT kTimerMaximumMs = 0x7FFFFFFF;
constexpr UINT kFirstRegistered = 0xC000;
constexpr UINT kRegisteredCount = 0x4000;

// One posted message with the extra information that GetMessageExtraInfo reports once PeekMessageW
// takes it; PostMessageW always stores 0.
struct Queued {
    MSG msg;
    LPARAM extraInfo;
};

// due is the GetTickCount value at which the timer next fires; elapse has already been clamped by
// SetTimer.
struct Timer {
    HWND window;
    UINT_PTR id;
    UINT elapse;
    DWORD due;
};

std::mutex gQueueMutex;
std::deque<Queued> gQueue;   // guarded by gQueueMutex
std::vector<Timer> gTimers;  // guarded by gQueueMutex

std::mutex gRegisteredMutex;
std::map<std::wstring, UINT> gRegisteredIds;    // lowered name -> id
// Keeps the first spelling so that a broadcast forwards the name as it was registered, while
// lookups go through the lowered key.
std::map<UINT, std::wstring> gRegisteredNames;  // id -> name as first registered

thread_local LPARAM gLastExtraInfo = 0;
thread_local bool gPumping = false;

// Only ASCII letters are folded: "MyMsg" becomes "mymsg", and every other character stays as it
// is.
std::wstring Lowered(const std::wstring& name) {
    std::wstring key = name;
    for (wchar_t& c : key)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return key;
}

// FNV-1a over the lowered characters: every process derives the same number.
UINT HashedId(const std::wstring& key) {
    uint32_t hash = 2166136261u;
    for (wchar_t c : key) {
        uint32_t code = static_cast<uint32_t>(c);
        // Each wide character is fed in as four bytes, low byte first, so characters below 0x10000
        // hash the same whether wchar_t is 16 or 32 bits wide.
        for (int i = 0; i < 4; ++i) {
            hash ^= (code >> (8 * i)) & 0xFF;
            hash *= 16777619u;
        }
    }
    // hash % 0x4000 lies in 0..0x3FFF, so the id lies in 0xC000..0xFFFF.
    return kFirstRegistered + hash % kRegisteredCount;
}

// A null filter takes every message; (HWND)-1 only thread messages.
bool Matches(const MSG& msg, HWND window, UINT first, UINT last) {
    if (window == reinterpret_cast<HWND>(intptr_t{-1})) {
        if (msg.hwnd) return false;
    } else if (window && msg.hwnd != window) {
        return false;
    }
    if (first == 0 && last == 0) return true;
    return msg.message >= first && msg.message <= last;
}

bool Enqueue(const MSG& msg, LPARAM extraInfo) {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    if (gQueue.size() >= kQueueLimit) return false;
    gQueue.push_back({msg, extraInfo});
    return true;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    return msg;
}

}  // namespace

BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags) {
    if (!message) return FALSE;
    // A PeekMessageW reached from inside the pump, for instance from a window procedure the pump
    // calls, does not pump again and only reads the queue.
    if (!gPumping) {
        gPumping = true;
        Platform::Internal::PumpSystemEvents();
        gPumping = false;
    }
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    // The lock is taken only after pumping, because the pump posts through Enqueue, which locks
    // the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(gQueueMutex);
    for (auto it = gQueue.begin(); it != gQueue.end(); ++it) {
        if (!Matches(it->msg, window, first, last)) continue;
        *message = it->msg;
        gLastExtraInfo = it->extraInfo;
        if (remove) gQueue.erase(it);
        return TRUE;
    }
    // Timers are skipped when a range is given that excludes WM_TIMER (0x0113): a filter of
    // WM_MOUSEMOVE..WM_MOUSEWHEEL never yields one.
    if (!(first == 0 && last == 0) && (WM_TIMER < first || WM_TIMER > last)) return FALSE;
    const DWORD now = GetTickCount();
    for (Timer& timer : gTimers) {
        if (window && timer.window != window) continue;
        // The signed difference copes with the tick counter wrapping: with due 0xFFFFFFF0 and now
        // 5 the difference is 21, so the timer is due.
        if (static_cast<int32_t>(now - timer.due) < 0) continue;
        *message = MakeMessage(timer.window, WM_TIMER, timer.id, 0);
        gLastExtraInfo = 0;
        // The next due time counts from now, not from the missed due time, so a late timer fires
        // once rather than catching up. With PM_NOREMOVE the timer stays due and the next peek
        // returns it again.
        if (remove) timer.due = now + timer.elapse;
        return TRUE;
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG* message) {
    return message && (message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) ? TRUE
                                                                                            : FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (!message || !message->hwnd) return 0;
    WNDPROC proc = Platform::Internal::WindowProcOf(message->hwnd);
    return proc ? proc(message->hwnd, message->message, message->wParam, message->lParam) : 0;
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        // A refused Enqueue for one window is not reported, and the broadcast returns TRUE
        // regardless.
        for (HWND target : Platform::Internal::TopLevelWindows())
            Enqueue(MakeMessage(target, message, wParam, lParam), 0);
        std::wstring name;
        // Only a number found in the registered table is forwarded, and it goes out by its name
        // rather than its number.
        if (Platform::Internal::RegisteredMessageName(message, &name))
            Platform::Internal::ForwardBroadcast(name, wParam, lParam);
        return TRUE;
    }
    if (window && !Platform::Internal::IsLiveWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!Enqueue(MakeMessage(window, message, wParam, lParam), 0)) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    return TRUE;
}

UINT RegisterWindowMessageW(const wchar_t* name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::wstring key = Lowered(name);
    std::lock_guard<std::mutex> lock(gRegisteredMutex);
    auto found = gRegisteredIds.find(key);
    if (found != gRegisteredIds.end()) return found->second;
    UINT id = HashedId(key);
    // Another name took that number here: the next free one.
    while (gRegisteredNames.count(id))
        id = kFirstRegistered + (id - kFirstRegistered + 1) % kRegisteredCount;
    gRegisteredIds.emplace(key, id);
    gRegisteredNames.emplace(id, name);
    return id;
}

LPARAM GetMessageExtraInfo() {
    return gLastExtraInfo;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc) {
    // A timer procedure is refused with ERROR_INVALID_PARAMETER. The window is checked only when
    // there is no procedure, and a window that is not live gives ERROR_INVALID_WINDOW_HANDLE.
    if (timerProc || !Platform::Internal::IsLiveWindow(window)) {
        SetLastError(timerProc ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // For example, 0 becomes 10 and 0xFFFFFFFF becomes 0x7FFFFFFF.
    const UINT elapse = std::min(std::max(elapseMs, kTimerMinimumMs), kTimerMaximumMs);
    const DWORD due = GetTickCount() + elapse;
    std::lock_guard<std::mutex> lock(gQueueMutex);
    // For the same window and id, the existing timer restarts with the new interval instead of a
    // second timer being added.
    for (Timer& timer : gTimers) {
        if (timer.window == window && timer.id == id) {
            timer.elapse = elapse;
            timer.due = due;
            return id;
        }
    }
    gTimers.push_back({window, id, elapse, due});
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    for (auto it = gTimers.begin(); it != gTimers.end(); ++it) {
        if (it->window == window && it->id == id) {
            gTimers.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

namespace Platform {
namespace Internal {

void PostToQueue(const MSG& message, LPARAM extraInfo) {
    // A WM_TOUCH refused by a full queue never reaches any code that would close its touch input
    // handle, so the handle is closed here.
    if (!Enqueue(message, extraInfo) && message.message == WM_TOUCH)
        CloseTouchInputHandle(reinterpret_cast<HTOUCHINPUT>(message.lParam));
}

void DiscardWindowMessages(HWND window) {
    std::vector<LPARAM> touches;
    {
        std::lock_guard<std::mutex> lock(gQueueMutex);
        for (auto it = gQueue.begin(); it != gQueue.end();) {
            if (it->msg.hwnd != window) {
                ++it;
                continue;
            }
            if (it->msg.message == WM_TOUCH) touches.push_back(it->msg.lParam);
            it = gQueue.erase(it);
        }
    }
    for (LPARAM touch : touches) CloseTouchInputHandle(reinterpret_cast<HTOUCHINPUT>(touch));
}

void DiscardWindowTimers(HWND window) {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    for (auto it = gTimers.begin(); it != gTimers.end();)
        it = it->window == window ? gTimers.erase(it) : it + 1;
}

bool FindRegisteredMessage(const std::wstring& name, UINT* id) {
    std::lock_guard<std::mutex> lock(gRegisteredMutex);
    auto found = gRegisteredIds.find(Lowered(name));
    if (found == gRegisteredIds.end()) return false;
    if (id) *id = found->second;
    return true;
}

bool RegisteredMessageName(UINT id, std::wstring* name) {
    std::lock_guard<std::mutex> lock(gRegisteredMutex);
    auto found = gRegisteredNames.find(id);
    if (found == gRegisteredNames.end()) return false;
    if (name) *name = found->second;
    return true;
}

}  // namespace Internal
}  // namespace Platform
