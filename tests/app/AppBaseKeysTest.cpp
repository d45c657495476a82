// The application's global keys (Alt+Enter, Ctrl+Shift+S) and the tap
// effect, driven through the input manager as the window would drive them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppBaseTestSupport.h"
#include "app/ITapParticles.h"
#include "app/TapEffect.h"
#include "graphics/Graphics.h"
#include "graphics/ImageTexture.h"
#include "graphics/NullRenderer.h"
#include "graphics/SpyRenderers.h"
#include "platform/win32/PathEncoding.h"

namespace AppBaseTest {
namespace {

// Key codes fed to the input manager's key handlers.
constexpr int kShift = 16;
constexpr int kCtrl = 17;
constexpr int kAlt = 18;
constexpr int kEnter = 13;
constexpr int kS = 83;

class AppKeysTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Set in the locator before any test makes the app.
        input_ = EngineTest::LoggingInputManager::Make(nullptr, true, false);
        locator_.SetInputManager(input_);
        UseSettings();
    }

    TestAppBase& StartApp() {
        TestAppBase& app = MakeApp();
        app.StartSession();
        return app;
    }

    // Every key goes down, in the given order, before any comes up, so the last key of a
    // combination arrives while the modifiers are held; then all are released in the same order.
    void Press(std::initializer_list<int> keys) {
        for (int key : keys) input_->OnKeyDown(key);
        for (int key : keys) input_->OnKeyUp(key);
    }

    // A missing file leaves the stream failed and the string empty.
    std::string ReadScreenshot() {
        std::ifstream in(Platform::WideToUtf8(Engine::AppBase::GetScreenshotPath()),
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::shared_ptr<Engine::InputManager> input_;
};

TEST_F(AppKeysTest, AltEnterTwiceReturnsToTheFirstScreenMode) {
    TestAppBase& app = StartApp();
    // Windowed and fullscreen are both allowed and windowed is chosen, so each Alt+Enter has the
    // other mode to switch to.
    app.SetWindowedPossible(true);
    app.SetFullscreenPermitted(true);
    app.SetFullscreenChosen(false);
    ASSERT_FALSE(app.WantsFullscreen());
    Press({kAlt, kEnter});
    EXPECT_TRUE(app.WantsFullscreen());
    Press({kAlt, kEnter});
    EXPECT_FALSE(app.WantsFullscreen());
}

TEST_F(AppKeysTest, EnterWithoutAltAndSWithoutCtrlAndShiftDoNothing) {
    TestAppBase& app = StartApp();
    app.SetWindowedPossible(true);
    app.SetFullscreenPermitted(true);
    auto target = std::make_shared<Engine::Testing::TestImage>();
    // A target is set so that a wrongly recognised screenshot key would have something to write,
    // which keeps the file check below meaningful.
    app.SetBackRenderTarget(target);
    Press({kEnter});
    Press({kCtrl, kEnter});
    Press({kShift, kEnter});
    Press({kAlt, kS});
    Press({kCtrl, kS});
    Press({kShift, kS});
    EXPECT_FALSE(app.WantsFullscreen());
    EXPECT_FALSE(
        std::filesystem::exists(Platform::WideToUtf8(Engine::AppBase::GetScreenshotPath())));
}

// Claims to be uploaded and accepts uploads and blank creation, but loads no file.
class PixelTexture : public Engine::ImageTexture {
public:
    bool IsUploaded() const override { return true; }
    bool Upload() override { return true; }
    bool CreateBlank(int, int) override { return true; }
    bool LoadCompressedFile(const std::string&, int, int) override { return false; }
    bool LoadDecodedFile(const std::string&, int, int) override { return false; }
};

// A 3 x 2 back render target with known pixels, rows top to bottom.
class PixelTarget : public Engine::Testing::TestImage {
public:
    PixelTarget() { SetSize(3, 2); }
    std::shared_ptr<Engine::ImageTexture> GetTexture() override { return mTexture; }
    // Only a read of the whole 3 x 2 target from the origin succeeds, so the screenshot must ask
    // for exactly that rectangle.
    bool ReadPixels(int x, int y, int width, int height, uint32_t* buffer) override {
        if (x != 0 || y != 0 || width != 3 || height != 2) return false;
        std::copy(pixels, pixels + 6, buffer);
        return true;
    }
    const uint32_t pixels[6] = {0xFF102030u, 0xFF405060u, 0xFF708090u,
                                0xFFA0B0C0u, 0xFFD0E0F0u, 0x00010203u};

private:
    std::shared_ptr<Engine::ImageTexture> mTexture = std::make_shared<PixelTexture>();
};

// Little-endian read of four bytes: 0x4E 0x00 0x00 0x00 gives 78.
uint32_t Le32(const std::string& bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

// The three low bytes of the pixel, lowest first; the top byte is dropped, as a 24-bit pixel has
// no room for it.
std::string Bgr(uint32_t pixel) {
    return std::string{static_cast<char>(pixel & 0xFF), static_cast<char>((pixel >> 8) & 0xFF),
                       static_cast<char>((pixel >> 16) & 0xFF)};
}

TEST_F(AppKeysTest, CtrlShiftSWritesAnUpright24BitBmpIntoTheUserDataFolder) {
    TestAppBase& app = StartApp();
    auto target = std::make_shared<PixelTarget>();
    app.SetBackRenderTarget(target);
    Press({kCtrl, kShift, kS});

    const std::string file = ReadScreenshot();
    // Rows of 3 x 3 bytes padded to 12.
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // BMP header offsets: file size at 2 (54 + 24 = 78), pixel data offset at 10, width at 18,
    // height at 22 and bits per pixel at 28.
    EXPECT_EQ(Le32(file, 2), 54u + 24);
    EXPECT_EQ(Le32(file, 10), 54u);
    EXPECT_EQ(Le32(file, 18), 3u);
    // A positive height marks rows stored bottom-up, which is what keeps the picture upright.
    EXPECT_EQ(Le32(file, 22), 2u);
    EXPECT_EQ(static_cast<uint8_t>(file[28]), 24);
    // Each row has nine pixel bytes, so three zero bytes bring it to 12.
    const std::string padding(3, '\0');
    // The bottom row is stored first.
    EXPECT_EQ(file.substr(54, 12),
              Bgr(target->pixels[3]) + Bgr(target->pixels[4]) + Bgr(target->pixels[5]) + padding);
    // The top row comes second.
    EXPECT_EQ(file.substr(66, 12),
              Bgr(target->pixels[0]) + Bgr(target->pixels[1]) + Bgr(target->pixels[2]) + padding);
}

TEST_F(AppKeysTest, CtrlShiftSWithoutABackRenderTargetDoesNothing) {
    StartApp();
    // With no back render target there are no pixels to read, so no file appears.
    Press({kCtrl, kShift, kS});
    EXPECT_FALSE(
        std::filesystem::exists(Platform::WideToUtf8(Engine::AppBase::GetScreenshotPath())));
}

TEST_F(AppKeysTest, KeysAfterTheApplicationIsGoneDoNothing) {
    StartApp();
    // The input manager outlives the app here, so these keys reach the manager after the app is
    // destroyed; the test passes by not crashing.
    app_.reset();
    Press({kAlt, kEnter});
    Press({kCtrl, kShift, kS});
    SUCCEED();
}

// Particle systems that write what they are asked into a shared log.
class ParticlesSpy : public Engine::ITapParticles {
public:
    // Numbering each entry by creation order shows which system got each call.
    ParticlesSpy(int number, Log* log) : mNumber(std::to_string(number)), mLog(log) {}
    void FireAt(float x, float y, float delay) override {
        mLog->push_back(mNumber + " fire " + Number(x) + "," + Number(y) + " " + Number(delay));
    }
    void Update(float seconds) override { mLog->push_back(mNumber + " update " + Number(seconds)); }
    void Draw(Engine::Graphics&) override { mLog->push_back(mNumber + " draw"); }

private:
    std::string mNumber;
    Log* mLog;
};

std::string Position(const Engine::TapEffect& effect) {
    return Number(effect.GetLastTapPosition().x) + "," + Number(effect.GetLastTapPosition().y);
}

// Serves as both resource manager and tap particle source; with particleExists false, it still
// logs the request but hands back no system.
class ParticleResources : public LoaderResources, public Engine::ITapParticleSource {
public:
    Log log;
    bool particleExists = true;
    std::weak_ptr<Engine::ITapParticles> last;

    std::shared_ptr<Engine::ITapParticles> CreateTapParticles(const std::string& id) override {
        log.push_back("create " + id);
        if (!particleExists) return nullptr;
        // Numbers systems from 1 in creation order; last is weak, so a test can see when the
        // effect lets one go.
        auto particles = std::make_shared<ParticlesSpy>(++mMade, &log);
        last = particles;
        return particles;
    }

private:
    int mMade = 0;
};

class AppTapEffectTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        particles_ = std::make_shared<ParticleResources>();
        locator_.SetResourceManager(particles_);
    }
    std::shared_ptr<ParticleResources> particles_;
};

TEST_F(AppTapEffectTest, ATapReplacesTheRunningEffectAndFiresAtOnce) {
    Engine::TapEffect effect;
    effect.OnTap(10, 20);
    // Taken before the second tap, because last is then overwritten by the new system.
    const std::weak_ptr<Engine::ITapParticles> first = particles_->last;
    effect.OnTap(30, 40);
    // Expired shows that the effect released the first system when the second replaced it.
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(particles_->log, (Log{"create PARTICLE_COMMON_GUI_TAP", "1 fire 10,20 0",
                                    "create PARTICLE_COMMON_GUI_TAP", "2 fire 30,40 0"}));
    EXPECT_EQ(Position(effect), "30,40");

    particles_->log.clear();
    Engine::Graphics g;
    // Only system 2 is stepped and drawn after the replacement.
    effect.Update(0.5f);
    effect.Draw(g);
    EXPECT_EQ(particles_->log, (Log{"2 update 0.5", "2 draw"}));
}

TEST_F(AppTapEffectTest, ATapWithoutTheParticleResourceEndsTheEffectAndKeepsTheLastPosition) {
    Engine::TapEffect effect;
    effect.OnTap(10, 20);
    particles_->particleExists = false;
    // Creation fails: the old system is dropped as well, and the position stays at the last tap
    // that made a system.
    effect.OnTap(30, 40);
    EXPECT_FALSE(effect.HasParticles());
    EXPECT_EQ(Position(effect), "10,20");
    particles_->log.clear();
    Engine::Graphics g;
    // With no system, stepping and drawing log nothing.
    effect.Update(0.5f);
    effect.Draw(g);
    EXPECT_TRUE(particles_->log.empty());
}

TEST_F(AppTapEffectTest, OnATouchScreenTheEffectIsSteppedAndDrawnWithTheFrame) {
    auto input = EngineTest::LoggingInputManager::Make(nullptr, false, true);
    locator_.SetInputManager(input);
    auto renderer = std::make_shared<Engine::NullRenderer>();
    locator_.SetRenderer(renderer);
    TestAppBase& app = MakeApp();
    app.StartSession();
    // The input manager reports no taps: touching starts nothing.
    input->OnTouchDown(1, 5, 5, true);
    input->OnTouchUp(1, 5, 5, true);
    EXPECT_TRUE(particles_->log.empty());

    // The effect is taken as the last listener the app gave the input manager; the assert stops
    // the test if that listener is not a tap effect.
    auto* effect = dynamic_cast<Engine::TapEffect*>(input->GetListeners().back().get());
    ASSERT_NE(effect, nullptr);
    effect->OnTap(1, 2);
    particles_->log.clear();
    // One frame steps the effect by the frame's 0.25 seconds, and the render draws it once.
    app.AdvanceFrame(0.25f);
    app.RenderFrame();
    EXPECT_EQ(particles_->log, (Log{"1 update 0.25", "1 draw"}));
}

}  // namespace
}  // namespace AppBaseTest
