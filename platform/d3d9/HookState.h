#pragma once
// The process-wide state behind D3D9Hooks.h: the call log, armed failures,
// the reported capabilities and the live devices.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/d3d9/D3D9Hooks.h"

namespace SoftD3D {

class Device9;

class HookState {
public:
    static HookState& Get();

    // Every entry point calls this first: the call is logged (when logging is
    // on) and an armed failure is answered instead of running the call.
    HRESULT Enter(Call call, DWORD arg0 = 0, DWORD arg1 = 0, const void* object = nullptr);

    void Reset();
    std::vector<CallRecord> Log();
    void ClearLog();
    void Arm(Call call, HRESULT result, int times, int skip);
    D3DCAPS9 Caps();
    void SetCaps(const D3DCAPS9& caps);
    static D3DCAPS9 DefaultCaps();

    void AddDevice(Device9* device);
    void RemoveDevice(Device9* device);
    Device9* LastDevice();

private:
    HookState();

    struct Failure {
        Call call;
        HRESULT result;
        int times;
        int skip;
    };

    std::mutex mutex_;
    // Fast path: nothing to log and nothing armed.
    std::atomic<bool> active_{false};
    bool logging_ = false;
    std::vector<CallRecord> log_;
    std::vector<Failure> failures_;
    D3DCAPS9 caps_;
    std::vector<Device9*> devices_;
};

}  // namespace SoftD3D
