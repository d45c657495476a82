// The cached state setters of the Direct3D 9 renderer. Rule for every one of
// them: nothing without a device, when the value equals the cache (for stage
// states: the cache of the active stage), or while the device is lost;
// otherwise the value is cached and sent. Codes outside the translation
// table are ignored, never looked up.
#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectX/D3DTables.h"

namespace Engine {

// The cache holds the engine code, not the device value, so the comparison is made on codes; the
// device only receives `sent`.
void D3D9Renderer::SetCachedRenderState(int& cache, D3DRENDERSTATETYPE state, int value,
                                        DWORD sent) {
    if (!MaySetState() || cache == value) return;
    cache = value;
    mDevice->SetRenderState(state, sent);
}

// Compared and cached as the packed 32-bit colour; this is the state that D3D8Api's
// kHasBlendConstant = false leaves out.
void D3D9Renderer::SetBlendConstant(uint32_t color) {
    if (!MaySetState() || mBlendConstant == color) return;
    mBlendConstant = color;
    mDevice->SetRenderState(D3DRS_BLENDFACTOR, color);
}

// The code is validated before caching, so an invalid one never enters mAlphaFunc.
void D3D9Renderer::SetAlphaTestFunc(int compare) {
    if (!D3DTables::IsCompare(compare)) return;
    SetCachedRenderState(mAlphaFunc, D3DRS_ALPHAFUNC, compare, D3DTables::Compare(compare));
}

void D3D9Renderer::SetAlphaTestRef(uint8_t reference) {
    SetCachedRenderState(mAlphaRef, D3DRS_ALPHAREF, reference, reference);
}

void D3D9Renderer::SetLightingEnabled(bool on) {
    SetCachedRenderState(mLighting, D3DRS_LIGHTING, on ? 1 : 0, on ? TRUE : FALSE);
}

void D3D9Renderer::SetBlendingEnabled(bool on) {
    SetCachedRenderState(mBlending, D3DRS_ALPHABLENDENABLE, on ? 1 : 0, on ? TRUE : FALSE);
}

void D3D9Renderer::SetAlphaTestEnabled(bool on) {
    SetCachedRenderState(mAlphaTest, D3DRS_ALPHATESTENABLE, on ? 1 : 0, on ? TRUE : FALSE);
}

// Either factor invalid sends nothing. Each factor is compared and sent on its own, so changing
// only the destination sends one call; both are cached afterwards.
void D3D9Renderer::SetBlendFactors(int source, int destination) {
    if (!D3DTables::IsBlend(source) || !D3DTables::IsBlend(destination)) return;
    if (!MaySetState()) return;
    if (source != mSourceBlend) mDevice->SetRenderState(D3DRS_SRCBLEND, D3DTables::Blend(source));
    if (destination != mDestinationBlend)
        mDevice->SetRenderState(D3DRS_DESTBLEND, D3DTables::Blend(destination));
    mSourceBlend = source;
    mDestinationBlend = destination;
}

// A null out-pointer is skipped, so a caller can ask for one factor only.
void D3D9Renderer::GetBlendFactors(int* source, int* destination) const {
    if (source != nullptr) *source = mSourceBlend;
    if (destination != nullptr) *destination = mDestinationBlend;
}

void D3D9Renderer::SetFillMode(int mode) {
    if (mode < kFillPoints || mode > kFillSolid) return;
    // Codes kFillPoints through kFillSolid are sent one higher, mapping them in order onto
    // consecutive device fill values.
    SetCachedRenderState(mFillMode, D3DRS_FILLMODE, mode, static_cast<DWORD>(mode + 1));
}

// Only picks the stage whose cache and device stage the per-stage setters below use; it sends
// nothing and needs no device. Out-of-range stages leave the active stage unchanged.
bool D3D9Renderer::SetActiveTextureStage(int stage) {
    if (stage < 0 || stage >= GetStageCount()) return false;
    mActiveStage = stage;
    return true;
}

// The cache is that of the active stage, so SetActiveTextureStage must come first; each stage
// keeps its own filter and wrap values.
void D3D9Renderer::SetMinFilter(int filter) {
    int& cache = mStages[mActiveStage].minFilter;
    if (!D3DTables::IsFilter(filter) || !MaySetState() || cache == filter) return;
    cache = filter;
    mDevice->SetSamplerState(static_cast<DWORD>(mActiveStage), D3DSAMP_MINFILTER,
                             D3DTables::Filter(filter));
}

void D3D9Renderer::SetMagFilter(int filter) {
    int& cache = mStages[mActiveStage].magFilter;
    if (!D3DTables::IsFilter(filter) || !MaySetState() || cache == filter) return;
    cache = filter;
    mDevice->SetSamplerState(static_cast<DWORD>(mActiveStage), D3DSAMP_MAGFILTER,
                             D3DTables::Filter(filter));
}

// Addressing follows the same per-stage rule as the filters, sent as sampler states.
void D3D9Renderer::SetWrapU(int wrap) {
    int& cache = mStages[mActiveStage].wrapU;
    if (!D3DTables::IsWrap(wrap) || !MaySetState() || cache == wrap) return;
    cache = wrap;
    mDevice->SetSamplerState(static_cast<DWORD>(mActiveStage), D3DSAMP_ADDRESSU,
                             D3DTables::Wrap(wrap));
}

void D3D9Renderer::SetWrapV(int wrap) {
    int& cache = mStages[mActiveStage].wrapV;
    if (!D3DTables::IsWrap(wrap) || !MaySetState() || cache == wrap) return;
    cache = wrap;
    mDevice->SetSamplerState(static_cast<DWORD>(mActiveStage), D3DSAMP_ADDRESSV,
                             D3DTables::Wrap(wrap));
}

// A code outside the table is cached but not sent, so the next valid code
// is always sent.
void D3D9Renderer::SetColorOp(int op) {
    int& cache = mStages[mActiveStage].colorOp;
    if (!MaySetState() || cache == op) return;
    cache = op;
    if (D3DTables::IsTextureOp(op))
        mDevice->SetTextureStageState(static_cast<DWORD>(mActiveStage), D3DTSS_COLOROP,
                                      D3DTables::TextureOp(op));
}

void D3D9Renderer::SetAlphaOp(int op) {
    int& cache = mStages[mActiveStage].alphaOp;
    if (!MaySetState() || cache == op) return;
    cache = op;
    if (D3DTables::IsTextureOp(op))
        mDevice->SetTextureStageState(static_cast<DWORD>(mActiveStage), D3DTSS_ALPHAOP,
                                      D3DTables::TextureOp(op));
}

// Negative indices are refused; there is no upper bound, and the index is sent as is.
void D3D9Renderer::SetTexCoordIndex(int index) {
    int& cache = mStages[mActiveStage].texCoordIndex;
    if (index < 0 || !MaySetState() || cache == index) return;
    cache = index;
    mDevice->SetTextureStageState(static_cast<DWORD>(mActiveStage), D3DTSS_TEXCOORDINDEX,
                                  static_cast<DWORD>(index));
}

}  // namespace Engine
