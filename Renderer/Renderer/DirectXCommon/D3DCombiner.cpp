/*
 * Sets up texture stages for a two-input combiner on the current Direct3D renderer. Each input
 * first configures its own stages. The combining stage then gets linear filtering, source-alpha
 * blending and the chosen colour and alpha operations.
 */
#include "Renderer/Renderer/DirectXCommon/D3DCombiner.h"

#include "Renderer/Renderer/DirectXCommon/D3DRenderer.h"

namespace Engine {

bool D3DCombiner::ApplyToStage(int stage) {
    const std::shared_ptr<D3DRenderer> renderer = GetCurrentD3DRenderer();
    if (mFirstInput == nullptr || mSecondInput == nullptr || !renderer) return false;
    // The second input starts past the first input's stages plus one. For example, stage 0 with a
    // one-stage first input puts the second input on stage 2.
    const int second = stage + mFirstInput->GetStageCount() + 1;
    mFirstInput->ApplyToStage(stage);
    mSecondInput->ApplyToStage(second);
    renderer->SetActiveTextureStage(second);
    renderer->SetMinFilter(kFilterLinear);
    renderer->SetMagFilter(kFilterLinear);
    renderer->SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
    if (mColorMode >= kOpModulate && mColorMode <= kOpSelectTexture)
        renderer->SetColorOp(mColorMode);
    switch (mCombineMode) {
        case 0:
            renderer->SetAlphaOp(kOpSelectIncoming);
            break;
        case 1:
            renderer->SetAlphaOp(kOpSelectTexture);
            break;
        case 2:
            renderer->SetAlphaOp(kOpModulate);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace Engine
