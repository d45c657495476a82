/*
 * Keeps the one process-wide record of test settings: the call log, armed failures, reported caps
 * and live devices, each read and changed under one mutex. Enter is the path every entry point
 * takes; an atomic flag lets it return at once while nothing is logged or armed.
 */
#include "platform/d3d9/HookState.h"

#include <algorithm>

namespace SoftD3D {

HookState& HookState::Get() {
    // A function-local static, built once and thread-safely on first use.
    static HookState state;
    return state;
}

HookState::HookState() : caps_(DefaultCaps()) {}

D3DCAPS9 HookState::DefaultCaps() {
    D3DCAPS9 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = 0;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA;
    caps.MaxTextureWidth = 4096;
    caps.MaxTextureHeight = 4096;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 4096;
    caps.MaxAnisotropy = 1;
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    return caps;
}

HRESULT HookState::Enter(Call call, DWORD arg0, DWORD arg1, const void* object) {
    // Checked before locking, so an idle state costs one atomic load.
    if (!active_.load(std::memory_order_acquire)) return D3D_OK;
    std::lock_guard<std::mutex> lock(mutex_);
    if (logging_) log_.push_back(CallRecord{call, arg0, arg1, object});
    // The first failure armed for the call wins; Arm(call, E_FAIL, 2, 1) lets one call through,
    // fails the next two, then drops out.
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->call != call) continue;
        if (it->skip > 0) {
            --it->skip;
            return D3D_OK;
        }
        HRESULT result = it->result;
        if (--it->times <= 0) failures_.erase(it);
        // Stays on while logging is on or other failures remain.
        active_ = logging_ || !failures_.empty();
        return result;
    }
    return D3D_OK;
}

void HookState::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
    failures_.clear();
    caps_ = DefaultCaps();
    // Leaves logging on, so every later call is recorded.
    logging_ = true;
    active_ = true;
}

std::vector<CallRecord> HookState::Log() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

void HookState::ClearLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    log_.clear();
}

void HookState::Arm(Call call, HRESULT result, int times, int skip) {
    // Zero or negative times arm nothing; a negative skip counts as zero.
    if (times <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(Failure{call, result, times, std::max(skip, 0)});
    active_ = true;
}

D3DCAPS9 HookState::Caps() {
    std::lock_guard<std::mutex> lock(mutex_);
    return caps_;
}

void HookState::SetCaps(const D3DCAPS9& caps) {
    std::lock_guard<std::mutex> lock(mutex_);
    caps_ = caps;
}

void HookState::AddDevice(Device9* device) {
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.push_back(device);
}

void HookState::RemoveDevice(Device9* device) {
    std::lock_guard<std::mutex> lock(mutex_);
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

Device9* HookState::LastDevice() {
    std::lock_guard<std::mutex> lock(mutex_);
    return devices_.empty() ? nullptr : devices_.back();
}

}  // namespace SoftD3D
