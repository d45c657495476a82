#pragma once
// The OpenGL device on fixed-function OpenGL 1.x with multitexture, on top of
// the common renderer. Every setter keeps the value it last sent and skips
// calls that would change nothing; per-stage state is cached for 8 stages and
// per-texture filter and wrap values are kept in the texture, because OpenGL
// keeps them per texture object. All OpenGL calls go through gGl.
//
// Class tree: RendererCommon <- GlRenderer <- GlRendererDesktop (the desktop
// constant tables, fill mode, unit count, glOrtho) <- GlWinRenderer (the
// context and the extension entry points).
//
// Threading: the main thread holds the context and draws. The device lock
// (the common renderer's re-entrant critical section) is held for a whole
// frame and taken by the texture bookkeeping below and by the texture
// operations, so the loader thread's texture work waits for the end of a
// frame. That thread has no context: its uploads wait in the upload list and
// its deletions in the deletion list, both drained at the end of every frame.
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlEntryPoints.h"
#include "graphics/RendererCommon.h"

namespace Engine {

class GlFramebuffer;
class GlImage;
class GlTexture;

class GlRenderer : public RendererCommon {
public:
    static constexpr int kMaxStages = 8;

    GlRenderer();
    ~GlRenderer() override;

    void ApplyRenderState() override;
    void SetSecondaryScale(float x, float y) override { mSecondaryScale = Vector2(x, y); }
    // Scales 2-D vertex positions; the scaled flag is set when either
    // component differs from 1.
    void SetDrawScale(float sx, float sy) override;
    Vector2 GetSecondaryScale() const override { return mSecondaryScale; }
    Vector2 GetDrawScale() const override { return mDrawScale; }
    // Quarter turns modulo 4 (sign kept); a negative remainder keeps the
    // previous matrix. Takes effect at the next model-view load.
    void SetOrientation(int quarterTurns) override;
    void SetViewport(int x, int y, int width, int height) override;
    // Only records the flag: the window layer changes the display.
    void SetDisplayMode(bool fullscreen, int, int) override { mFullscreen = fullscreen ? 1 : 0; }
    bool IsFullscreen() const override { return mFullscreen != 0; }
    bool IsVSyncEnabled() const override { return mSwapIntervalOn != 0; }
    // The flag ends as the driver reports it, so a refusing driver shows.
    void SetVSync(bool on) override;
    bool IsPixelSnapping() const override { return mPixelSnapping != 0; }
    void SetPixelSnapping(bool on) override { mPixelSnapping = on ? 1 : 0; }
    // Releases the fallback texture and the read-back framebuffer.
    bool DestroyDevice() override;

    void DrawLines2D(const LineVertex* vertices, int count) override;
    void DrawLines3D(const LineVertex* vertices, int count) override;
    // Refused inside a frame and for images this renderer did not make (they
    // cannot be held weakly). The framebuffer is bound by the next frame.
    bool SetRenderTarget(Image* image) override;

    uint32_t GetClearColor() const override;
    void SetClearColor(uint32_t color) override;
    void ClearColorBuffer() override;
    void ClearDepthBuffer() override;
    void SetBlendConstant(uint32_t color) override;
    uint32_t GetBlendConstant() const override;
    void SetAlphaTestFunc(int compare) override;
    void SetAlphaTestRef(uint8_t reference) override;
    uint8_t GetAlphaTestRef() const override { return mAlphaRef; }
    void SetLightingEnabled(bool) override {}
    void SetBlendingEnabled(bool on) override;
    void SetAlphaTestEnabled(bool on) override;
    void SetBlendFactors(int source, int destination) override;
    void GetBlendFactors(int* source, int* destination) const override;
    bool SetActiveTextureStage(int stage) override;
    void SetMinFilter(int filter) override;
    void SetMagFilter(int filter) override;
    void SetWrapU(int wrap) override;
    void SetWrapV(int wrap) override;
    void SetColorOp(int op) override;
    void SetAlphaOp(int op) override;
    void SetForceLinearFiltering(bool on) override { mForceLinear = on ? 1 : 0; }
    // An image's texture is uploaded first; one that cannot be is replaced
    // by the fallback checkerboard for the draw.
    void SetMaterial(Material* material) override;
    void UnbindTexturesFrom(int stage) override;
    void PopWorldMatrix() override {}
    void PushWorldMatrix() override {}
    const Matrix4* GetViewMatrix() const override { return &mView; }
    // The projection as last loaded into OpenGL.
    const Matrix4* GetProjectionMatrix() const override { return &mProjection; }
    const Matrix4* GetWorldMatrix() const override { return &mWorld; }
    void SetViewMatrix(const Matrix4* matrix) override;
    void SetProjectionMatrix(const Matrix4* matrix) override;
    void SetWorldMatrix(const Matrix4* matrix) override;

    std::shared_ptr<Image> CreateImage() override;
    std::shared_ptr<Combiner> CreateCombiner() override;
    std::shared_ptr<ImageTexture> CreateTexture() override;

    int GetApiKind() const override { return kApiOpenGl; }
    int GetMaxTextureSize() const override { return mMaxTextureSize; }
    bool SupportsNonPowerOfTwo() const override { return mNonPowerOfTwo != 0; }
    bool SupportsRenderTargets() const override { return mFramebufferObjects != 0; }
    void ResetDevice() override {}

    void ApplyDefaultMaterial() override {}
    void DeviceFillRect(float x, float y, float width, float height, uint32_t color) override;
    void DeviceFillRectWithMatrix(const Matrix3* matrix, float width, float height,
                                  uint32_t color) override;
    void DeviceDrawQuad(Image* image, float x, float y, float width, float height, uint32_t color,
                        const Quad* texCoords) override;
    void DeviceDrawQuadWithMatrix(Image* image, const Matrix3* matrix, float width, float height,
                                  uint32_t color, const Quad* texCoords) override;
    void DeviceDrawInstances(const Quad* texCoords, const ImageInstance* instances,
                             int count) override;
    void DeviceDrawImageQuads(const Quad* texCoords, const ImageQuad* quads, int count) override;
    // Neither clipped nor snapped.
    void DeviceDrawCombinerQuad(float x, float y, float width, float height, uint32_t color,
                                const Quad* texCoords, int stageCount) override;
    void DeviceDrawCombinerQuadWithMatrix(const Matrix3* matrix, float width, float height,
                                          uint32_t color, const Quad* texCoords,
                                          int stageCount) override;

    // Device operations, supplied by the classes below this one.
    // Texture bookkeeping, each under the device lock: textures with pixels
    // waiting register for upload at the end of the frame; a released name
    // is deleted at once on the context's thread, else queued for the end of
    // the frame.
    virtual void RegisterTexture(const std::weak_ptr<GlTexture>& texture);
    virtual void ReleaseTexture(GlTexture& texture);
    virtual void UnregisterTexture(const std::weak_ptr<GlTexture>& texture);
    virtual int GetTexCoordUnits() = 0;
    virtual void SetBlendColorRGBA(float, float, float, float) {}
    virtual void CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat,
                                      GLsizei width, GLsizei height, GLint border, GLsizei bytes,
                                      const void* data) = 0;
    // Stages at or above the unit count are ignored.
    virtual void ActivateTextureUnit(int stage) = 0;
    virtual void ClientActiveTexture(GLenum unit) = 0;
    virtual void GenFramebuffers(GLsizei count, GLuint* names) = 0;
    virtual void GenRenderbuffers(GLsizei count, GLuint* names) = 0;
    virtual void DeleteFramebuffers(GLsizei count, const GLuint* names) = 0;
    virtual void DeleteRenderbuffers(GLsizei count, const GLuint* names) = 0;
    virtual void GetCompressedTexImage(GLenum target, GLint level, void* buffer) = 0;
    virtual bool SetSwapInterval(int interval) = 0;
    virtual int GetSwapInterval() = 0;
    // Whether the calling thread may call OpenGL.
    virtual bool HasCurrentContext() = 0;
    // Re-read outside a frame on the context's thread; else the cached value.
    virtual int GetUnpackAlignment();
    virtual void BindRenderbuffer(GLenum target, GLuint name) = 0;
    virtual void RenderbufferStorage(GLenum target, GLenum format, GLsizei width,
                                     GLsizei height) = 0;
    virtual GLenum CheckFramebufferStatus(GLenum target) = 0;
    virtual void BindFramebuffer(GLenum target, GLuint name) = 0;
    virtual void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget,
                                      GLuint texture, GLint level) = 0;
    virtual void FramebufferRenderbuffer(GLenum target, GLenum attachment,
                                         GLenum renderbufferTarget, GLuint renderbuffer) = 0;
    virtual void SetOrtho(float left, float right, float bottom, float top, float nearZ,
                          float farZ) = 0;

    // Run once the context is current: pixel stores, limits, projections,
    // extension flags, unit count, the read-back framebuffer and the
    // fallback texture.
    bool StartDevice();
    // Frames: LockForFrame, StartFrame, drawing, FinishFrame.
    bool LockForFrame();
    bool IsInFrame() const { return mInFrame; }
    bool StartFrame();
    bool FinishFrame();
    // Uploads the registered textures still alive and deletes the queued
    // names; under the device lock.
    void ProcessPendingTextures();

    // Splits the driver's extension string at blanks into upper-case tokens;
    // no string is an empty list.
    void ReadExtensions();
    // Whole-token and case-insensitive; a null name is never present.
    bool HasExtension(const char* name) const;
    bool SupportsPvrtc() const { return mPvrtc != 0; }

    // Binds to the active stage and records it; false, recording nothing,
    // when OpenGL reports an error.
    bool BindTextureName(GLuint name);
    // The active stage takes the texture (none when empty) and binds its name.
    bool BindTextureToStage(const std::weak_ptr<GlTexture>& texture);
    // Only for the texture the active stage holds; the values are sent and
    // recorded in the texture.
    bool SetTextureFilters(const std::weak_ptr<GlTexture>& texture, int minFilter, int magFilter);
    bool SetTextureWrap(const std::weak_ptr<GlTexture>& texture, int wrapU, int wrapV);
    // Framebuffer calls by index into the framebuffer-constant table: 0
    // framebuffer, 1 renderbuffer; attachments 0 depth, 1 colour 0; format 0
    // the depth format.
    void FboBindRenderbuffer(int target, GLuint name);
    void FboRenderbufferStorage(int target, int format, int width, int height);
    void FboBindFramebuffer(int target, GLuint name);
    void FboAttachTexture(int target, int attachment, GLenum textureTarget, GLuint name, int level);
    void FboAttachRenderbuffer(int target, int attachment, int renderbufferTarget, GLuint name);
    // 0 complete, 1 unsupported, 2 anything else.
    int FboCheckStatus(int target);
    // The framebuffer used to read textures back.
    std::shared_ptr<GlFramebuffer> GetFramebuffer() const { return mFramebuffer; }
    // The texture-environment source name of index 0..3 (source 0 colour,
    // source 1 colour, source 0 alpha, source 1 alpha).
    GLenum GetTexEnvSource(int index) const;

    int GetUnitCount() const { return mUnitCount; }
    int GetActiveStage() const { return mActiveStage; }
    int GetOrientation() const { return mOrientation; }
    // Entries waiting in the upload and deletion lists.
    size_t GetPendingUploadCount();
    size_t GetPendingDeletionCount();

protected:
    // Current and requested sampler values, the bound texture and the
    // texture-coordinate pointer last given, of one stage.
    struct Stage {
        int minFilter = 1;
        int magFilter = 1;
        int wrapU = 1;
        int wrapV = 1;
        GLuint boundName = 0;
        std::weak_ptr<GlTexture> texture;
        int colorOp = 2;
        int alphaOp = 2;
        const void* texCoordPointer = nullptr;
        int texCoordStride = 0;
        int requestedWrapU = 1;
        int requestedWrapV = 1;
        int requestedMin = 1;
        int requestedMag = 1;
    };

    // Batches of the common renderer reach OpenGL here.
    void DrawTriangleList(const QuadVertex* vertices, int count) override;

    // The live render target's texture, or none.
    std::shared_ptr<GlTexture> RenderTargetTexture() const;
    std::shared_ptr<GlImage> RenderTargetImage() const { return mRenderTarget.lock(); }

    // Model-view = world x view x the orientation in use, under a z flip.
    void LoadModelView();
    void ApplyColorOp(int code);
    void ApplyAlphaOp(int code);
    void ApplySamplerState();
    void ApplyBlendConstant(uint32_t color);
    // The texture a material draws with (uploading it first); none for no
    // material, the fallback texture for an image that cannot upload.
    std::shared_ptr<GlTexture> GetMaterialTexture(Material* material);

    void SnapQuad(Image* image, float x, float y, float width, float height);
    void SnapTransformedQuad(Image* image, const Matrix3& matrix, float width, float height);
    void SubmitTriangles(const QuadVertex* vertices, int count);
    void DrawTriangles(const QuadVertex* vertices, int count);
    void DrawCombinerTriangles(const QuadVertex* vertices, int stageCount);
    void SetTexCoordPointer(const void* pointer, int stride, int stage);
    void EnableClientArray(GLenum array, uint8_t& enabled, bool on);
    void SetColorPointer(const void* pointer, int stride);
    void SetVertexPointer(const void* pointer, int stride, int components);
    // The vertices scaled by the draw scale, in a buffer of the renderer;
    // the vertices themselves when the scale is (1, 1).
    const QuadVertex* ScaledCopy(const QuadVertex* vertices, int count);

    // Constant tables, indexed by the interface's codes; the desktop class
    // fills the entries this class leaves 0.
    GLenum mTexEnvSources[4] = {0, 0, 0, 0};
    GLenum mBlendTable[12];
    GLenum mColorOpTable[5];
    GLenum mAlphaOpTable[5];
    GLenum mWrapTable[2];
    GLenum mFilterTable[3];
    GLenum mFramebufferTable[8];
    GLenum mCompareTable[8];

    int mUnitCount = 1;
    uint8_t mNonPowerOfTwo = 0;
    uint8_t mPvrtc = 0;
    uint8_t mFramebufferObjects = 0;
    uint8_t mScaled = 0;
    uint8_t mPixelSnapping = 0;
    // Quad snapping (vertex submission): the last snapped rectangle in scaled
    // pixels, applied to the next six-vertex draw while active.
    Vector2 mSnappedPosition;
    float mSnappedWidth = 0.0f;
    float mSnappedHeight = 0.0f;
    bool mSnapActive = true;
    std::shared_ptr<GlFramebuffer> mFramebuffer;
    std::weak_ptr<GlImage> mRenderTarget;
    Vector2 mDrawScale{1.0f, 1.0f};
    Vector2 mSecondaryScale{1.0f, 1.0f};
    int mUnpackAlignment = 4;
    int mMaxTextureSize = 1024;
    std::vector<std::string> mExtensions;                    // upper case
    float mClearColor[4] = {1.0f, 0.0f, 0.0f, 0.0f};         // alpha, red, green, blue
    float mBlendConstantRgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // alpha, red, green, blue
    Stage mStages[kMaxStages];
    int mDefaultSourceBlend = kBlendSrcAlpha;
    int mDefaultDestinationBlend = kBlendInvSrcAlpha;
    const void* mVertexPointer = nullptr;
    int mVertexStride = 0;
    int mVertexComponents = 0;
    const void* mColorPointer = nullptr;
    int mColorStride = 0;
    uint8_t mBlending = 0;
    uint8_t mSwapIntervalOn = 0;
    uint8_t mVertexArray = 0;
    uint8_t mTexCoordArray = 0;
    uint8_t mColorArray = 0;
    uint8_t mAlphaTest = 0;
    uint8_t mFullscreen = 0;
    uint8_t mAlphaRef = 0;
    int mAlphaCompare = kCompareAlways;
    int mActiveStage = 0;
    uint8_t mForceLinear = 0;
    uint32_t mBlendConstant = 0;
    int mSourceBlend = kBlendSrcAlpha;
    int mDestinationBlend = kBlendInvSrcAlpha;
    Matrix4 mProjection;
    const Matrix4* mOrientationInUse = &IdentityMatrix4;
    Matrix4 mWorld;
    Matrix4 mView;
    Matrix4 mModelView;
    Matrix4 mOrientationMatrix;
    int mOrientation = 0;
    // Both lists are guarded by the device lock; any thread appends, the
    // main thread drains them at the end of a frame.
    std::vector<std::weak_ptr<GlTexture>> mUploads;
    std::vector<GLuint> mDeletions;
    std::shared_ptr<GlTexture> mFallbackTexture;

private:
    // Vertices scaled for drawing; main thread only.
    std::vector<QuadVertex> mScaledVertices;
    std::vector<LineVertex> mScaledLines;
    QuadVertex mSnappedQuad[6];
};

// The current renderer when it is an OpenGL renderer; empty otherwise.
std::shared_ptr<GlRenderer> GetCurrentGlRenderer();

}  // namespace Engine
