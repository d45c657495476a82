/*
 * Checks that NullRenderer, NullImage and NullCombiner accept every call and return fixed values,
 * ignore what they are given and draw nothing. Also checks that the base Renderer's
 * CreateHiddenImage marks the device's image as hidden and as texture-current. The contract table
 * pairs a description with a predicate, and each predicate runs against a fresh renderer so that a
 * setter called in one contract cannot change what another sees.
 */
#include "graphics/NullRenderer.h"

#include <gtest/gtest.h>

#include <functional>

#include "SpyRenderers.h"
#include "graphics/NullCombiner.h"
#include "graphics/NullImage.h"

namespace Engine {
namespace {

// Compares every element with a default-constructed Matrix4, which the test uses as its identity.
bool IsIdentity(const Matrix4* m) {
    const Matrix4 identity;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m->m[r][c] != identity.m[r][c]) return false;
    return true;
}

// One expected behaviour: the text is printed when the predicate returns false.
struct Contract {
    const char* what;
    std::function<bool(NullRenderer&)> holds;
};

TEST(NullRendererTest, Contract) {
    const Contract contracts[] = {
        {"frames begin without a device and twice in a row",
         [](NullRenderer& r) { return r.BeginFrame() && r.BeginFrame() && r.EndFrame(); }},
        {"device calls succeed",
         [](NullRenderer& r) {
             // DestroyDevice succeeds even when called twice in a row.
             return r.CreateDevice(nullptr, 800, 600) && r.DestroyDevice() && r.DestroyDevice();
         }},
        {"no render targets", [](NullRenderer& r) { return !r.SupportsRenderTargets(); }},
        {"any texture size up to 2048",
         [](NullRenderer& r) {
             // Any size of texture is supported, up to a maximum of 2048.
             return r.SupportsNonPowerOfTwo() && r.GetMaxTextureSize() == 2048;
         }},
        {"no api, solid fill",
         [](NullRenderer& r) { return r.GetApiKind() == -1 && r.GetFillMode() == 2; }},
        {"white clear colour and blend constant",
         [](NullRenderer& r) {
             // The setter is ignored: the clear colour read back stays 0xFFFFFFFF, not the value
             // just set.
             r.SetClearColor(0x12345678u);
             return r.GetClearColor() == 0xFFFFFFFFu && r.GetBlendConstant() == 0xFFFFFFFFu;
         }},
        {"alpha reference 255",
         [](NullRenderer& r) {
             // The alpha reference stays 255 whatever is set.
             r.SetAlphaTestRef(3);
             return r.GetAlphaTestRef() == 255;
         }},
        {"unit scales",
         [](NullRenderer& r) {
             // The draw scale set here is dropped, and both scales read back as 1.
             r.SetDrawScale(2.0f, 3.0f);
             const Vector2 d = r.GetDrawScale();
             const Vector2 s = r.GetSecondaryScale();
             return d.x == 1.0f && d.y == 1.0f && s.x == 1.0f && s.y == 1.0f;
         }},
        {"no state: clip stays zero, nothing full screen",
         [](NullRenderer& r) {
             // The clip rectangle is not stored: it reads back as all zeros.
             r.SetClipRect(FloatRect(1, 2, 3, 4));
             const FloatRect c = r.GetClipRect();
             return c.x == 0 && c.y == 0 && c.width == 0 && c.height == 0 && !r.IsFullscreen() &&
                    !r.IsVSyncEnabled() && !r.IsPixelSnapping();
         }},
        {"every texture stage exists",
         [](NullRenderer& r) {
             // Any stage index is accepted, including 1000.
             return r.SetActiveTextureStage(0) && r.SetActiveTextureStage(7) &&
                    r.SetActiveTextureStage(1000);
         }},
        {"render target accepted", [](NullRenderer& r) { return r.SetRenderTarget(nullptr); }},
        {"no textures", [](NullRenderer& r) { return r.CreateTexture() == nullptr; }},
        {"one shared identity for all matrices",
         [](NullRenderer& r) {
             // Setting a world matrix has no effect: every matrix getter returns the address of
             // the shared IdentityMatrix4.
             const Matrix4 scale = ScaleMatrix4(2, 2, 2);
             r.SetWorldMatrix(&scale);
             return r.GetViewMatrix() == &IdentityMatrix4 &&
                    r.GetProjectionMatrix() == &IdentityMatrix4 &&
                    r.GetWorldMatrix() == &IdentityMatrix4 && IsIdentity(r.GetWorldMatrix());
         }},
        {"outputs of the getters left as the caller set them",
         [](NullRenderer& r) {
             // The getters write nothing, so callers must start their output variables with values
             // of their own.
             int x = 1, y = 2, w = 3, h = 4, s = 5, d = 6;
             r.GetViewport(&x, &y, &w, &h);
             r.GetBlendFactors(&s, &d);
             return x == 1 && y == 2 && w == 3 && h == 4 && s == 5 && d == 6;
         }},
        {"frame statistics stay 0",
         [](NullRenderer& r) { return r.GetFrameStatA() == 0 && r.GetFrameStatB() == 0; }},
        {"images are null images of 1 x 1",
         [](NullRenderer& r) {
             // dynamic_cast checks the concrete type, not just that a pointer was returned.
             const std::shared_ptr<Image> image = r.CreateImage();
             return dynamic_cast<NullImage*>(image.get()) != nullptr &&
                    image->GetPixelWidth() == 1 && image->GetPixelHeight() == 1 &&
                    !image->IsHidden();
         }},
        {"combiners are null combiners",
         [](NullRenderer& r) {
             const std::shared_ptr<Combiner> combiner = r.CreateCombiner();
             return dynamic_cast<NullCombiner*>(combiner.get()) != nullptr &&
                    combiner->ApplyToStage(0);
         }},
        {"hidden images are texture-current hidden null images",
         [](NullRenderer& r) {
             // The hidden image is the same NullImage type, with both its hidden flag and its
             // texture-current flag set.
             const std::shared_ptr<Image> image = r.CreateHiddenImage();
             return dynamic_cast<NullImage*>(image.get()) != nullptr && image->IsHidden() &&
                    image->IsTextureCurrent();
         }},
    };
    // A new renderer for each contract keeps the setters called in one contract from affecting the
    // next.
    for (const Contract& contract : contracts) {
        NullRenderer renderer;
        EXPECT_TRUE(contract.holds(renderer)) << contract.what;
    }
}

// Load, Create and SetPixels all report success, yet the image stays 1 x 1, with no texture and
// pixel format 0, before and after Release.
TEST(NullRendererTest, NullImageStaysOnePixelWhateverItIsGiven) {
    NullImage image;
    const uint32_t pixels[4] = {1, 2, 3, 4};
    EXPECT_TRUE(image.LoadFromFile("sprites/box.png", ""));
    EXPECT_TRUE(image.Create(256, 128));
    EXPECT_TRUE(image.SetPixels(2, 2, pixels));
    image.Release();
    EXPECT_EQ(image.GetPixelWidth(), 1);
    EXPECT_EQ(image.GetPixelHeight(), 1);
    EXPECT_EQ(image.GetScaledWidth(), 1.0f);
    EXPECT_EQ(image.GetTexture(), nullptr);
    EXPECT_EQ(image.AcquireTexture(64, 64), nullptr);
    EXPECT_FALSE(image.SetTexture(nullptr));
    EXPECT_TRUE(image.IsTextureCurrent());
    EXPECT_TRUE(image.ApplyToStage(0));
    EXPECT_EQ(image.GetPixelFormat(), 0);
    uint32_t pixel = 7;
    // MapPixel returns the pointer it is given, unchanged.
    EXPECT_EQ(image.MapPixel(&pixel), &pixel);
}

// Passes null pointers, counts with no data behind them, and two locks against one unlock. The
// test passes if none of these calls faults.
TEST(NullRendererTest, EveryDrawIsDroppedWhateverItIsGiven) {
    NullRenderer renderer;
    NullImage image;
    const Matrix3 matrix;
    const ImageDrawOptions options;
    renderer.DrawLines2D(nullptr, 100);
    renderer.DrawLines3D(nullptr, 100);
    renderer.DrawLine(0, 0, 1, 1, 0);
    renderer.DrawLineBetween(Vector2(), Vector2(), 0);
    renderer.DrawLine3DBetween(Vector3(), Vector3(), 0);
    renderer.OutlineRectWithMatrix(nullptr, 1, 1, 0);
    renderer.FillRectWithMatrix(nullptr, 1, 1, 0);
    renderer.DrawImageInstances(&image, nullptr, 5);
    renderer.DrawImageQuads(nullptr, nullptr, 5);
    renderer.DrawImageWithMatrix(&image, &matrix, 0);
    renderer.DrawImageWithOptions(&image, nullptr, nullptr);
    renderer.DrawImageAtWithOptions(&image, 0, 0, &options);
    renderer.DrawCombinerAt(nullptr, 0, 0, 0);
    renderer.DrawDebugGrid();
    renderer.LockDevice();
    renderer.LockDevice();
    renderer.UnlockDevice();
    SUCCEED();
}

// Uses the base Renderer path through SpyRenderer, whose device image is a TestImage, so the flags
// can be read directly.
TEST(RendererTest, CreateHiddenImageSetsBothFlagsOnTheDevicesImage) {
    Testing::SpyRenderer renderer;
    const std::shared_ptr<Image> image = renderer.CreateHiddenImage();
    auto* testImage = dynamic_cast<Testing::TestImage*>(image.get());
    ASSERT_NE(testImage, nullptr);
    EXPECT_TRUE(testImage->IsHidden());
    EXPECT_TRUE(testImage->TextureCurrentFlag());
}

}  // namespace
}  // namespace Engine
