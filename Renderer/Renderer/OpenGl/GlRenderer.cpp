// Construction, start-up, frames, the extension list and the texture
// bookkeeping of the OpenGL renderer.
#include "Renderer/Renderer/OpenGl/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "Renderer/Renderer/OpenGl/GlCombiner.h"
#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "graphics/GraphicsServices.h"

namespace Engine {

namespace {

// Side in pixels of the square fallback checkerboard; its buffer holds 32 x 32 = 1024 packed
// four-byte pixels.
constexpr int kFallbackSide = 32;

// Holds this renderer's device lock for a scope.
class DeviceLockScope {
public:
    explicit DeviceLockScope(Renderer& renderer) : mRenderer(renderer) { mRenderer.LockDevice(); }
    ~DeviceLockScope() { mRenderer.UnlockDevice(); }
    DeviceLockScope(const DeviceLockScope&) = delete;
    DeviceLockScope& operator=(const DeviceLockScope&) = delete;

private:
    Renderer& mRenderer;
};

// Equal when neither orders before the other by owner, which holds while both share a control
// block, even after the texture has expired; two empty pointers also count as equal.
bool SameTexture(const std::weak_ptr<GlTexture>& a, const std::weak_ptr<GlTexture>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(const char* text) {
    std::string upper(text);
    for (char& c : upper) c = Upper(c);
    return upper;
}

// 32 x 32 R, G, B, A pixels: opaque red where row + column is odd, opaque
// green where it is even.
std::unique_ptr<uint32_t[]> FallbackPixels() {
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[kFallbackSide * kFallbackSide]);
    // Pixels are written byte by byte, so memory holds red, green, blue, alpha in that order
    // whatever the byte order: row 0, column 1 is odd and puts 255, 0, 0, 255 at bytes 4 to 7.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels.get());
    for (int i = 0; i < kFallbackSide; ++i) {
        for (int j = 0; j < kFallbackSide; ++j) {
            const bool odd = (i + j) % 2 != 0;
            uint8_t* pixel = bytes + (i * kFallbackSide + j) * 4;
            pixel[0] = odd ? 255 : 0;
            pixel[1] = odd ? 0 : 255;
            pixel[2] = 0;
            pixel[3] = 255;
        }
    }
    return pixels;
}

}  // namespace

GlRenderer::GlRenderer() {
    // Tables are indexed by the interface's codes; blend entries 10 and 11, wrap entry 1 and the
    // whole framebuffer table stay 0 here for the subclass to fill.
    const GLenum blend[12] = {GL_ZERO,
                              GL_ONE,
                              GL_SRC_COLOR,
                              GL_ONE_MINUS_SRC_COLOR,
                              GL_SRC_ALPHA,
                              GL_ONE_MINUS_SRC_ALPHA,
                              GL_DST_ALPHA,
                              GL_ONE_MINUS_DST_ALPHA,
                              GL_DST_COLOR,
                              GL_ONE_MINUS_DST_COLOR,
                              0,
                              0};
    std::copy(blend, blend + 12, mBlendTable);
    // Index 4 repeats GL_REPLACE, so codes 3 and 4 send the same operation; one list serves both
    // colour and alpha.
    const GLenum ops[5] = {GL_MODULATE, GL_ADD, GL_SUBTRACT, GL_REPLACE, GL_REPLACE};
    std::copy(ops, ops + 5, mColorOpTable);
    std::copy(ops, ops + 5, mAlphaOpTable);
    mWrapTable[0] = GL_REPEAT;
    mWrapTable[1] = 0;
    mFilterTable[0] = GL_NEAREST;
    mFilterTable[1] = GL_NEAREST;
    mFilterTable[2] = GL_LINEAR;
    std::fill(mFramebufferTable, mFramebufferTable + 8, 0u);
    const GLenum compare[8] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    std::copy(compare, compare + 8, mCompareTable);
}

GlRenderer::~GlRenderer() {
    // The textures release their names through the current renderer, which
    // may be this one: drop them while it is still whole.
    mFallbackTexture.reset();
    mFramebuffer.reset();
}

bool GlRenderer::StartDevice() {
    // Alignment 1 lets rows of any byte width be sent and read without padding, such as a 3-pixel
    // RGB row of 9 bytes.
    gGl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gGl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
    // Refreshes the cached unpack alignment to the 1 just set, when called outside a frame with a
    // current context.
    GetUnpackAlignment();

    // Preset so a driver that leaves the query unwritten keeps a limit of 1024.
    mMaxTextureSize = 1024;
    GLint maximum = mMaxTextureSize;
    gGl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    mMaxTextureSize = maximum;

    SetOrthoSize(static_cast<float>(mViewportWidth), static_cast<float>(mViewportHeight));
    SetPerspectiveSize(45.0f, static_cast<float>(mViewportWidth),
                       static_cast<float>(mViewportHeight));

    gGl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gGl.MatrixMode(GL_MODELVIEW);
    gGl.LoadIdentity();

    ReadExtensions();
    mSwapIntervalOn = GetSwapInterval() != 0 ? 1 : 0;
    mNonPowerOfTwo = HasExtension("GL_ARB_texture_non_power_of_two") ? 1 : 0;
    mPvrtc = HasExtension("GL_IMG_texture_compression_pvrtc") ? 1 : 0;
    // Matching ignores case, so these upper-case spellings match mixed-case names in the driver's
    // string.
    mFramebufferObjects =
        (HasExtension("GL_ARB_FRAMEBUFFER_OBJECT") || HasExtension("GL_EXT_FRAMEBUFFER_OBJECT") ||
         HasExtension("GL_OES_FRAMEBUFFER_OBJECT"))
            ? 1
            : 0;
    // Clamped to 1..kMaxStages so the stage array is never overrun: a driver reporting 0 gives 1,
    // one reporting 16 gives 8.
    mUnitCount = std::min(kMaxStages, std::max(1, GetTexCoordUnits()));

    mFramebuffer = std::make_shared<GlFramebuffer>();
    mFramebuffer->Reset();

    std::unique_ptr<uint32_t[]> pixels = FallbackPixels();
    std::shared_ptr<GlTexture> fallback = std::make_shared<GlTexture>();
    fallback->SetSelf(fallback);
    // Uploaded only when the pixels were adopted; the texture is kept as the fallback either way.
    if (fallback->AdoptPixels(pixels, kFallbackSide, kFallbackSide)) fallback->Upload();
    mFallbackTexture = fallback;
    return true;
}

bool GlRenderer::DestroyDevice() {
    mFallbackTexture.reset();
    mFramebuffer.reset();
    return true;
}

bool GlRenderer::LockForFrame() {
    // Refused while a frame is running; the lock taken here is held until FinishFrame releases it.
    if (mInFrame) return false;
    LockDevice();
    return true;
}

bool GlRenderer::StartFrame() {
    ClearColorBuffer();
    LoadModelView();
    mInFrame = true;
    ApplyRenderState();
    ++mFrameCounter;
    return true;
}

bool GlRenderer::FinishFrame() {
    // The flag is cleared before the drain, and the frame's lock is released only after it, so the
    // loader thread's texture work cannot run between the frame and the drain.
    mInFrame = false;
    ProcessPendingTextures();
    UnlockDevice();
    return true;
}

void GlRenderer::ProcessPendingTextures() {
    DeviceLockScope lock(*this);
    // Taken out first: an upload that fails releases its texture, which
    // unregisters it from the list being walked.
    std::vector<std::weak_ptr<GlTexture>> uploads;
    uploads.swap(mUploads);
    for (const std::weak_ptr<GlTexture>& entry : uploads)
        if (const std::shared_ptr<GlTexture> texture = entry.lock()) texture->Upload();
    for (GLuint name : mDeletions) {
        gGl.DeleteTextures(1, &name);
        // Errors from each deletion are cleared so a later error check does not report them.
        ClearGlErrors();
    }
    mDeletions.clear();
}

void GlRenderer::ReadExtensions() {
    mExtensions.clear();
    // A driver without an extension string has no extensions.
    const GLubyte* text = gGl.GetString(GL_EXTENSIONS);
    if (text == nullptr) return;
    const char* cursor = reinterpret_cast<const char*>(text);
    // Tokens split at single blanks: "GL_a  gl_b" gives GL_A, an empty token that is skipped, then
    // GL_B; a trailing blank ends the loop at the terminator.
    while (*cursor != '\0') {
        const char* blank = std::strchr(cursor, ' ');
        const size_t length = blank ? static_cast<size_t>(blank - cursor) : std::strlen(cursor);
        if (length > 0) {
            std::string token(cursor, length);
            for (char& c : token) c = Upper(c);
            mExtensions.push_back(std::move(token));
        }
        if (!blank) break;
        cursor = blank + 1;
    }
}

bool GlRenderer::HasExtension(const char* name) const {
    if (name == nullptr) return false;
    // Upper-cased to match the stored tokens and compared whole, so a prefix of a longer extension
    // name does not match.
    const std::string wanted = UpperCase(name);
    return std::find(mExtensions.begin(), mExtensions.end(), wanted) != mExtensions.end();
}

int GlRenderer::GetUnpackAlignment() {
    // Inside a frame or on a thread without the context the driver is not queried; the cached
    // value, initially 4, is returned.
    if (!mInFrame && HasCurrentContext()) {
        GLint alignment = mUnpackAlignment;
        gGl.GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        mUnpackAlignment = alignment;
    }
    return mUnpackAlignment;
}

void GlRenderer::RegisterTexture(const std::weak_ptr<GlTexture>& texture) {
    DeviceLockScope lock(*this);
    // Expired textures are not queued; registering the same texture twice adds two entries.
    if (!texture.expired()) mUploads.push_back(texture);
}

void GlRenderer::UnregisterTexture(const std::weak_ptr<GlTexture>& texture) {
    DeviceLockScope lock(*this);
    // Compared by owner, so a texture being destroyed still finds its entry.
    auto found = std::find_if(
        mUploads.begin(), mUploads.end(),
        [&](const std::weak_ptr<GlTexture>& entry) { return SameTexture(entry, texture); });
    if (found != mUploads.end()) mUploads.erase(found);
}

void GlRenderer::ReleaseTexture(GlTexture& texture) {
    DeviceLockScope lock(*this);
    GLuint name = texture.GetName();
    // Name 0 means no OpenGL name is held, so a second release of the same texture does nothing.
    if (name == 0) return;
    // Without a current context the driver cannot be called, so the name waits for the
    // end-of-frame drain on the main thread.
    if (HasCurrentContext())
        gGl.DeleteTextures(1, &name);
    else
        mDeletions.push_back(name);
    texture.SetName(0);
}

size_t GlRenderer::GetPendingUploadCount() {
    DeviceLockScope lock(*this);
    return mUploads.size();
}

size_t GlRenderer::GetPendingDeletionCount() {
    DeviceLockScope lock(*this);
    return mDeletions.size();
}

bool GlRenderer::BindTextureName(GLuint name) {
    gGl.BindTexture(GL_TEXTURE_2D, name);
    // On an OpenGL error the stage keeps its previous record and texturing is left as it was.
    if (!CheckGlError()) return false;
    mStages[mActiveStage].boundName = name;
    if (name != 0)
        gGl.Enable(GL_TEXTURE_2D);
    else
        gGl.Disable(GL_TEXTURE_2D);
    return true;
}

bool GlRenderer::BindTextureToStage(const std::weak_ptr<GlTexture>& texture) {
    // The stage records the texture before the bind, even when the bind then fails; an expired
    // texture binds name 0, turning texturing off.
    mStages[mActiveStage].texture = texture;
    const std::shared_ptr<GlTexture> live = texture.lock();
    return BindTextureName(live ? live->GetName() : 0);
}

bool GlRenderer::SetTextureFilters(const std::weak_ptr<GlTexture>& texture, int minFilter,
                                   int magFilter) {
    Stage& stage = mStages[mActiveStage];
    const std::shared_ptr<GlTexture> live = texture.lock();
    // TexParameteri acts on the texture bound to the active unit, so any other texture is refused,
    // as is an expired one.
    if (!live || live != stage.texture.lock()) return false;
    // Codes must index the three-entry filter table.
    if (minFilter < 0 || minFilter > 2 || magFilter < 0 || magFilter > 2) return false;
    stage.minFilter = minFilter;
    stage.magFilter = magFilter;
    gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mFilterTable[minFilter]);
    gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mFilterTable[magFilter]);
    // All four values are recorded so the texture's stored sampler state stays whole.
    live->RecordSampler(stage.minFilter, stage.magFilter, stage.wrapU, stage.wrapV);
    return true;
}

bool GlRenderer::SetTextureWrap(const std::weak_ptr<GlTexture>& texture, int wrapU, int wrapV) {
    Stage& stage = mStages[mActiveStage];
    const std::shared_ptr<GlTexture> live = texture.lock();
    if (!live || live != stage.texture.lock()) return false;
    // Codes must index the two-entry wrap table.
    if (wrapU < 0 || wrapU > 1 || wrapV < 0 || wrapV > 1) return false;
    stage.wrapU = wrapU;
    stage.wrapV = wrapV;
    gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mWrapTable[wrapU]);
    gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mWrapTable[wrapV]);
    live->RecordSampler(stage.minFilter, stage.magFilter, stage.wrapU, stage.wrapV);
    return true;
}

void GlRenderer::FboBindRenderbuffer(int target, GLuint name) {
    BindRenderbuffer(mFramebufferTable[target], name);
}

void GlRenderer::FboRenderbufferStorage(int target, int format, int width, int height) {
    // Format codes start at table index 7: format 0 reads entry 7.
    RenderbufferStorage(mFramebufferTable[target], mFramebufferTable[7 + format], width, height);
}

void GlRenderer::FboBindFramebuffer(int target, GLuint name) {
    BindFramebuffer(mFramebufferTable[target], name);
}

void GlRenderer::FboAttachTexture(int target, int attachment, GLenum textureTarget, GLuint name,
                                  int level) {
    // Attachment codes start at table index 2: attachment 0 reads entry 2, attachment 1 entry 3.
    FramebufferTexture2D(mFramebufferTable[target], mFramebufferTable[2 + attachment],
                         textureTarget, name, level);
}

void GlRenderer::FboAttachRenderbuffer(int target, int attachment, int renderbufferTarget,
                                       GLuint name) {
    FramebufferRenderbuffer(mFramebufferTable[target], mFramebufferTable[2 + attachment],
                            mFramebufferTable[renderbufferTarget], name);
}

int GlRenderer::FboCheckStatus(int target) {
    const GLenum status = CheckFramebufferStatus(mFramebufferTable[target]);
    // Statuses are compared with table entries 4 and 5.
    if (status == mFramebufferTable[4]) return 0;
    if (status == mFramebufferTable[5]) return 1;
    return 2;
}

GLenum GlRenderer::GetTexEnvSource(int index) const {
    // Indexes outside 0..3 give 0.
    return (index >= 0 && index < 4) ? mTexEnvSources[index] : 0;
}

std::shared_ptr<GlTexture> GlRenderer::RenderTargetTexture() const {
    const std::shared_ptr<GlImage> image = mRenderTarget.lock();
    return image ? image->GetGlTexture() : nullptr;
}

std::shared_ptr<Image> GlRenderer::CreateImage() {
    std::shared_ptr<GlImage> image = std::make_shared<GlImage>();
    image->SetSelf(image);
    return image;
}

std::shared_ptr<Combiner> GlRenderer::CreateCombiner() {
    return std::make_shared<GlCombiner>();
}

std::shared_ptr<ImageTexture> GlRenderer::CreateTexture() {
    std::shared_ptr<GlTexture> texture = std::make_shared<GlTexture>();
    texture->SetSelf(texture);
    return texture;
}

std::shared_ptr<GlRenderer> GetCurrentGlRenderer() {
    // Empty when no renderer is current or the current one is not a GlRenderer.
    return std::dynamic_pointer_cast<GlRenderer>(GetCurrentRenderer());
}

}  // namespace Engine
