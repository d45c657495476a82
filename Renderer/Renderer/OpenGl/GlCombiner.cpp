/*
 * Sets up one fixed-function OpenGL combine stage. The inputs are applied first, and then this
 * stage reads the texture as argument 0 and the previous result as argument 1, for both colour and
 * alpha. mColorMode and mCombineMode then choose the colour and alpha operations. Every successful
 * call turns on source-alpha blending.
 */
#include "Renderer/Renderer/OpenGl/GlCombiner.h"

#include "Renderer/Renderer/OpenGl/GlRenderer.h"

namespace Engine {

bool GlCombiner::ApplyToStage(int stage) {
    const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer();
    if (!renderer) return false;
    // The second input takes the stages after the first input's: with a first input of 2 stages at
    // stage 0, the second starts at stage 2.
    const int firstStages = mFirstInput ? mFirstInput->GetStageCount() : 0;
    if (mFirstInput) mFirstInput->ApplyToStage(stage);
    if (mSecondInput) mSecondInput->ApplyToStage(stage + firstStages);

    const GLenum source0Rgb = renderer->GetTexEnvSource(0);
    const GLenum source1Rgb = renderer->GetTexEnvSource(1);
    const GLenum source0Alpha = renderer->GetTexEnvSource(2);
    const GLenum source1Alpha = renderer->GetTexEnvSource(3);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gGl.TexEnvi(GL_TEXTURE_ENV, source0Rgb, GL_TEXTURE);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    gGl.TexEnvi(GL_TEXTURE_ENV, source1Rgb, GL_PREVIOUS);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    gGl.TexEnvi(GL_TEXTURE_ENV, source0Alpha, GL_TEXTURE);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    gGl.TexEnvi(GL_TEXTURE_ENV, source1Alpha, GL_PREVIOUS);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);

    // Swapped sources put the previous colour (alpha) first.
    const auto swapColorSources = [&] {
        gGl.TexEnvi(GL_TEXTURE_ENV, source1Rgb, GL_TEXTURE);
        gGl.TexEnvi(GL_TEXTURE_ENV, source0Rgb, GL_PREVIOUS);
        gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    };
    switch (mColorMode) {
        case 0:
            gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
            break;
        case 1:
            gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD);
            break;
        case 2:
            // GL_SUBTRACT gives argument 0 minus argument 1, so after the swap this is previous
            // minus texture.
            swapColorSources();
            gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_SUBTRACT);
            break;
        case 3:
            // Replace takes argument 0, which is the texture here; case 4 swaps first and so keeps
            // the previous colour.
            gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            break;
        case 4:
            swapColorSources();
            gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            break;
        default:
            break;
    }
    switch (mCombineMode) {
        case 0:
            // Alpha mode 0 swaps the alpha sources, so replace keeps the previous alpha; mode 1
            // keeps the texture alpha and mode 2 multiplies the two.
            gGl.TexEnvi(GL_TEXTURE_ENV, source1Alpha, GL_TEXTURE);
            gGl.TexEnvi(GL_TEXTURE_ENV, source0Alpha, GL_PREVIOUS);
            gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            break;
        case 1:
            gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            break;
        case 2:
            gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
            break;
        // Other mode values leave the combine operation as the stage already had it.
        default:
            break;
    }
    // Blending is set on every successful call, whatever the modes were.
    renderer->SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
    renderer->SetBlendingEnabled(true);
    return true;
}

}  // namespace Engine
