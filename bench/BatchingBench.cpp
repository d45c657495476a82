// 100,000 textured quads per frame through the drawing context and the
// common renderer into a device that only counts what reaches it, against a
// plain loop that writes the same vertex bytes: the bound for this stage.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchRatioReporter.h"
#include "graphics/Graphics.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/RendererCommon.h"

namespace {

using namespace Engine;

// Quads drawn per frame; MakeQuads spreads them over 1,000 columns, and the row wraps every 700,
// so positions repeat after 700,000 quads and never within one frame.
constexpr int kQuads = 100000;

// A device with no library behind it: state calls do nothing, triangle lists
// are counted.
class CountingDevice : public RendererCommon {
public:
    // Sum of the vertex counts handed to DrawTriangleList over all iterations; with six vertices
    // per quad, a frame should add 600,000.
    int64_t vertices = 0;
    // One per submitted triangle list; main's counter divides it by the iterations to give batches
    // per frame.
    int64_t lists = 0;
    // Adds each list's last vertex x, so the renderer's vertex writes have a reader; the benchmark
    // passes it to DoNotOptimize once timing ends.
    float checksum = 0.0f;

    void SetSecondaryScale(float, float) override {}
    void SetDrawScale(float, float) override {}
    Vector2 GetSecondaryScale() const override { return Vector2(1, 1); }
    Vector2 GetDrawScale() const override { return Vector2(1, 1); }
    void SetOrientation(int) override {}
    void SetViewport(int, int, int, int) override {}
    void SetDisplayMode(bool, int, int) override {}
    bool IsFullscreen() const override { return false; }
    bool IsVSyncEnabled() const override { return false; }
    void SetVSync(bool) override {}
    bool BeginFrame() override { return true; }
    bool EndFrame() override { return true; }
    bool CreateDevice(OsData*, int, int) override { return true; }
    bool DestroyDevice() override { return true; }
    void DrawLines2D(const LineVertex*, int) override {}
    void DrawLines3D(const LineVertex*, int) override {}
    bool SetRenderTarget(Image*) override { return false; }
    uint32_t GetClearColor() const override { return 0; }
    void SetClearColor(uint32_t) override {}
    void ClearColorBuffer() override {}
    void ClearDepthBuffer() override {}
    void SetBlendConstant(uint32_t) override {}
    uint32_t GetBlendConstant() const override { return 0; }
    void SetAlphaTestFunc(int) override {}
    void SetAlphaTestRef(uint8_t) override {}
    uint8_t GetAlphaTestRef() const override { return 0; }
    void SetLightingEnabled(bool) override {}
    void SetBlendingEnabled(bool) override {}
    void SetAlphaTestEnabled(bool) override {}
    void SetBlendFactors(int, int) override {}
    void GetBlendFactors(int*, int*) const override {}
    void SetFillMode(int) override {}
    bool SetActiveTextureStage(int) override { return true; }
    void SetMinFilter(int) override {}
    void SetMagFilter(int) override {}
    void SetWrapU(int) override {}
    void SetWrapV(int) override {}
    void SetColorOp(int) override {}
    void SetAlphaOp(int) override {}
    void SetForceLinearFiltering(bool) override {}
    void SetMaterial(Material*) override {}
    void UnbindTexturesFrom(int) override {}
    void PopWorldMatrix() override {}
    void PushWorldMatrix() override {}
    const Matrix4* GetViewMatrix() const override { return &IdentityMatrix4; }
    const Matrix4* GetProjectionMatrix() const override { return &mCurrentProjection; }
    const Matrix4* GetWorldMatrix() const override { return &IdentityMatrix4; }
    void SetViewMatrix(const Matrix4*) override {}
    void SetWorldMatrix(const Matrix4*) override {}
    std::shared_ptr<Image> CreateImage() override { return nullptr; }
    std::shared_ptr<Combiner> CreateCombiner() override { return nullptr; }
    std::shared_ptr<ImageTexture> CreateTexture() override { return nullptr; }
    int GetApiKind() const override { return kApiNone; }
    int GetFillMode() const override { return kFillSolid; }
    int GetMaxTextureSize() const override { return 2048; }
    bool SupportsNonPowerOfTwo() const override { return true; }
    bool SupportsRenderTargets() const override { return false; }
    void DeviceDrawCombinerQuad(float, float, float, float, uint32_t, const Quad*, int) override {}
    void DeviceDrawCombinerQuadWithMatrix(const Matrix3*, float, float, uint32_t, const Quad*,
                                          int) override {}

protected:
    // The one place where batched vertices arrive; `count` is in vertices, and the guard keeps an
    // empty list from reading v[-1].
    void DrawTriangleList(const QuadVertex* v, int count) override {
        vertices += count;
        ++lists;
        if (count > 0) checksum += v[count - 1].x;
    }
};

// An atlas image: a 64 x 64 rectangle of a 1024 x 1024 texture.
class AtlasImage : public Image {
public:
    AtlasImage() {
        mWidth = 64;
        mHeight = 64;
        // 0.0625 of a 1024-pixel texture is 64 pixels, matching mWidth and mHeight; the plain loop
        // builds the same rectangle as its Quad.
        mTexCoords.SetRect(0.25f, 0.5f, 0.0625f, 0.0625f);
    }
    bool ApplyToStage(int) override { return true; }
    bool LoadFromFile(const std::string&, const std::string&) override { return false; }
    bool Create(int, int) override { return false; }
    bool SetPixels(int, int, const uint32_t*) override { return false; }
    uint32_t* MapPixel(uint32_t* pixel) override { return pixel; }
};

// Built once outside the timed loop. For example, i = 12345 gives x 345, y 12, source u (12345 %
// 8) * 0.125 = 0.125 and colour 0xFF003039.
std::vector<ImageQuad> MakeQuads() {
    std::vector<ImageQuad> quads(kQuads);
    for (int i = 0; i < kQuads; ++i) {
        ImageQuad& q = quads[static_cast<size_t>(i)];
        q.x = static_cast<float>(i % 1000);
        q.y = static_cast<float>(i / 1000 % 700);
        q.width = 8.0f;
        q.height = 12.0f;
        q.source = FloatRect(static_cast<float>(i % 8) * 0.125f, 0.25f, 0.125f, 0.25f);
        q.color = 0xFF000000u | static_cast<uint32_t>(i);
    }
    return quads;
}

void BM_GraphicsToCommonRenderer(benchmark::State& state) {
    auto device = std::make_shared<CountingDevice>();
    // Game size and clip reset come before the device is made current, so drawing starts with
    // clipping off.
    SetGameSize(1024, 768);
    device->ResetClipRect();  // clipping off, as for most of a frame
    // Graphics sends its quads to whichever renderer is current; it is reset to null at the end so
    // that no later code draws into this counting device.
    SetCurrentRenderer(device);
    AtlasImage image;
    std::vector<ImageQuad> quads = MakeQuads();
    Graphics g;
    for (auto _ : state) {
        g.DrawImageQuads(&image, quads.data(), kQuads);
        // Forces the batched writes to be treated as visible before the next frame, so frames
        // cannot be merged.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(device->checksum);
    state.SetItemsProcessed(state.iterations() * kQuads);
    // Shows how many lists one DrawImageQuads call splits into, which shows the batch size the
    // common renderer uses.
    state.counters["lists/frame"] =
        static_cast<double>(device->lists) / static_cast<double>(state.iterations());
    SetCurrentRenderer(nullptr);
}

// The same vertex bytes written by a plain loop into a buffer of the batch
// size, each full buffer "submitted" by counting it.
void BM_PlainVertexWrite(benchmark::State& state) {
    std::vector<ImageQuad> quads = MakeQuads();
    const Quad imageTexCoords(0.25f, 0.5f, 0.0625f, 0.0625f);
    const float tu = imageTexCoords.p1.x - imageTexCoords.p0.x;
    // Width and height of the image's rectangle in texture space; each quad's source rectangle is
    // scaled by them to land inside the atlas cell.
    const float tv = imageTexCoords.p3.y - imageTexCoords.p0.y;
    std::vector<QuadVertex> buffer(RendererCommon::kBatchCapacity);
    int64_t vertices = 0;
    float checksum = 0.0f;
    for (auto _ : state) {
        int written = 0;
        for (const ImageQuad& q : quads) {
            // For i = 3, source.x 0.375 gives u0 = 0.25 + 0.375 * 0.0625 = 0.2734375, and u1 adds
            // 0.125 * 0.0625 to reach 0.28125.
            const float u0 = imageTexCoords.p0.x + q.source.x * tu;
            const float v0 = imageTexCoords.p0.y + q.source.y * tv;
            const float u1 = u0 + q.source.width * tu;
            const float v1 = v0 + q.source.height * tv;
            const float x1 = q.x + q.width;
            const float y1 = q.y + q.height;
            // Exchanges the lowest and third bytes and keeps alpha and green: 0xFF003039 becomes
            // 0xFF393000. Both byte orders go into each vertex.
            const uint32_t swapped =
                (q.color & 0xFF00FF00u) | ((q.color >> 16) & 0xFFu) | ((q.color & 0xFFu) << 16);
            // Six vertices per quad, two triangles (0,1,2) and (3,4,5), each with its own copies
            // of the shared corners. The buffer must hold 191 * 6 = 1,146 vertices.
            QuadVertex* v = &buffer[static_cast<size_t>(written) * 6];
            v[0] = {q.x, q.y, 0.0f, q.color, u0, v0, swapped};
            v[1] = {x1, q.y, 0.0f, q.color, u1, v0, swapped};
            v[2] = {q.x, y1, 0.0f, q.color, u0, v1, swapped};
            v[3] = {x1, q.y, 0.0f, q.color, u1, v0, swapped};
            v[4] = {x1, y1, 0.0f, q.color, u1, v1, swapped};
            v[5] = {q.x, y1, 0.0f, q.color, u0, v1, swapped};
            // A full batch of 191 quads is submitted by counting it and then restarts at slot 0;
            // DoNotOptimize keeps the writes from being dropped.
            if (++written == 191) {
                benchmark::DoNotOptimize(buffer.data());
                vertices += written * 6;
                checksum += buffer[static_cast<size_t>(written) * 6 - 1].x;
                written = 0;
            }
        }
        // The last partial batch: 100,000 = 523 * 191 + 107, so each frame ends with 107 quads,
        // 642 vertices.
        benchmark::DoNotOptimize(buffer.data());
        vertices += written * 6;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(vertices);
    benchmark::DoNotOptimize(checksum);
    // Items are quads, as in the drawing benchmark, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kQuads);
}

BENCHMARK(BM_GraphicsToCommonRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainVertexWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Exits with 1 on any flag the library did not consume, before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints only when both benchmarks ran with positive times; a filter that skips either leaves
    // no ratio line.
    reporter.PrintRatio("BM_GraphicsToCommonRenderer", "BM_PlainVertexWrite",
                        "time per frame against writing the vertex bytes; no target yet");
    benchmark::Shutdown();
    return 0;
}
