/*
 * The factory object Direct3DCreate9 returns: it answers capability queries, creates devices, and
 * frees itself when its reference count reaches zero.
 */
#pragma once
// IDirect3D9: one adapter with one device type (HAL), whose capabilities
// tests may change (D3D9Hooks.h).
#include <atomic>

#include "platform/d3d9/D3D9.h"

namespace SoftD3D {

class Direct3D9 final : public IDirect3D9 {
public:
    Direct3D9() = default;
    Direct3D9(const Direct3D9&) = delete;
    Direct3D9& operator=(const Direct3D9&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* presentationParameters,
                         IDirect3DDevice9** returnedDeviceInterface) override;

private:
    // Private, so only the object's own Release can destroy it.
    ~Direct3D9() override = default;

    // Starts at 1 for the caller of Direct3DCreate9.
    std::atomic<ULONG> refs_{1};
};

}  // namespace SoftD3D
