#pragma once
// IDirect3D8 over a version-9 Direct3D object: one adapter with one device
// type (HAL), reporting the capabilities of the device underneath.
#include <atomic>

#include "platform/d3d8/D3D8.h"

namespace SoftD3D8 {

class Direct3D8 final : public IDirect3D8 {
public:
    // Takes over one reference on `inner`.
    explicit Direct3D8(IDirect3D9* inner) : inner_(inner) {}
    Direct3D8(const Direct3D8&) = delete;
    Direct3D8& operator=(const Direct3D8&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS8* presentationParameters,
                         IDirect3DDevice8** returnedDeviceInterface) override;

private:
    ~Direct3D8() override;

    IDirect3D9* inner_;
    std::atomic<ULONG> refs_{1};
};

}  // namespace SoftD3D8
