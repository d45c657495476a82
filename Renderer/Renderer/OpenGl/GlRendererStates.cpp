// The cached state of the OpenGL renderer: setters, texture stages and
// material binding, matrices, orientation, viewport and render targets. A
// setter compares with the value it last sent and calls OpenGL only on a
// change. Codes outside their tables are ignored, never looked up.
#include <cmath>

#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"

namespace Engine {

namespace {

// Used only halved, as the quarter-turn angle in SetOrientation.
constexpr float kHalfTurn = 3.14159265358979f;

// Accepts 0 to size - 1, so InTable(12, 12) is false and a code equal to a table's length is
// rejected like a negative one.
bool InTable(int code, int size) {
    return code >= 0 && code < size;
}

// Channel floats (alpha, red, green, blue) back to 0xAARRGGBB, truncating.
uint32_t PackFloats(const float argb[4]) {
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        const float scaled = argb[i] * 255.0f;
        // Only a positive scaled value is kept, so negatives and NaN give 0; the cast truncates,
        // so 0.5 * 255 = 127.5 becomes 127 (0x7F).
        const uint32_t channel = scaled > 0.0f ? static_cast<uint32_t>(scaled) & 0xFFu : 0u;
        // Channel i lands 8 bits lower than channel i - 1: alpha (i = 0) in bits 24-31 and blue (i
        // = 3) in bits 0-7, so {1.0, 0.5, 0, 0} packs to 0xFF7F0000.
        packed |= channel << (24 - 8 * i);
    }
    return packed;
}

}  // namespace

// Sends every unit's cached binding, sampler codes and combiner codes to OpenGL without comparing
// first. It then resets the blend pair, client arrays and pointer caches, so each later setter
// compares against a value OpenGL really holds.
void GlRenderer::ApplyRenderState() {
    const int active = mActiveStage;
    for (int s = 0; s < mUnitCount; ++s) {
        // ApplyColorOp and ApplyAlphaOp record into mStages[mActiveStage], so each unit must be
        // made active before its ops are replayed.
        ActivateTextureUnit(s);
        ClearGlErrors();
        Stage& stage = mStages[s];
        BindTextureName(stage.boundName);
        gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mFilterTable[stage.minFilter]);
        gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mFilterTable[stage.magFilter]);
        gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mWrapTable[stage.wrapU]);
        gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mWrapTable[stage.wrapV]);
        // Clearing the cache makes the next SetTexCoordPointer with a real pointer call OpenGL for
        // this stage.
        stage.texCoordPointer = nullptr;
        ApplyColorOp(stage.colorOp);
        ApplyAlphaOp(stage.alphaOp);
    }
    ActivateTextureUnit(active);

    // A pair set during the last frame does not carry over.
    mSourceBlend = mDefaultSourceBlend;
    mDestinationBlend = mDefaultDestinationBlend;
    gGl.BlendFunc(mBlendTable[mSourceBlend], mBlendTable[mDestinationBlend]);
    if (mBlending)
        gGl.Enable(GL_BLEND);
    else
        gGl.Disable(GL_BLEND);

    // The arrays are disabled and their flags are zeroed together, so EnableClientArray's
    // comparison stays true to OpenGL.
    gGl.DisableClientState(GL_COLOR_ARRAY);
    gGl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gGl.DisableClientState(GL_VERTEX_ARRAY);
    mColorArray = 0;
    mTexCoordArray = 0;
    mVertexArray = 0;

    // The blend constant is stored alpha first; OpenGL takes red, green, blue, then alpha.
    SetBlendColorRGBA(mBlendConstantRgba[1], mBlendConstantRgba[2], mBlendConstantRgba[3],
                      mBlendConstantRgba[0]);
    // Zeroed caches force the next SetColorPointer and SetVertexPointer to call OpenGL.
    mColorPointer = nullptr;
    mColorStride = 0;
    mVertexPointer = nullptr;
    mVertexStride = 0;
    mVertexComponents = 0;
}

void GlRenderer::SetDrawScale(float sx, float sy) {
    mDrawScale = Vector2(sx, sy);
    // Any axis other than exactly 1 turns scaling on: (1, 2) sets the flag, and (1, 1) clears it
    // so ScaledCopy and pixel snapping are skipped.
    mScaled = (sx != 1.0f || sy != 1.0f) ? 1 : 0;
}

void GlRenderer::SetOrientation(int quarterTurns) {
    // The remainder keeps the sign in C++: 5 gives 1, while -1 gives -1 and falls to the default
    // case.
    mOrientation = quarterTurns % 4;
    // The matrix depends on the current viewport size, which is why SetViewport calls this again
    // after changing it.
    const float w = static_cast<float>(mViewportWidth);
    const float h = static_cast<float>(mViewportHeight);
    switch (mOrientation) {
        case 0:
            mOrientationMatrix = Matrix4();
            break;
        // Each turn pairs a rotation about Z, or a negation of x and y for two turns, with a
        // translation by the height, both sizes or the width.
        case 1:
            mOrientationMatrix = RotationMatrix4Z(-kHalfTurn / 2) * TranslationMatrix4(0, h, 0);
            break;
        case 2:
            mOrientationMatrix = ScaleMatrix4(-1, -1, 0) * TranslationMatrix4(w, h, 0);
            break;
        case 3:
            mOrientationMatrix = RotationMatrix4Z(kHalfTurn / 2) * TranslationMatrix4(w, 0, 0);
            break;
        default:
            break;  // negative: the previous matrix stays
    }
}

void GlRenderer::SetViewport(int x, int y, int width, int height) {
    mViewportWidth = width;
    mViewportHeight = height;
    mViewportX = x;
    mViewportY = y;
    // The size is stored first because SetOrientation reads mViewportWidth and mViewportHeight;
    // LoadModelView then multiplies in the rebuilt orientation.
    gGl.Viewport(x, y, width, height);
    SetOrthoSize(static_cast<float>(width), static_cast<float>(height));
    SetOrientation(mOrientation);
    LoadModelView();
    SetProjectionMatrix(&mProjection2D);
}

void GlRenderer::SetVSync(bool on) {
    // The comparison is against the interval last read back, not the one last requested.
    if ((mSwapIntervalOn != 0) == on) return;
    SetSwapInterval(on ? 1 : 0);
    // Reading the interval back means a driver that refuses the change leaves the flag at its real
    // value, so a later call tries again.
    mSwapIntervalOn = GetSwapInterval() != 0 ? 1 : 0;
}

// Returns false during a frame or for an image that is not a GlImage with a live owner; a null
// image switches back to the window-sized projections.
bool GlRenderer::SetRenderTarget(Image* image) {
    if (mInFrame) return false;
    GlImage* glImage = dynamic_cast<GlImage*>(image);
    const std::shared_ptr<GlImage> target = glImage ? glImage->GetSelf() : nullptr;
    if (image != nullptr && !target) return false;

    // The old target is released before the new one is flagged, so at most one texture is marked
    // in use.
    if (const std::shared_ptr<GlTexture> previous = RenderTargetTexture())
        previous->SetInUseAsRenderTarget(false);
    mRenderTarget = target;
    if (target) {
        const float w = static_cast<float>(target->GetPixelWidth());
        const float h = static_cast<float>(target->GetPixelHeight());
        SetPerspectiveSize(45.0f, w, h);
        SetOrthoSize(w, h);
        if (const std::shared_ptr<GlTexture> texture = target->GetGlTexture())
            texture->SetInUseAsRenderTarget(true);
        // Rendering into an image is never rotated.
        mOrientationInUse = &IdentityMatrix4;
    } else {
        const float w = static_cast<float>(mViewportWidth);
        const float h = static_cast<float>(mViewportHeight);
        SetPerspectiveSize(45.0f, w, h);
        SetOrthoSize(w, h);
        // Window rendering uses the orientation matrix, so LoadModelView below applies the device
        // rotation again.
        mOrientationInUse = &mOrientationMatrix;
    }
    LoadModelView();
    const Matrix4 ortho = mProjection2D;
    SetProjectionMatrix(&ortho);
    return true;
}

uint32_t GlRenderer::GetClearColor() const {
    // Rebuilt from the float copy by truncation rather than stored as it was given.
    return PackFloats(mClearColor);
}

void GlRenderer::SetClearColor(uint32_t color) {
    ColorToFloats(color, mClearColor);
    // Stored alpha first; glClearColor takes red, green, blue, alpha.
    gGl.ClearColor(mClearColor[1], mClearColor[2], mClearColor[3], mClearColor[0]);
}

void GlRenderer::ClearColorBuffer() {
    gGl.Clear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::ClearDepthBuffer() {
    gGl.Clear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::SetBlendConstant(uint32_t color) {
    // Unchanged colours make no OpenGL call; ApplyBlendConstant itself always sends.
    if (color != mBlendConstant) ApplyBlendConstant(color);
}

void GlRenderer::ApplyBlendConstant(uint32_t color) {
    mBlendConstant = color;
    ColorToFloats(color, mBlendConstantRgba);
    SetBlendColorRGBA(mBlendConstantRgba[1], mBlendConstantRgba[2], mBlendConstantRgba[3],
                      mBlendConstantRgba[0]);
}

uint32_t GlRenderer::GetBlendConstant() const {
    // Packs the float copy, like GetClearColor, rather than returning mBlendConstant.
    return PackFloats(mBlendConstantRgba);
}

void GlRenderer::SetAlphaTestFunc(int compare) {
    // Only the 8 comparison codes are accepted.
    if (!InTable(compare, 8) || compare == mAlphaCompare) return;
    mAlphaCompare = compare;
    // glAlphaFunc sets the comparison and the reference together, so the cached reference is
    // resent: 128 becomes 128 / 255, about 0.502.
    gGl.AlphaFunc(mCompareTable[compare], static_cast<float>(mAlphaRef) / 255.0f);
}

void GlRenderer::SetAlphaTestRef(uint8_t reference) {
    if (reference == mAlphaRef) return;
    mAlphaRef = reference;
    // The cached comparison is resent with the new reference, for the same reason.
    gGl.AlphaFunc(mCompareTable[mAlphaCompare], static_cast<float>(reference) / 255.0f);
}

void GlRenderer::SetBlendingEnabled(bool on) {
    if ((mBlending != 0) == on) return;
    mBlending = on ? 1 : 0;
    if (on)
        gGl.Enable(GL_BLEND);
    else
        gGl.Disable(GL_BLEND);
}

void GlRenderer::SetAlphaTestEnabled(bool on) {
    if ((mAlphaTest != 0) == on) return;
    mAlphaTest = on ? 1 : 0;
    if (on)
        gGl.Enable(GL_ALPHA_TEST);
    else
        gGl.Disable(GL_ALPHA_TEST);
}

void GlRenderer::SetBlendFactors(int source, int destination) {
    // An out-of-range code leaves both factors unchanged; ApplyRenderState restores the defaults
    // at each reset.
    if (!InTable(source, 12) || !InTable(destination, 12)) return;
    if (source == mSourceBlend && destination == mDestinationBlend) return;
    mSourceBlend = source;
    mDestinationBlend = destination;
    gGl.BlendFunc(mBlendTable[source], mBlendTable[destination]);
}

void GlRenderer::GetBlendFactors(int* source, int* destination) const {
    if (source != nullptr) *source = mSourceBlend;
    if (destination != nullptr) *destination = mDestinationBlend;
}

bool GlRenderer::SetActiveTextureStage(int stage) {
    // An out-of-range stage changes nothing and returns false.
    if (stage < 0 || stage >= mUnitCount) return false;
    if (stage != mActiveStage) ActivateTextureUnit(stage);
    return true;
}

void GlRenderer::SetMinFilter(int filter) {
    if (!InTable(filter, 3)) return;
    // Only the request is stored; OpenGL hears of it through ApplySamplerState, now if a texture
    // is bound or later from SetMaterial.
    mStages[mActiveStage].requestedMin = filter;
    if (mStages[mActiveStage].boundName != 0) ApplySamplerState();
}

void GlRenderer::SetMagFilter(int filter) {
    if (!InTable(filter, 3)) return;
    mStages[mActiveStage].requestedMag = filter;
    if (mStages[mActiveStage].boundName != 0) ApplySamplerState();
}

void GlRenderer::SetWrapU(int wrap) {
    if (!InTable(wrap, 2)) return;
    mStages[mActiveStage].requestedWrapU = wrap;
    if (mStages[mActiveStage].boundName != 0) ApplySamplerState();
}

void GlRenderer::SetWrapV(int wrap) {
    if (!InTable(wrap, 2)) return;
    mStages[mActiveStage].requestedWrapV = wrap;
    if (mStages[mActiveStage].boundName != 0) ApplySamplerState();
}

void GlRenderer::SetColorOp(int op) {
    // Only codes 0 to 4 that differ from the active stage's cached op reach OpenGL.
    if (InTable(op, 5) && op != mStages[mActiveStage].colorOp) ApplyColorOp(op);
}

void GlRenderer::SetAlphaOp(int op) {
    if (InTable(op, 5) && op != mStages[mActiveStage].alphaOp) ApplyAlphaOp(op);
}

// Codes: 0 incoming x texture, 1 incoming + texture, 2 incoming - texture,
// 3 the incoming value, 4 the texture.
void GlRenderer::ApplyColorOp(int code) {
    mStages[mActiveStage].colorOp = code;
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Code 4 swaps the two sources, so argument 0 is the texture instead of the incoming value.
    gGl.TexEnvi(GL_TEXTURE_ENV, mTexEnvSources[0], code == 4 ? GL_TEXTURE : GL_PREVIOUS);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    gGl.TexEnvi(GL_TEXTURE_ENV, mTexEnvSources[1], code == 4 ? GL_PREVIOUS : GL_TEXTURE);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, mColorOpTable[code]);
}

void GlRenderer::ApplyAlphaOp(int code) {
    mStages[mActiveStage].alphaOp = code;
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // Same layout for alpha, using the third and fourth source entries.
    gGl.TexEnvi(GL_TEXTURE_ENV, mTexEnvSources[2], code == 4 ? GL_TEXTURE : GL_PREVIOUS);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    gGl.TexEnvi(GL_TEXTURE_ENV, mTexEnvSources[3], code == 4 ? GL_PREVIOUS : GL_TEXTURE);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    gGl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, mAlphaOpTable[code]);
}

std::shared_ptr<GlTexture> GlRenderer::GetMaterialTexture(Material* material) {
    if (material == nullptr) return nullptr;
    GlImage* image = dynamic_cast<GlImage*>(material);
    if (image == nullptr) return nullptr;
    GlTexture* texture = image->GetGlTexture().get();
    // A missing or failed texture yields the fallback texture, and that use is not counted.
    if (texture == nullptr || !texture->Upload()) return mFallbackTexture;
    image->AccountTextureUse(mFrameCounter, mFrameStatA, mFrameStatB);
    return image->GetGlTexture();
}

void GlRenderer::SetMaterial(Material* material) {
    const std::shared_ptr<GlTexture> texture = GetMaterialTexture(material);
    const GLuint name = texture ? texture->GetName() : 0;
    Stage& stage = mStages[mActiveStage];
    // Rebinding the same texture name skips the OpenGL calls. A null or non-GL material gives name
    // 0, which unbinds the stage.
    if (name == stage.boundName) return;
    ClearGlErrors();
    stage.texture = texture;
    BindTextureName(name);
    if (name != 0) {
        // OpenGL keeps these per texture object: start from what it holds.
        stage.minFilter = texture->GetMinFilter();
        stage.magFilter = texture->GetMagFilter();
        stage.wrapU = texture->GetWrapU();
        stage.wrapV = texture->GetWrapV();
        ApplySamplerState();
    }
}

void GlRenderer::ApplySamplerState() {
    Stage& stage = mStages[mActiveStage];
    // The stage holds the texture weakly; an expired texture leaves OpenGL untouched.
    const std::shared_ptr<GlTexture> texture = stage.texture.lock();
    if (!texture) return;
    // Forced linear filtering overrides the requests only for textures wider and taller than 4, so
    // a 4 x 64 texture keeps its filters.
    if (mForceLinear && texture->GetWidth() > 4 && texture->GetHeight() > 4) {
        stage.requestedMin = kFilterLinear;
        stage.requestedMag = kFilterLinear;
    }
    if (stage.requestedMin != stage.minFilter || stage.requestedMag != stage.magFilter) {
        gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mFilterTable[stage.requestedMin]);
        gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mFilterTable[stage.requestedMag]);
        stage.minFilter = stage.requestedMin;
        stage.magFilter = stage.requestedMag;
    }
    if (stage.requestedWrapU != stage.wrapU || stage.requestedWrapV != stage.wrapV) {
        gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mWrapTable[stage.requestedWrapU]);
        gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mWrapTable[stage.requestedWrapV]);
        stage.wrapU = stage.requestedWrapU;
        stage.wrapV = stage.requestedWrapV;
    }
    // Written back to the texture so SetMaterial can start from it when the texture is bound
    // again.
    texture->RecordSampler(stage.minFilter, stage.magFilter, stage.wrapU, stage.wrapV);
}

void GlRenderer::UnbindTexturesFrom(int stage) {
    const int active = mActiveStage;
    // Negative stages start at 0; units with nothing bound cause no OpenGL call.
    for (int s = stage < 0 ? 0 : stage; s < mUnitCount; ++s) {
        if (mStages[s].boundName == 0) continue;
        if (s != mActiveStage) ActivateTextureUnit(s);
        BindTextureName(0);
        mStages[s].texture.reset();
    }
    if (mActiveStage != active) ActivateTextureUnit(active);
}

void GlRenderer::LoadModelView() {
    // Points either at the orientation matrix or at the identity while drawing into an image (see
    // SetRenderTarget).
    mModelView = mWorld * mView * *mOrientationInUse;
    gGl.MatrixMode(GL_MODELVIEW);
    gGl.LoadIdentity();
    // The z flip is applied before the combined matrix.
    gGl.Scalef(1.0f, 1.0f, -1.0f);
    gGl.MultMatrixf(mModelView.Data());
}

void GlRenderer::SetViewMatrix(const Matrix4* matrix) {
    if (matrix == nullptr) return;
    mView = *matrix;
    LoadModelView();
}

void GlRenderer::SetWorldMatrix(const Matrix4* matrix) {
    if (matrix == nullptr) return;
    mWorld = *matrix;
    LoadModelView();
}

void GlRenderer::SetProjectionMatrix(const Matrix4* matrix) {
    if (matrix == nullptr) return;
    RendererCommon::SetProjectionMatrix(matrix);
    mProjection = *matrix;
    GLint mode = GL_MODELVIEW;
    // The caller's matrix mode is read and restored, so code that stays in modelview mode is
    // unaffected.
    gGl.GetIntegerv(GL_MATRIX_MODE, &mode);
    gGl.MatrixMode(GL_PROJECTION);
    gGl.LoadMatrixf(mProjection.Data());
    gGl.MatrixMode(static_cast<GLenum>(mode));
}

}  // namespace Engine
