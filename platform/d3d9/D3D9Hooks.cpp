/*
 * Implements the test hooks as thin forwarders over two kinds of state. Log, failure-injection and
 * capability calls go to the process-wide HookState singleton. Device and surface queries turn the
 * interface back into the software Device9 or Surface9 and read it through methods that take that
 * object's lock. CallCount filters a fresh copy of the log by call kind and, optionally, by the
 * first one or two logged integer arguments. The state getters answer zero for out-of-range
 * indices rather than reading past the state arrays.
 */
#include "platform/d3d9/D3D9Hooks.h"

#include "platform/d3d9/Device9.h"
#include "platform/d3d9/HookState.h"
#include "platform/d3d9/Surface9.h"

namespace SoftD3D {
namespace {

// Precondition: the device came from Device9::Create; the cast does no check of its own.
Device9* Own(IDirect3DDevice9* device) {
    return static_cast<Device9*>(device);
}

}  // namespace

void ResetHooks() {
    HookState::Get().Reset();
}

std::vector<CallRecord> CallLog() {
    return HookState::Get().Log();
}

void ClearCallLog() {
    HookState::Get().ClearLog();
}

int CallCount(Call call) {
    int n = 0;
    // Each matching record adds the bool as 0 or 1; for example, five logged calls of which two
    // match give 2. CallLog copies the whole log on every call.
    for (const CallRecord& r : CallLog()) n += r.call == call;
    return n;
}

int CallCount(Call call, DWORD arg0) {
    int n = 0;
    for (const CallRecord& r : CallLog()) n += r.call == call && r.arg0 == arg0;
    return n;
}

int CallCount(Call call, DWORD arg0, DWORD arg1) {
    int n = 0;
    for (const CallRecord& r : CallLog()) n += r.call == call && r.arg0 == arg0 && r.arg1 == arg1;
    return n;
}

void FailCall(Call call, HRESULT result, int times, int skip) {
    HookState::Get().Arm(call, result, times, skip);
}

D3DCAPS9 DefaultCaps() {
    return HookState::DefaultCaps();
}

void SetCaps(const D3DCAPS9& caps) {
    HookState::Get().SetCaps(caps);
}

D3DCAPS9 CurrentCaps() {
    return HookState::Get().Caps();
}

IDirect3DDevice9* LastDevice() {
    return HookState::Get().LastDevice();
}

void SetCooperativeLevel(IDirect3DDevice9* device, HRESULT level) {
    if (device) Own(device)->SetCooperativeLevel(level);
}

PixelView BackBuffer(IDirect3DDevice9* device) {
    return device ? Own(device)->BackBufferView() : PixelView{};
}

PixelView SurfacePixels(IDirect3DSurface9* surface) {
    // Unlike Own, a checked cast: a surface that is not a Surface9 gives an empty view rather than
    // a bad pointer, as does a depth-format surface.
    auto* own = dynamic_cast<Surface9*>(surface);
    if (!own || !PixelSurface::IsColorFormat(own->Pixels().Format())) return PixelView{};
    // Queued draws and clears are rasterised first, so the view shows them.
    own->FlushDeviceDraws();
    const PixelSurface& pixels = own->Pixels();
    PixelView view;
    view.pixels = pixels.Row(0);
    view.width = pixels.Width();
    view.height = pixels.Height();
    // The pitch is in bytes and the view counts four-byte pixels; a 1024-byte pitch gives 256.
    view.pitchInPixels = pixels.Pitch() / 4;
    view.format = pixels.Format();
    view.content = pixels.Content();
    return view;
}

DWORD GetRenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state) {
    // StateCopy copies the whole state under the device lock, so the value read is consistent even
    // if another thread is changing state; an out-of-range state answers 0.
    return state < kRenderStateCount ? Own(device)->StateCopy().renderStates[state] : 0;
}

DWORD GetTextureStageState(IDirect3DDevice9* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
    if (stage >= kMaxStages || type >= kStageStateCount) return 0;
    return Own(device)->StateCopy().stageStates[stage][type];
}

DWORD GetSamplerState(IDirect3DDevice9* device, DWORD sampler, D3DSAMPLERSTATETYPE type) {
    if (sampler >= kMaxSamplers || type >= kSamplerStateCount) return 0;
    return Own(device)->StateCopy().samplerStates[sampler][type];
}

IDirect3DBaseTexture9* GetBoundTexture(IDirect3DDevice9* device, DWORD stage) {
    return Own(device)->BoundTexture(stage);
}

D3DVIEWPORT9 GetViewport(IDirect3DDevice9* device) {
    return Own(device)->StateCopy().viewport;
}

DWORD GetFVF(IDirect3DDevice9* device) {
    return Own(device)->StateCopy().fvf;
}

int PresentCount(IDirect3DDevice9* device) {
    return Own(device)->PresentCount();
}

int RepeatedBatches(IDirect3DDevice9* device) {
    return Own(device)->RepeatedBatches();
}

int DrawnBatches(IDirect3DDevice9* device) {
    return Own(device)->DrawnBatches();
}

int CoveredFills(IDirect3DDevice9* device) {
    return Own(device)->CoveredFills();
}

}  // namespace SoftD3D
