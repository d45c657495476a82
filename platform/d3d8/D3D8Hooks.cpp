/*
 * Test controls for the version-8 adapter. Logging and failure injection live in the HookState8
 * singleton, and these functions read or arm it. Views of pixels, presents and state go to the
 * SoftD3D (Direct3D 9) hooks, after Inner has turned each version-8 wrapper into the object it
 * wraps. ResetHooks clears both layers.
 */
#include "platform/d3d8/D3D8Hooks.h"

#include "platform/d3d8/Device8.h"
#include "platform/d3d8/HookState8.h"
#include "platform/d3d8/Surface8.h"
#include "platform/d3d8/Texture8.h"
#include "platform/d3d8/Translate8.h"

namespace SoftD3D8 {

void ResetHooks() {
    HookState8::Get().Reset();
    SoftD3D::ResetHooks();
}

// Hands back a copy, so a test can walk it while the device keeps logging.
std::vector<CallRecord> CallLog() {
    return HookState8::Get().Log();
}

void ClearCallLog() {
    HookState8::Get().ClearLog();
}

namespace {

// Walks one copy of the log and counts the records the predicate accepts. Each overload of
// CallCount matches one more leading argument.
template <typename Match>
int Count(Match match) {
    int n = 0;
    for (const CallRecord& r : CallLog()) n += match(r) ? 1 : 0;
    return n;
}

}  // namespace

int CallCount(Call call) {
    return Count([&](const CallRecord& r) { return r.call == call; });
}

int CallCount(Call call, DWORD arg0) {
    return Count([&](const CallRecord& r) { return r.call == call && r.arg0 == arg0; });
}

int CallCount(Call call, DWORD arg0, DWORD arg1) {
    return Count(
        [&](const CallRecord& r) { return r.call == call && r.arg0 == arg0 && r.arg1 == arg1; });
}

int CallCount(Call call, DWORD arg0, DWORD arg1, DWORD arg2) {
    return Count([&](const CallRecord& r) {
        return r.call == call && r.arg0 == arg0 && r.arg1 == arg1 && r.arg2 == arg2;
    });
}

void FailCall(Call call, HRESULT result, int times, int skip) {
    HookState8::Get().Arm(call, result, times, skip);
}

IDirect3DDevice8* LastDevice() {
    return HookState8::Get().LastDevice();
}

// dynamic_cast, so a device that did not come from this adapter, or a null one, gives null.
IDirect3DDevice9* Inner(IDirect3DDevice8* device) {
    auto* own = dynamic_cast<Device8*>(device);
    return own ? own->Inner() : nullptr;
}

IDirect3DSurface9* Inner(IDirect3DSurface8* surface) {
    Surface8* own = Surface8::From(surface);
    return own ? own->Inner() : nullptr;
}

IDirect3DTexture9* Inner(IDirect3DBaseTexture8* texture) {
    Texture8* own = Texture8::From(texture);
    return own ? own->Inner() : nullptr;
}

void SetCooperativeLevel(IDirect3DDevice8* device, HRESULT level) {
    SoftD3D::SetCooperativeLevel(Inner(device), level);
}

SoftD3D::PixelView BackBuffer(IDirect3DDevice8* device) {
    return SoftD3D::BackBuffer(Inner(device));
}

SoftD3D::PixelView SurfacePixels(IDirect3DSurface8* surface) {
    IDirect3DSurface9* inner = Inner(surface);
    // A foreign or null surface gives an empty view instead of being passed down.
    return inner ? SoftD3D::SurfacePixels(inner) : SoftD3D::PixelView{};
}

int PresentCount(IDirect3DDevice8* device) {
    return SoftD3D::PresentCount(Inner(device));
}

DWORD GetRenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state) {
    return SoftD3D::GetRenderState(Inner(device), state);
}

// Version-8 filter and addressing states are read from the sampler state MapStageState maps them
// to. Other stage states are read as they are. A refused type reads as 0.
DWORD GetTextureStageState(IDirect3DDevice8* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
    StageStateTarget target = MapStageState(type);
    if (target.kind == StageStateTarget::kSampler)
        return SoftD3D::GetSamplerState(Inner(device), stage, D3DSAMPLERSTATETYPE(target.type));
    if (target.kind == StageStateTarget::kStage)
        return SoftD3D::GetTextureStageState(Inner(device), stage, type);
    return 0;
}

// Answers from the device's own wrapper table, so the result is the version-8 texture the caller
// bound.
IDirect3DBaseTexture8* GetBoundTexture(IDirect3DDevice8* device, DWORD stage) {
    auto* own = dynamic_cast<Device8*>(device);
    return own ? own->BoundTexture(stage) : nullptr;
}

DWORD GetVertexShader(IDirect3DDevice8* device) {
    return SoftD3D::GetFVF(Inner(device));
}

}  // namespace SoftD3D8
