// Mounting the content and starting the application: the back render target,
// the session, the manifests, and the two start-up failures that end the
// program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppBaseTestSupport.h"
#include "app/AppInputListener.h"
#include "app/TapEffect.h"
#include "app/WidgManInputListener.h"
#include "foundation/RandomGenerator.h"
#include "graphics/SpyRenderers.h"

namespace AppBaseTest {
namespace {

// Records the size it is asked to create and returns the success value fixed at construction, so a
// test can make the back render target fail.
class TargetImage : public Engine::Testing::TestImage {
public:
    explicit TargetImage(bool works) : mWorks(works) {}
    bool Create(int width, int height) override {
        createdWidth = width;
        createdHeight = height;
        return mWorks;
    }
    int createdWidth = 0;
    int createdHeight = 0;

private:
    bool mWorks;
};

// A renderer with or without render targets, whose images can refuse to be made.
class TargetRenderer : public Engine::Testing::SpyRenderer {
public:
    // All three switches default to success; each test turns off only the one it needs.
    bool renderTargets = true;
    bool imageMade = true;
    bool imageCreates = true;
    std::shared_ptr<TargetImage> lastImage;

    bool SupportsRenderTargets() const override { return renderTargets; }
    std::shared_ptr<Engine::Image> CreateImage() override {
        // Returns null when imageMade is false. Otherwise it keeps the new image in lastImage so
        // the test can compare it with the application's back render target.
        if (!imageMade) return nullptr;
        lastImage = std::make_shared<TargetImage>(imageCreates);
        return lastImage;
    }
};

class AppStartupTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The offscreen SDL driver is set before any test makes an application.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        renderer_ = std::make_shared<TargetRenderer>();
        // The spy renderer is registered with the locator so the application under test draws
        // through it.
        locator_.SetRenderer(renderer_);
    }

    std::shared_ptr<TargetRenderer> renderer_;
};

// Mounting content loads the localized texts, sets the window title and points both atlas prefixes
// under properties/atlases.
TEST_F(AppStartupTest, MountContentLoadsTextsTitleAndAtlasFolders) {
    TestAppBase& app = MakeApp();
    app.MountContent();
    EXPECT_EQ(app.log, (Log{"localized data"}));
    EXPECT_EQ(app.GetWindowTitle(), L"Test title");
    EXPECT_EQ(resources_->imagePrefix, "properties/atlases/textures");
    EXPECT_EQ(resources_->atlasPrefix, "properties/atlases");
}

// The back render target is created at the game size, 1024 x 768. The manifests are then read in
// the listed order, logged as "manifests" followed by "after manifests".
TEST_F(AppStartupTest, StartMakesTheBackRenderTargetAtTheGameSizeThenReadsTheManifests) {
    TestAppBase& app = MakeApp();
    app.manifestFiles = {"properties/resources.xml", "properties/levels.xml"};
    app.StartApplication();
    ASSERT_NE(renderer_->lastImage, nullptr);
    EXPECT_EQ(app.GetBackRenderTarget(), renderer_->lastImage);
    EXPECT_EQ(renderer_->lastImage->createdWidth, 1024);
    EXPECT_EQ(renderer_->lastImage->createdHeight, 768);
    EXPECT_TRUE(app.UsesBackRenderTarget());
    EXPECT_EQ(app.log, (Log{"manifests", "after manifests"}));
    EXPECT_EQ(resources_->manifests,
              (std::vector<std::string>{"properties/resources.xml", "properties/levels.xml"}));
}

// Without render-target support no image is requested. The single renderer call is the switch to
// linear filtering.
TEST_F(AppStartupTest, WithoutRenderTargetsTheRendererFiltersLinearly) {
    renderer_->renderTargets = false;
    TestAppBase& app = MakeApp();
    app.StartApplication();
    EXPECT_FALSE(app.UsesBackRenderTarget());
    EXPECT_EQ(app.GetBackRenderTarget(), nullptr);
    EXPECT_EQ(renderer_->lastImage, nullptr);
    EXPECT_EQ(renderer_->calls, (std::vector<std::string>{"SetForceLinearFiltering(true)"}));
}

TEST_F(AppStartupTest, AnApplicationThatDeclinesTheBackRenderTargetMakesNone) {
    TestAppBase& app = MakeApp();
    app.SetUsesBackRenderTarget(false);
    app.StartApplication();
    EXPECT_FALSE(app.UsesBackRenderTarget());
    EXPECT_EQ(renderer_->lastImage, nullptr);
}

TEST_F(AppStartupTest, ABackRenderTargetThatCannotBeMadeEndsTheProgramWithItsMessage) {
    // Covers both failure paths: CreateImage returning null, and an image whose Create returns
    // false. Each ends the process with code 1 and the same message.
    for (const bool imageMade : {false, true}) {
        renderer_->imageMade = imageMade;
        renderer_->imageCreates = false;
        TestAppBase& app = MakeApp();
        EXPECT_EXIT(app.StartApplication(), ::testing::ExitedWithCode(1),
                    "create back render target failed");
    }
}

TEST_F(AppStartupTest, AManifestThatCannotBeReadEndsTheProgramWithItsMessage) {
    // The message must carry the path of the manifest that failed.
    resources_->manifestReadable = false;
    TestAppBase& app = MakeApp();
    app.manifestFiles = {"properties/broken.xml"};
    EXPECT_EXIT(app.StartApplication(), ::testing::ExitedWithCode(1),
                "Failed to load resource manifest: properties/broken.xml");
}

TEST_F(AppStartupTest, AManifestFailureShowsTheManagersOwnErrorText) {
    class ExplainingResources : public LoaderResources {
    public:
        // EXPECT_EXIT matches the message as a regular expression, which is why the expected text
        // escapes the period.
        std::string GetLastError() override { return "ResourceManager::No path specified. on Line 3"; }
    };
    auto resources = std::make_shared<ExplainingResources>();
    resources->manifestReadable = false;
    locator_.SetResourceManager(resources);
    TestAppBase& app = MakeApp();
    app.manifestFiles = {"properties/broken.xml"};
    EXPECT_EXIT(app.StartApplication(), ::testing::ExitedWithCode(1),
                "No path specified\\. on Line 3");
}

TEST_F(AppStartupTest,
       TheSessionAddsTheWidgetAndApplicationListenersAndTheTapEffectOnTouchScreens) {
    // On a mouse there are two listeners, widget manager first and application second; a touch
    // screen adds the tap effect as the third.
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch screen" : "mouse");
        auto input = EngineTest::LoggingInputManager::Make(nullptr, !touch, touch);
        locator_.SetInputManager(input);
        TestAppBase& app = MakeApp();
        app.StartSession();
        const auto& listeners = input->GetListeners();
        ASSERT_EQ(listeners.size(), touch ? 3u : 2u);
        EXPECT_NE(dynamic_cast<Engine::WidgManInputListener*>(listeners[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<Engine::AppInputListener*>(listeners[1].get()), nullptr);
        if (touch) {
            EXPECT_NE(dynamic_cast<Engine::TapEffect*>(listeners[2].get()), nullptr);
        }
    }
}

// The first RandomInt equals the first value of a generator seeded with the fake clock's 123456.
// The widget view takes the 1024 x 768 game size.
TEST_F(AppStartupTest, TheSessionSeedsTheRandomNumbersFromTheClockAndSizesTheWidgetView) {
    os_->now = 123456;
    TestAppBase& app = MakeApp();
    app.StartSession();
    Engine::RandomGenerator expected;
    expected.Seed(123456);
    EXPECT_EQ(Engine::RandomInt(), expected.Next());
    const IntRect view = app.GetWidgetManager()->GetViewRect();
    EXPECT_EQ(view.width, 1024);
    EXPECT_EQ(view.height, 768);
}

// After an early quit request, StartSession neither reads the command line nor touches the sound
// manager.
TEST_F(AppStartupTest, AQuitBeforeTheSessionSkipsItsSteps) {
    TestAppBase& app = MakeApp();
    app.RequestQuit();
    app.StartSession();
    EXPECT_FALSE(app.CommandLineRead());
    EXPECT_TRUE(sound_->log.empty());
}

}  // namespace
}  // namespace AppBaseTest
