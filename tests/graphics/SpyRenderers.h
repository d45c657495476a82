/*
 * Spy renderers for tests that turn calls into text lines in `calls`, so a test can compare a
 * whole call sequence against a vector of strings. Arg chooses a text form by argument type, and
 * Call joins a name and its arguments into the `Name(a,b)` form. SpyDeviceOps is a template over
 * its base class, so the same device-operation overrides can sit on either the plain Renderer
 * interface or RendererCommon. TestImage and TestCombiner set the protected fields of Image and
 * Combiner directly, so drawing code can be given sizes, texture coordinates and stage counts
 * without loading anything. Getters and capability queries return fixed values and are not logged.
 */
#pragma once
// Renderers for tests that record every call as text, e.g.
// "SetBlendFactors(4,1)" or "FillRectWithMatrix([1,0,0,1,110,115],10,20,0xFF00FF00)".
//   SpyRenderer: every operation of the interface recorded (for the drawing
//                contexts, which only talk to the interface).
//   SpyDevice:   a device on the common renderer: the device operations and
//                primitives are recorded, the common behaviour runs for real.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Combiner.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "graphics/RendererCommon.h"

namespace Engine::Testing {

// Plain decimal, e.g. -3 becomes "-3".
inline std::string Arg(int v) {
    return std::to_string(v);
}
// Having a separate bool overload means true is logged as "true", not "1".
inline std::string Arg(bool v) {
    return v ? "true" : "false";
}
inline std::string Arg(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
// Always eight upper-case hex digits after "0x", so 0xff00ff00 is logged as "0xFF00FF00". The
// 16-byte buffer holds those 10 characters and the terminator.
inline std::string Arg(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}
// Widened to int so a byte prints as a number; 200 gives "200", not a character.
inline std::string Arg(uint8_t v) {
    return std::to_string(static_cast<int>(v));
}
// Only null or not-null is logged, so the text never depends on a memory address.
inline std::string Arg(const void* p) {
    return p ? "ptr" : "null";
}
// Six entries are printed in row order, m[0][0], m[0][1], m[1][0], m[1][1], m[2][0], m[2][1]; the
// m[i][2] column is left out. An example is "[1,0,0,1,110,115]".
inline std::string Arg(const Matrix3* m) {
    if (m == nullptr) return "null";
    return "[" + Arg(m->m[0][0]) + "," + Arg(m->m[0][1]) + "," + Arg(m->m[1][0]) + "," +
           Arg(m->m[1][1]) + "," + Arg(m->m[2][0]) + "," + Arg(m->m[2][1]) + "]";
}
// Logged as "(x,y,width,height)", e.g. "(0,0,64,32)".
inline std::string Arg(const FloatRect& r) {
    return "(" + Arg(r.x) + "," + Arg(r.y) + "," + Arg(r.width) + "," + Arg(r.height) + ")";
}

// Zero-argument form, giving "BeginFrame()".
inline std::string Call(const char* name) {
    return std::string(name) + "()";
}
// The first argument is written without a comma and the fold puts a comma before each remaining
// one, so Call("SetBlendFactors", 4, 1) gives "SetBlendFactors(4,1)". Each argument picks its Arg
// overload by its own type.
template <class First, class... Rest>
std::string Call(const char* name, First first, Rest... rest) {
    std::string text = std::string(name) + "(" + Arg(first);
    ((text += "," + Arg(rest)), ...);
    return text + ")";
}

// An image whose size, texture coordinates and flags tests can set and read.
class TestImage : public Image {
public:
    // Writes the size fields directly, with no pixel data behind them.
    void SetSize(int w, int h) {
        mWidth = w;
        mHeight = h;
    }
    void SetTexCoords(const Quad& q) { mTexCoords = q; }
    void SetStageCount(int n) { mStageCount = static_cast<int16_t>(n); }
    // The protected flag is stored as a number; any non-zero value reads as true.
    bool TextureCurrentFlag() const { return mTextureCurrent != 0; }
    const std::string& ColorPath() const { return mColorPath; }
    void SetPaths(const std::string& color, const std::string& alpha) {
        mColorPath = color;
        mAlphaPath = alpha;
    }
    int CombineMode() const { return mCombineMode; }

    // These overrides report success without doing anything; MapPixel hands back the pointer it
    // was given.
    bool ApplyToStage(int) override { return true; }
    bool LoadFromFile(const std::string&, const std::string&) override { return true; }
    bool Create(int, int) override { return true; }
    bool SetPixels(int, int, const uint32_t*) override { return true; }
    uint32_t* MapPixel(uint32_t* pixel) override { return pixel; }
};

class TestCombiner : public Combiner {
public:
    // The log is optional; with none, ApplyToStage records nothing.
    explicit TestCombiner(std::vector<std::string>* log = nullptr) : mLog(log) {}
    void SetInputs(Material* first, Material* second) {
        mFirstInput = first;
        mSecondInput = second;
    }
    void SetSize(int w, int h) {
        mWidth = w;
        mHeight = h;
    }
    void SetStageCount(int n) { mStageCount = static_cast<int16_t>(n); }
    void SetTexCoords(const Quad& q) { mTexCoords = q; }
    int CombineMode() const { return mCombineMode; }
    void Release() override {}
    // Logs the stage index, e.g. "ApplyToStage(1)", so a test can see which stages the combiner
    // was applied to and in what order.
    bool ApplyToStage(int stage) override {
        if (mLog) mLog->push_back(Call("ApplyToStage", stage));
        return true;
    }

private:
    // Not owned; the vector must outlive the combiner.
    std::vector<std::string>* mLog;
};

// The device operations: everything RendererCommon leaves to a device.
template <class Base>
class SpyDeviceOps : public Base {
public:
    std::vector<std::string> calls;

    void Log(const std::string& call) { calls.push_back(call); }
    // Lets a test drop the calls made during setup before running the step it checks.
    void Clear() { calls.clear(); }

    void ApplyRenderState() override { Log(Call("ApplyRenderState")); }
    void SetSecondaryScale(float x, float y) override { Log(Call("SetSecondaryScale", x, y)); }
    void SetDrawScale(float x, float y) override { Log(Call("SetDrawScale", x, y)); }
    // Every getter returns a fixed value and leaves `calls` unchanged, so reads never show up in
    // the log.
    Vector2 GetSecondaryScale() const override { return Vector2(1.0f, 1.0f); }
    Vector2 GetDrawScale() const override { return Vector2(1.0f, 1.0f); }
    void SetOrientation(int turns) override { Log(Call("SetOrientation", turns)); }
    void SetViewport(int x, int y, int w, int h) override { Log(Call("SetViewport", x, y, w, h)); }
    void SetDisplayMode(bool full, int w, int h) override {
        Log(Call("SetDisplayMode", full, w, h));
    }
    bool IsFullscreen() const override { return false; }
    bool IsVSyncEnabled() const override { return false; }
    void SetVSync(bool on) override { Log(Call("SetVSync", on)); }
    void SetPixelSnapping(bool on) override { Log(Call("SetPixelSnapping", on)); }
    // Frame and device calls are logged and always report success.
    bool BeginFrame() override {
        Log(Call("BeginFrame"));
        return true;
    }
    bool EndFrame() override {
        Log(Call("EndFrame"));
        return true;
    }
    bool CreateDevice(OsData*, int w, int h) override {
        Log(Call("CreateDevice", w, h));
        return true;
    }
    bool DestroyDevice() override {
        Log(Call("DestroyDevice"));
        return true;
    }
    // Each vertex adds "x:y" after the count, so a two-point line from (0,0) to (5,5) logs
    // "DrawLines2D(2,0:0,5:5)". Colours and 3D coordinates are not logged.
    void DrawLines2D(const LineVertex* v, int count) override {
        std::string text = "DrawLines2D(" + Arg(count);
        for (int i = 0; i < count; ++i) text += "," + Arg(v[i].x) + ":" + Arg(v[i].y);
        Log(text + ")");
    }
    void DrawLines3D(const LineVertex*, int count) override { Log(Call("DrawLines3D", count)); }
    bool SetRenderTarget(Image* image) override {
        // The cast selects the const void* overload of Arg, so only "ptr" or "null" appears.
        Log(Call("SetRenderTarget", static_cast<const void*>(image)));
        return true;
    }
    uint32_t GetClearColor() const override { return 0; }
    void SetClearColor(uint32_t c) override { Log(Call("SetClearColor", c)); }
    void ClearColorBuffer() override { Log(Call("ClearColorBuffer")); }
    void ClearDepthBuffer() override { Log(Call("ClearDepthBuffer")); }
    void SetBlendConstant(uint32_t c) override { Log(Call("SetBlendConstant", c)); }
    uint32_t GetBlendConstant() const override { return 0; }
    void SetAlphaTestFunc(int f) override { Log(Call("SetAlphaTestFunc", f)); }
    // Goes through the uint8_t overload, so the reference value is logged as a number.
    void SetAlphaTestRef(uint8_t r) override { Log(Call("SetAlphaTestRef", r)); }
    uint8_t GetAlphaTestRef() const override { return 0; }
    void SetLightingEnabled(bool on) override { Log(Call("SetLightingEnabled", on)); }
    void SetBlendingEnabled(bool on) override { Log(Call("SetBlendingEnabled", on)); }
    void SetAlphaTestEnabled(bool on) override { Log(Call("SetAlphaTestEnabled", on)); }
    void SetBlendFactors(int s, int d) override { Log(Call("SetBlendFactors", s, d)); }
    void GetBlendFactors(int*, int*) const override {}
    void SetFillMode(int mode) override { Log(Call("SetFillMode", mode)); }
    bool SetActiveTextureStage(int stage) override {
        Log(Call("SetActiveTextureStage", stage));
        return true;
    }
    void SetMinFilter(int f) override { Log(Call("SetMinFilter", f)); }
    void SetMagFilter(int f) override { Log(Call("SetMagFilter", f)); }
    void SetWrapU(int w) override { Log(Call("SetWrapU", w)); }
    void SetWrapV(int w) override { Log(Call("SetWrapV", w)); }
    void SetColorOp(int op) override { Log(Call("SetColorOp", op)); }
    void SetAlphaOp(int op) override { Log(Call("SetAlphaOp", op)); }
    void SetForceLinearFiltering(bool on) override { Log(Call("SetForceLinearFiltering", on)); }
    void SetMaterial(Material* m) override {
        Log(Call("SetMaterial", static_cast<const void*>(m)));
    }
    void UnbindTexturesFrom(int stage) override { Log(Call("UnbindTexturesFrom", stage)); }
    void PopWorldMatrix() override { Log(Call("PopWorldMatrix")); }
    void PushWorldMatrix() override { Log(Call("PushWorldMatrix")); }
    // All matrix getters return the same identity matrix, whatever was set before.
    const Matrix4* GetViewMatrix() const override { return &IdentityMatrix4; }
    const Matrix4* GetProjectionMatrix() const override { return &IdentityMatrix4; }
    const Matrix4* GetWorldMatrix() const override { return &IdentityMatrix4; }
    void SetViewMatrix(const Matrix4*) override { Log(Call("SetViewMatrix")); }
    void SetWorldMatrix(const Matrix4*) override { Log(Call("SetWorldMatrix")); }
    // The factories return test objects. The combiner gets no log, and the texture factory returns
    // null.
    std::shared_ptr<Image> CreateImage() override { return std::make_shared<TestImage>(); }
    std::shared_ptr<Combiner> CreateCombiner() override { return std::make_shared<TestCombiner>(); }
    std::shared_ptr<ImageTexture> CreateTexture() override { return nullptr; }
    int GetApiKind() const override { return kApiNone; }
    int GetFillMode() const override { return kFillSolid; }
    // Fixed capabilities: textures up to 2048, non-power-of-two sizes allowed, and no render
    // targets.
    int GetMaxTextureSize() const override { return 2048; }
    bool SupportsNonPowerOfTwo() const override { return true; }
    bool SupportsRenderTargets() const override { return false; }
};

// Records the interface as the drawing context sees it.
class SpyRenderer : public SpyDeviceOps<Renderer> {
public:
    // Leaves the out-parameters untouched, so callers keep whatever values they passed in.
    void GetViewport(int*, int*, int*, int*) const override {}
    void SetClipRect(FloatRect r) override { Log(Call("SetClipRect", r)); }
    FloatRect GetClipRect() const override { return FloatRect(); }
    void ResetClipRect() override { Log(Call("ResetClipRect")); }
    void DrawLine(float x1, float y1, float x2, float y2, uint32_t c) override {
        Log(Call("DrawLine", x1, y1, x2, y2, c));
    }
    // Vector2 and Vector3 have no Arg overload, so these variants log only the colour.
    void DrawLineBetween(Vector2, Vector2, uint32_t c) override { Log(Call("DrawLineBetween", c)); }
    void DrawLine3D(float, float, float, float, float, float, uint32_t c) override {
        Log(Call("DrawLine3D", c));
    }
    void DrawLine3DBetween(Vector3, Vector3, uint32_t c) override {
        Log(Call("DrawLine3DBetween", c));
    }
    void OutlineRectWithMatrix(const Matrix3* m, float w, float h, uint32_t c) override {
        Log(Call("OutlineRectWithMatrix", m, w, h, c));
    }
    void OutlineRect(float x, float y, float w, float h, uint32_t c) override {
        Log(Call("OutlineRect", x, y, w, h, c));
    }
    void FillRectWithMatrix(const Matrix3* m, float w, float h, uint32_t c) override {
        Log(Call("FillRectWithMatrix", m, w, h, c));
    }
    void FillRect(float x, float y, float w, float h, uint32_t c) override {
        Log(Call("FillRect", x, y, w, h, c));
    }
    // Each record adds "matrix:WxH:source:color" after the image and count. A null array logs just
    // the image and count.
    void DrawImageInstances(Image* image, const ImageInstance* records, int count) override {
        std::string text =
            "DrawImageInstances(" + Arg(static_cast<const void*>(image)) + "," + Arg(count);
        for (int i = 0; records != nullptr && i < count; ++i)
            text += "," + Arg(&records[i].matrix) + ":" + Arg(records[i].width) + "x" +
                    Arg(records[i].height) + ":" + Arg(records[i].source) + ":" +
                    Arg(records[i].color);
        Log(text + ")");
    }
    void DrawImageQuads(Image* image, const ImageQuad* quads, int count) override {
        std::string text =
            "DrawImageQuads(" + Arg(static_cast<const void*>(image)) + "," + Arg(count);
        for (int i = 0; quads != nullptr && i < count; ++i)
            text += "," + Arg(quads[i].x) + ":" + Arg(quads[i].y);
        Log(text + ")");
    }
    void DrawImageWithMatrix(Image* image, const Matrix3* m, uint32_t c) override {
        Log(Call("DrawImageWithMatrix", static_cast<const void*>(image), m, c));
    }
    // The option text is appended after the closing parenthesis of the call.
    void DrawImageWithOptions(Image* image, const Matrix3* m, const ImageDrawOptions* o) override {
        Log(Call("DrawImageWithOptions", static_cast<const void*>(image), m) + Options(o));
    }
    void DrawImageAt(Image* image, float x, float y, uint32_t c) override {
        Log(Call("DrawImageAt", static_cast<const void*>(image), x, y, c));
    }
    void DrawImageAtWithOptions(Image* image, float x, float y,
                                const ImageDrawOptions* o) override {
        Log(Call("DrawImageAtWithOptions", static_cast<const void*>(image), x, y) + Options(o));
    }
    void DrawCombinerWithMatrix(Combiner*, const Matrix3* m, uint32_t c) override {
        Log(Call("DrawCombinerWithMatrix", m, c));
    }
    void DrawCombinerAt(Combiner*, float x, float y, uint32_t c) override {
        Log(Call("DrawCombinerAt", x, y, c));
    }
    void DrawDebugGrid() override { Log(Call("DrawDebugGrid")); }
    void SetProjectionMatrix(const Matrix4*) override { Log(Call("SetProjectionMatrix")); }
    int GetFrameStatA() const override { return 0; }
    int GetFrameStatB() const override { return 0; }
    void ResetFrameStats() override { Log(Call("ResetFrameStats")); }
    void ResetDevice() override { Log(Call("ResetDevice")); }
    // Only logs; there is no real mutual exclusion here, unlike SpyDevice, which forwards to
    // RendererCommon.
    void LockDevice() override { Log(Call("LockDevice")); }
    void UnlockDevice() override { Log(Call("UnlockDevice")); }

    // " flags=.. w=.. h=.. color=.. rect=.. blend=.."
    static std::string Options(const ImageDrawOptions* o) {
        // A null options pointer is logged as " options=null". Otherwise the line contains flags,
        // size as WxH, colour, rect and blend.
        if (o == nullptr) return " options=null";
        return " flags=" + Arg(o->flags) + " size=" + Arg(o->width) + "x" + Arg(o->height) +
               " color=" + Arg(o->color) + " rect=" + Arg(o->rect) +
               " blend=" + Arg(o->blendEnable);
    }
};

// A device on the common renderer. Triangle lists reaching the device are
// kept whole in `batches`.
class SpyDevice : public SpyDeviceOps<RendererCommon> {
public:
    // Each DrawTriangleList call adds one inner vector holding a copy of its vertices, so the
    // batch boundaries stay visible.
    std::vector<std::vector<QuadVertex>> batches;
    // Raised only after the base lock is taken and lowered before it is released, so it only
    // changes while the lock is held. It returns to 0 once every lock is released.
    int lockDepth = 0;

    // Logs and then forwards, so the projection state kept in RendererCommon is still updated.
    void SetProjectionMatrix(const Matrix4* m) override {
        Log(Call("SetProjectionMatrix"));
        RendererCommon::SetProjectionMatrix(m);
    }
    // Only logged; the common behaviour is not run here.
    void ApplyDefaultMaterial() override { Log(Call("ApplyDefaultMaterial")); }
    void LockDevice() override {
        RendererCommon::LockDevice();
        ++lockDepth;
    }
    void UnlockDevice() override {
        --lockDepth;
        RendererCommon::UnlockDevice();
    }
    // The Quad pointer is not logged; the geometry, colour and stage count are.
    void DeviceDrawCombinerQuad(float x, float y, float w, float h, uint32_t c, const Quad*,
                                int stages) override {
        Log(Call("DeviceDrawCombinerQuad", x, y, w, h, c, stages));
    }
    void DeviceDrawCombinerQuadWithMatrix(const Matrix3* m, float w, float h, uint32_t c,
                                          const Quad*, int stages) override {
        Log(Call("DeviceDrawCombinerQuadWithMatrix", m, w, h, c, stages));
    }

    // Reaches the protected members tests look at.
    const Matrix4& Projection2D() const { return mProjection2D; }
    const Matrix4& Projection3D() const { return mProjection3D; }

protected:
    // `count` is the number of vertices, and the range [v, v + count) is copied before the
    // caller's buffer can be reused.
    void DrawTriangleList(const QuadVertex* v, int count) override {
        Log(Call("DrawTriangleList", count));
        batches.emplace_back(v, v + count);
    }
};

}  // namespace Engine::Testing
