// The state cache on the recording fake: redundant setters make no calls,
// the frame start resets the blend factors, the unit count is clamped and the
// orientation codes pick their matrices.
#include <functional>
#include <vector>

#include "Fixtures.h"
#include "foundation/Matrix4.h"

namespace GlTest {
namespace {

using Engine::GlRenderer;

// Runs on the recording fake, so every OpenGL call a setter makes can be taken and compared.
class StateCacheTest : public FakeDriverTest {};

TEST_F(StateCacheTest, ASetterCallsOpenGlOnlyWhenItsValueChanges) {
    // Four coordinate sets make stage 2 a valid stage for the active stage case.
    Fake().integers[GL_MAX_TEXTURE_COORDS] = {4};
    GlRenderer& r = Start();
    Engine::GlImage& image = NewImage();
    const std::vector<uint32_t> pixels(4 * 4, 0xFF112233u);
    ASSERT_TRUE(image.SetPixels(4, 4, pixels.data()));
    // A second image lets the material case switch to a value that differs from the one cached.
    Engine::GlImage& other = NewImage();
    ASSERT_TRUE(other.SetPixels(4, 4, pixels.data()));

    struct Case {
        const char* what;
        std::function<void()> set;
    };
    // Order matters: each case's value must differ from what is cached before it. "stage 0"
    // returns from stage 2, the ops set before it apply to stage 2, and "material again" follows
    // "no material".
    const Case cases[] = {
        {"blend factors", [&] { r.SetBlendFactors(1, 1); }},
        {"blending", [&] { r.SetBlendingEnabled(true); }},
        {"alpha test", [&] { r.SetAlphaTestEnabled(true); }},
        {"alpha function", [&] { r.SetAlphaTestFunc(Engine::kCompareGreater); }},
        {"alpha reference", [&] { r.SetAlphaTestRef(0x80); }},
        {"blend constant", [&] { r.SetBlendConstant(0x80402010u); }},
        {"active stage", [&] { r.SetActiveTextureStage(2); }},
        {"colour op", [&] { r.SetColorOp(Engine::kOpAdd); }},
        {"alpha op", [&] { r.SetAlphaOp(Engine::kOpSelectTexture); }},
        {"stage 0", [&] { r.SetActiveTextureStage(0); }},
        {"material", [&] { r.SetMaterial(&image); }},
        {"min filter", [&] { r.SetMinFilter(Engine::kFilterLinear); }},
        {"wrap u", [&] { r.SetWrapU(Engine::kWrapRepeat); }},
        {"another material", [&] { r.SetMaterial(&other); }},
        {"no material", [&] { r.SetMaterial(nullptr); }},
        {"vsync", [&] { r.SetVSync(true); }},
        {"material again", [&] { r.SetMaterial(&image); }},
        {"unbind", [&] { r.UnbindTexturesFrom(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        // TakeCalls also empties the record, so the check after the repeat sees only what the
        // repeat sent.
        EXPECT_FALSE(TakeCalls().empty()) << "the first call sends";
        c.set();
        EXPECT_EQ(TakeCalls(), std::vector<std::string>{}) << "the same value again sends nothing";
    }
}

TEST_F(StateCacheTest, OutOfRangeCodesAreIgnored) {
    GlRenderer& r = Start();
    // 12 is above the factor range and -1 below. The default factors read back later show that
    // neither pair was applied in part.
    r.SetBlendFactors(12, 0);
    r.SetBlendFactors(-1, 5);
    r.SetAlphaTestFunc(8);
    r.SetColorOp(5);
    r.SetMinFilter(3);
    r.SetWrapU(2);
    r.SetFillMode(3);
    // The unit count is one past the last valid stage, so it must be refused.
    EXPECT_FALSE(r.SetActiveTextureStage(r.GetUnitCount()));
    // None of the out-of-range codes reached the driver.
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
    int source = -1, destination = -1;
    r.GetBlendFactors(&source, &destination);
    EXPECT_EQ(source, Engine::kBlendSrcAlpha);
    EXPECT_EQ(destination, Engine::kBlendInvSrcAlpha);
}

TEST_F(StateCacheTest, EveryFrameStartsWithTheDefaultBlendFactors) {
    GlRenderer& r = Start();
    r.SetBlendFactors(Engine::kBlendOne, Engine::kBlendOne);
    // Discards the setter's own call, so the check after BeginFrame sees only what the frame start
    // sent.
    TakeCalls();
    ASSERT_TRUE(r.BeginFrame());
    int source = -1, destination = -1;
    r.GetBlendFactors(&source, &destination);
    EXPECT_EQ(source, Engine::kBlendSrcAlpha);
    EXPECT_EQ(destination, Engine::kBlendInvSrcAlpha);
    // The name filter keeps only glBlendFunc calls. BeginFrame resets the factors to source alpha
    // and one minus source alpha.
    EXPECT_EQ(TakeCalls("glBlendFunc"),
              std::vector<std::string>{Call("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)});

    // Factors 10 and 11 are the constant colour on the desktop.
    r.SetBlendConstant(0xFF804020u);
    // The constant 0xFF804020 is sent as red 0x80 = 128, green 0x40 = 64, blue 0x20 = 32 and alpha
    // 0xFF = 1.0, each over 255, before the blend function.
    r.SetBlendFactors(Engine::kBlendConstant, Engine::kBlendInvConstant);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{
                  Call("glBlendColorEXT", 128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 1.0f),
                  Call("glBlendFunc", GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR)}));
    EXPECT_TRUE(r.EndFrame());
}

TEST_F(StateCacheTest, TheUnitCountIsTheDriversCoordinateSetsFromOneToEight) {
    struct Case {
        std::vector<GLint> answer;  // empty: the driver leaves the value alone
        int units;
    };
    // 16 clamps to 8, 0 and -3 rise to 1, and an empty answer leaves the unit count at 1.
    const Case cases[] = {{{16}, 8}, {{8}, 8}, {{4}, 4}, {{0}, 1}, {{-3}, 1}, {{}, 1}};
    for (const Case& c : cases) {
        // -999 only labels the case in which the driver gives no answer.
        SCOPED_TRACE(c.answer.empty() ? -999 : c.answer[0]);
        // A fresh fake per case keeps one case's answer from reaching the next.
        ResetFake();
        if (!c.answer.empty()) Fake().integers[GL_MAX_TEXTURE_COORDS] = c.answer;
        GlRenderer& r = Start();
        EXPECT_EQ(r.GetUnitCount(), c.units);
        // The last valid stage is count minus one and is accepted; the count itself is refused.
        EXPECT_TRUE(r.SetActiveTextureStage(c.units - 1));
        EXPECT_FALSE(r.SetActiveTextureStage(c.units));
    }
}

// Where the model-view matrix last loaded puts a point (row vector, after the
// renderer's z flip, which leaves x and y alone).
Engine::Vector2 Place(float x, float y) {
    const float* m = Fake().modelView;
    // Row-vector product: m[12] and m[13] are the translation, and z and w are left out.
    return Engine::Vector2(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]);
}

TEST_F(StateCacheTest, OrientationCodesTurnTheScreen) {
    constexpr float W = 200.0f, H = 100.0f;
    // Opens a 200 x 100 window so that W and H match the cases.
    GlRenderer& r = Start(200, 100);
    ASSERT_TRUE(r.SetRenderTarget(nullptr));  // the window: its orientation applies

    struct Case {
        int code;
        int stored;
        Engine::Vector2 origin;  // where (0, 0) goes
        Engine::Vector2 unitX;   // where (1, 0) goes
    };
    // Code 1 sends (0, 0) to (0, H) and (1, 0) to (0, H - 1), so x runs up the screen. Code 5 is
    // stored as 1. Code -1 is stored as given and keeps code 5's matrix, and -6 is stored as -2
    // with that matrix still in place. Code 4 returns to 0 and the identity.
    const Case cases[] = {
        {0, 0, {0, 0}, {1, 0}},       {1, 1, {0, H}, {0, H - 1}}, {2, 2, {W, H}, {W - 1, H}},
        {3, 3, {W, 0}, {W, 1}},       {5, 1, {0, H}, {0, H - 1}},  // modulo 4
        {-1, -1, {0, H}, {0, H - 1}},                              // keeps the previous matrix
        {-6, -2, {0, H}, {0, H - 1}}, {4, 0, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        r.SetOrientation(c.code);
        EXPECT_EQ(r.GetOrientation(), c.stored);
        // The orientation shows only after the model-view is loaded again. Without this call Place
        // would read the previous case's matrix.
        r.SetViewport(0, 0, 200, 100);  // loads the model-view
        const Engine::Vector2 origin = Place(0, 0);
        const Engine::Vector2 unitX = Place(1, 0);
        EXPECT_NEAR(origin.x, c.origin.x, 1e-3);
        EXPECT_NEAR(origin.y, c.origin.y, 1e-3);
        EXPECT_NEAR(unitX.x, c.unitX.x, 1e-3);
        EXPECT_NEAR(unitX.y, c.unitX.y, 1e-3);
    }

    // Drawing into an image is never turned.
    r.SetOrientation(1);
    Engine::GlImage& target = NewImage();
    ASSERT_TRUE(target.Create(64, 64));
    // Switching to an image reloads the model-view. Code 1 is stored but not applied there, so (1,
    // 0) stays at (1, 0).
    ASSERT_TRUE(r.SetRenderTarget(&target));
    EXPECT_NEAR(Place(1, 0).x, 1.0f, 1e-6);
    EXPECT_NEAR(Place(1, 0).y, 0.0f, 1e-6);
}

TEST_F(StateCacheTest, SetRenderTargetInsideAFrameIsRefused) {
    GlRenderer& r = Start();
    Engine::GlImage& target = NewImage();
    ASSERT_TRUE(target.Create(64, 64));
    ASSERT_TRUE(r.BeginFrame());
    TakeCalls();
    // Inside a frame the new target is refused and the binding is left as it was.
    EXPECT_FALSE(r.SetRenderTarget(&target));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{}) << "nothing changes";
    ASSERT_TRUE(r.EndFrame());

    // The next frame still draws to the window.
    TakeCalls();
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_TRUE(r.EndFrame());
    // No framebuffer bind: the refused target was not kept for later.
    EXPECT_EQ(TakeCalls("glBindFramebufferEXT"), std::vector<std::string>{});

    // Outside a frame the target is taken and bound by the next frame.
    ASSERT_TRUE(r.SetRenderTarget(&target));
    // The target set between frames is bound at BeginFrame, using its texture's framebuffer name.
    ASSERT_TRUE(r.BeginFrame());
    EXPECT_EQ(TakeCalls("glBindFramebufferEXT"),
              std::vector<std::string>{Call("glBindFramebufferEXT", GL_FRAMEBUFFER_EXT,
                                            target.GetGlTexture()->GetFramebuffer().GetName())});
    ASSERT_TRUE(r.EndFrame());
}

}  // namespace
}  // namespace GlTest
