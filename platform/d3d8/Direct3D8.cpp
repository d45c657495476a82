/*
 * Implements the version-8 Direct3D object and the entry point that creates it. Direct3DCreate8
 * checks the hook state and the SDK version, makes a version-9 object and wraps it; the wrapper
 * holds that object's one reference and drops it when its own count reaches zero. GetDeviceCaps
 * and CreateDevice call HookState8::Enter before checking any argument, so an armed failure wins
 * over argument checks. Each then translates version-8 structures to version 9, calls the inner
 * object and translates the results back. CreateDevice passes the new version-9 device to
 * Device8::Create, which takes over its reference.
 */
#include "platform/d3d8/Direct3D8.h"

#include <new>

#include "platform/d3d8/Device8.h"
#include "platform/d3d8/HookState8.h"
#include "platform/d3d8/Translate8.h"

// Interface identifiers of our own; only QueryInterface compares them.
const IID IID_IDirect3D8 = {0x5f0d8001, 0x0d38, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 1}};
const IID IID_IDirect3DDevice8 = {
    0x5f0d8002, 0x0d38, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 2}};
const IID IID_IDirect3DResource8 = {
    0x5f0d8003, 0x0d38, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 3}};
const IID IID_IDirect3DBaseTexture8 = {
    0x5f0d8004, 0x0d38, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 4}};
const IID IID_IDirect3DTexture8 = {
    0x5f0d8005, 0x0d38, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 5}};
const IID IID_IDirect3DSurface8 = {
    0x5f0d8006, 0x0d38, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 6}};

IDirect3D8* WINAPI Direct3DCreate8(UINT sdkVersion) {
    // Only a failing armed result stops creation. This entry returns a pointer, so the code itself
    // is lost and null is returned.
    if (FAILED(SoftD3D8::HookState8::Get().Enter(SoftD3D8::Call::Direct3DCreate8, sdkVersion)))
        return nullptr;
    if (sdkVersion != D3D_SDK_VERSION8) return nullptr;
    IDirect3D9* inner = Direct3DCreate9(D3D_SDK_VERSION);
    if (!inner) return nullptr;
    auto* made = new (std::nothrow) SoftD3D8::Direct3D8(inner);
    // The version-9 reference is given back when the wrapper cannot be allocated, and null is
    // returned.
    if (!made) inner->Release();
    return made;
}

namespace SoftD3D8 {

Direct3D8::~Direct3D8() {
    inner_->Release();
}

HRESULT Direct3D8::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3D8) {
        *object = static_cast<IDirect3D8*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Direct3D8::AddRef() {
    return ++refs_;
}

ULONG Direct3D8::Release() {
    // The decrement and the read are one atomic step, so only one releasing thread can see zero.
    // The count is returned from the local, never from the deleted object.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS8* caps) {
    // Any nonzero hook result, including a success code other than S_OK, is returned as it is.
    if (HRESULT hr = HookState8::Get().Enter(Call::GetDeviceCaps, adapter, deviceType)) return hr;
    if (!caps) return D3DERR_INVALIDCALL;
    D3DCAPS9 inner{};
    HRESULT hr = inner_->GetDeviceCaps(adapter, deviceType, &inner);
    // The caller's caps are written only on success.
    if (SUCCEEDED(hr)) *caps = ToCaps8(inner);
    return hr;
}

HRESULT Direct3D8::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                DWORD behaviorFlags, D3DPRESENT_PARAMETERS8* presentationParameters,
                                IDirect3DDevice8** returnedDeviceInterface) {
    // The out pointer is nulled before the hook check, so the caller also sees null when an armed
    // failure is returned.
    if (returnedDeviceInterface) *returnedDeviceInterface = nullptr;
    if (HRESULT hr =
            HookState8::Get().Enter(Call::CreateDevice, adapter, deviceType, behaviorFlags))
        return hr;
    D3DPRESENT_PARAMETERS parameters{};
    // ToParameters9 refuses a windowed device with a non-default interval, and no version-9 device
    // is made in that case.
    if (!presentationParameters || !returnedDeviceInterface ||
        !ToParameters9(*presentationParameters, &parameters))
        return D3DERR_INVALIDCALL;
    IDirect3DDevice9* inner = nullptr;
    HRESULT hr =
        inner_->CreateDevice(adapter, deviceType, focusWindow, behaviorFlags, &parameters, &inner);
    if (FAILED(hr)) return hr;
    // No release here on failure: Device8::Create releases the version-9 device itself.
    hr = Device8::Create(inner, returnedDeviceInterface);
    // Whatever the version-9 call wrote into the parameters reaches the caller. On failure the
    // caller's structure is left as it was.
    if (SUCCEEDED(hr)) *presentationParameters = ToParameters8(parameters);
    return hr;
}

}  // namespace SoftD3D8
