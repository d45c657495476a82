#pragma once
// The process-wide state behind D3D8Hooks.h: the version-8 call log, armed
// failures and the live version-8 devices.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/d3d8/D3D8Hooks.h"

namespace SoftD3D8 {

class Device8;

class HookState8 {
public:
    static HookState8& Get();

    // Every version-8 entry point calls this first: the call is logged (when
    // logging is on) and an armed failure is answered instead of running it.
    HRESULT Enter(Call call, DWORD arg0 = 0, DWORD arg1 = 0, DWORD arg2 = 0,
                  const void* object = nullptr, const void* object2 = nullptr);

    void Reset();
    std::vector<CallRecord> Log();
    void ClearLog();
    void Arm(Call call, HRESULT result, int times, int skip);

    void AddDevice(Device8* device);
    void RemoveDevice(Device8* device);
    Device8* LastDevice();

private:
    HookState8() = default;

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
    std::vector<Device8*> devices_;
};

}  // namespace SoftD3D8
