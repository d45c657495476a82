/*
 * Implements the library entry point and the IDirect3D9 object it returns. Each entry point first
 * asks HookState whether a test armed a failure, then checks its arguments; CreateDevice passes
 * the checked request to Device9::Create with the capabilities HookState currently reports.
 */
#include "platform/d3d9/Direct3D9.h"

#include <new>

#include "platform/d3d9/Device9.h"
#include "platform/d3d9/HookState.h"

// Interface identifiers of our own; only QueryInterface compares them.
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDirect3D9 = {0x5f0d9001, 0x0d39, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 1}};
const IID IID_IDirect3DDevice9 = {
    0x5f0d9002, 0x0d39, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 2}};
const IID IID_IDirect3DResource9 = {
    0x5f0d9003, 0x0d39, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 3}};
const IID IID_IDirect3DBaseTexture9 = {
    0x5f0d9004, 0x0d39, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 4}};
const IID IID_IDirect3DTexture9 = {
    0x5f0d9005, 0x0d39, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 5}};
const IID IID_IDirect3DSurface9 = {
    0x5f0d9006, 0x0d39, 0x4e01, {'S', 'o', 'f', 't', 'D', '3', 'D', 6}};

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion) {
    // FAILED is used here, whereas the methods below return any nonzero result, so an armed
    // success code lets creation go on here but is returned by the others.
    if (FAILED(SoftD3D::HookState::Get().Enter(SoftD3D::Call::Direct3DCreate9, sdkVersion)))
        return nullptr;
    if (sdkVersion != D3D_SDK_VERSION) return nullptr;
    // nothrow new yields null on allocation failure; a new object's one reference belongs to the
    // caller.
    return new (std::nothrow) SoftD3D::Direct3D9();
}

namespace SoftD3D {

HRESULT Direct3D9::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3D9) {
        *object = static_cast<IDirect3D9*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Direct3D9::AddRef() {
    return ++refs_;
}

ULONG Direct3D9::Release() {
    ULONG left = --refs_;
    // The count is kept in a local, so no member is read after the delete.
    if (left == 0) delete this;
    return left;
}

HRESULT Direct3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) {
    if (HRESULT hr = HookState::Get().Enter(Call::GetDeviceCaps, adapter, deviceType)) return hr;
    if (!caps || adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    *caps = HookState::Get().Caps();
    // Set after the copy, so caps from SetCaps cannot change the device type or ordinal.
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

HRESULT Direct3D9::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                DWORD behaviorFlags, D3DPRESENT_PARAMETERS* presentationParameters,
                                IDirect3DDevice9** returnedDeviceInterface) {
    // Cleared before any check, so every failure leaves the out pointer null.
    if (returnedDeviceInterface) *returnedDeviceInterface = nullptr;
    if (HRESULT hr = HookState::Get().Enter(Call::CreateDevice, adapter, deviceType)) return hr;
    if (!presentationParameters || !returnedDeviceInterface || adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    if (deviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    // Exactly one kind of vertex processing.
    DWORD processing =
        behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // Clearing the lowest set bit leaves zero only for a single flag: with software and hardware
    // both set, one bit remains and the call is refused.
    if (processing == 0 || (processing & (processing - 1)) != 0) return D3DERR_INVALIDCALL;
    return Device9::Create(focusWindow, presentationParameters, HookState::Get().Caps(),
                           returnedDeviceInterface);
}

}  // namespace SoftD3D
