/*
 * Keeps one process-wide instance, reached through Get, that holds the call log, the armed
 * failures and the live devices behind one mutex. Enter reads an atomic flag before locking, so
 * with nothing logged or armed the entry points pay only that load. Arm and Reset set the flag.
 */
#include "platform/d3d8/HookState8.h"

#include <algorithm>

namespace SoftD3D8 {

HookState8& HookState8::Get() {
    static HookState8 state;
    return state;
}

HRESULT HookState8::Enter(Call call, DWORD arg0, DWORD arg1, DWORD arg2, const void* object,
                          const void* object2) {
    if (!active_.load(std::memory_order_acquire)) return D3D_OK;
    std::lock_guard<std::mutex> lock(mutex_);
    if (logging_) log_.push_back(CallRecord{call, arg0, arg1, arg2, object, object2});
    // The first failure armed for this call is used; later ones for the same call wait until it is
    // spent.
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->call != call) continue;
        // For Arm(call, E_FAIL, 2, 1), the first call passes, the next two fail, and the entry is
        // then removed.
        if (it->skip > 0) {
            --it->skip;
            return D3D_OK;
        }
        HRESULT result = it->result;
        // The flag drops once logging is off and the last failure is spent. Returning at once
        // keeps the invalidated iterator unused.
        if (--it->times <= 0) failures_.erase(it);
        active_ = logging_ || !failures_.empty();
        return result;
    }
    return D3D_OK;
}

void HookState8::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
    failures_.clear();
    // Reset leaves logging on and keeps the device list.
    logging_ = true;
    active_ = true;
}

std::vector<CallRecord> HookState8::Log() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

void HookState8::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

void HookState8::Arm(Call call, HRESULT result, int times, int skip) {
    if (times <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(Failure{call, result, times, std::max(skip, 0)});
    active_ = true;
}

void HookState8::AddDevice(Device8* device) {
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.push_back(device);
}

void HookState8::RemoveDevice(Device8* device) {
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

Device8* HookState8::LastDevice() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The device added most recently that has not been removed.
    return devices_.empty() ? nullptr : devices_.back();
}

}  // namespace SoftD3D8
