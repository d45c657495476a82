// A renderer whose device cannot be created at window set-up is replaced by
// the next link of the default chain (Direct3D 9, Direct3D 8, null; Direct3D
// 9 onwards after OpenGL) before the application starts, both in the locator
// and as the drawing code's current renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SystemFakes.h"
#include "WinMainLoopTestSupport.h"
#include "app/win32/WinSystem.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullRenderer.h"

namespace {

namespace fs = std::filesystem;
using EngineTest::Log;
using EngineTest::NamedRenderer;

// This also recognises the main-loop SpyRenderer by its name, because the start tests below use
// it.
std::string NameOf(const std::shared_ptr<Engine::Renderer>& renderer) {
    if (!renderer) return "none";
    if (auto* named = dynamic_cast<NamedRenderer*>(renderer.get())) return named->name;
    if (auto* spy = dynamic_cast<MainLoopTest::SpyRenderer*>(renderer.get())) return spy->name;
    if (dynamic_cast<Engine::NullRenderer*>(renderer.get())) return "null";
    return "other";
}

// The Windows locator up to its platform services, on a command line of the
// test's choosing.
class ChainSystem : public Engine::WinSystem {
public:
    // The program path is prepended and a C-style argv is built, with a trailing null that mArgc
    // does not count. Only then does CreatePlatformServices run. mArgv points into mArgs' strings
    // and into mArgPointers, which are both members, so the pointers stay valid after this
    // returns. mArgv is taken only once the pointer vector is complete, because growing the vector
    // would move its data.
    void Start(std::vector<std::string> args) {
        mArgs = std::move(args);
        mArgs.insert(mArgs.begin(), "game");
        mArgPointers.clear();
        for (std::string& arg : mArgs) mArgPointers.push_back(&arg[0]);
        mArgPointers.push_back(nullptr);
        mArgc = static_cast<int32_t>(mArgs.size());
        mArgv = mArgPointers.data();
        CreatePlatformServices();
    }

private:
    std::vector<std::string> mArgs;
    std::vector<char*> mArgPointers;
};

struct ChainCase {
    const char* name;
    std::vector<std::string> args;
    std::set<std::string> absent;  // devices whose library does not load
    // Name of the renderer the system holds right after Start.
    const char* start;
    std::vector<std::string> fallbacks;  // what each failure is replaced by
};

void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.name;
}

class RendererFallbackChain : public ::testing::TestWithParam<ChainCase> {
protected:
    // The factory reads the current case's absent set each time it is called. An absent device
    // logs "tried" and returns nothing. Any other device logs "made" and returns a NamedRenderer
    // that writes its destruction into log_.
    Engine::RendererFactory Device(const std::string& name) {
        return [this, name]() -> std::shared_ptr<Engine::Renderer> {
            if (GetParam().absent.count(name)) {
                log_.push_back(name + " tried");
                return nullptr;
            }
            log_.push_back(name + " made");
            return std::make_shared<NamedRenderer>(name, &log_);
        };
    }

    // All three device factories are set, including gl, so every switch in the cases can be
    // satisfied.
    void SetUp() override {
        Engine::ServiceFactories factories;
        factories.createOSServices = [] {
            return std::make_shared<EngineTest::FakeOSServices>(nullptr);
        };
        factories.renderers.direct3D9 = Device("d3d9");
        factories.renderers.direct3D8 = Device("d3d8");
        factories.renderers.openGl = Device("gl");
        system_.SetFactories(std::move(factories));
    }

    Log log_;
    ChainSystem system_;
    // Declared after system_, so the scope is built after the system it installs and destroyed
    // before it.
    EngineTest::LocatorScope scope_{&system_};
};

TEST_P(RendererFallbackChain, FollowsTheDefaultChain) {
    const ChainCase& c = GetParam();
    system_.Start(c.args);
    std::string previous = NameOf(Engine::System::GetRenderer());
    ASSERT_EQ(previous, c.start);

    for (const std::string& expected : c.fallbacks) {
        SCOPED_TRACE(previous + " -> " + expected);
        // The log is cleared per step, so indexes 0 and 1 always refer to the renderer being
        // replaced now.
        log_.clear();
        std::shared_ptr<Engine::Renderer> next = system_.FallBackRenderer();
        EXPECT_EQ(NameOf(next), expected);
        // The locator and the drawing code must both hold the very object that was returned.
        EXPECT_EQ(Engine::System::GetRenderer(), next);
        EXPECT_EQ(Engine::GetCurrentRenderer(), next);
        // The failed renderer is destroyed and gone before the next is made:
        // a Direct3D renderer frees the one Direct3D library as it goes.
        ASSERT_GE(log_.size(), 2u);
        EXPECT_EQ(log_[0], previous + " destroy device");
        EXPECT_EQ(log_[1], "~" + previous);
        // The null renderer is not made through a Device factory, so it has no "made" line to
        // check.
        if (expected != "null") {
            EXPECT_EQ(log_.back(), expected + " made");
        }
        // No fallback step ever builds the OpenGL renderer again.
        for (const std::string& entry : log_) EXPECT_NE(entry, "gl made");
        // The next step expects this renderer's destruction lines.
        previous = expected;
    }

    // Nothing follows the last link; the renderer stays.
    const std::shared_ptr<Engine::Renderer> last = Engine::System::GetRenderer();
    log_.clear();
    // Called twice, to show that repeated calls at the end of the chain keep returning nothing and
    // change nothing.
    EXPECT_EQ(system_.FallBackRenderer(), nullptr);
    EXPECT_EQ(system_.FallBackRenderer(), nullptr);
    EXPECT_EQ(Engine::System::GetRenderer(), last);
    EXPECT_EQ(Engine::GetCurrentRenderer(), last);
    EXPECT_EQ(NameOf(last), "null");
    // An empty log means the null renderer was neither destroyed nor replaced.
    EXPECT_TRUE(log_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    RendererFallback, RendererFallbackChain,
    ::testing::Values(
        ChainCase{"Direct3D9Fails", {}, {}, "d3d9", {"d3d8", "null"}},
        ChainCase{"Direct3D8Absent", {}, {"d3d8"}, "d3d9", {"null"}},
        ChainCase{"NoDirect3D", {}, {"d3d9", "d3d8"}, "null", {}},
        ChainCase{"NullRendererIsLast", {"-null_renderer"}, {}, "null", {}},
        ChainCase{"OpenGlFallsToTheStartOfTheChain", {"-gl"}, {}, "gl", {"d3d9", "d3d8", "null"}},
        ChainCase{"OpenGlWithoutDirect3D9", {"-gl"}, {"d3d9"}, "gl", {"d3d8", "null"}},
        // A switched Direct3D 8 goes on down the chain, not back to 9.
        ChainCase{"SwitchedDirect3D8Fails", {"-dx8"}, {}, "d3d8", {"null"}},
        // A switched device that was never made: the renderer stands for the
        // link the default chain made.
        ChainCase{"SwitchedDirect3D9Absent", {"-dx9"}, {"d3d9"}, "d3d8", {"null"}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// A renderer put straight into the locator, rather than made by the chain, has nothing to fall
// back to. FallBackRenderer returns nothing and the renderer stays. After Clear, the answer is
// still nothing.
TEST(RendererFallback, ARendererSetOutsideTheChainIsKept) {
    MainLoopTest::LoopLocator locator;
    EngineTest::LocatorScope scope(&locator);
    auto renderer = std::make_shared<NamedRenderer>("set", nullptr);
    locator.SetRenderer(renderer);
    EXPECT_EQ(locator.FallBackRenderer(), nullptr);
    EXPECT_EQ(Engine::System::GetRenderer(), renderer);
    locator.Clear();
    EXPECT_EQ(locator.FallBackRenderer(), nullptr);
}

// The whole program under the offscreen video driver, its Direct3D devices
// refusing to start on the window.
struct StartCase {
    const char* name;
    // The d3d8 factory returns no renderer at all.
    bool direct3D8Absent;
    // The d3d8 renderer is made, but its device fails on the window.
    bool direct3D8Fails;
    const char* startsWith;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class RendererFallbackStart : public ::testing::TestWithParam<StartCase> {
protected:
    // The offscreen SDL driver lets a window open without a display, and the fake desktop gives it
    // fixed sizes. The user data folder is saved here so TearDown can restore it after
    // RunApplication.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const Platform::Desktop desktop = MainLoopTest::MakeDesktop(
            MainLoopTest::kDesktopWidth, MainLoopTest::kDesktopHeight, MainLoopTest::kWorkArea);
        Platform::SetDesktopForTests(&desktop);
        savedUserData_ = Engine::GetUserDataFolder();
    }
    void TearDown() override {
        Engine::SetUserDataFolder(savedUserData_);
        Platform::SetDesktopForTests(nullptr);
    }

    EngineTest::TempFolder folder_;
    // runtime_ is declared after folder_, so the temporary folder exists before the variable
    // points at it.
    EngineTest::ScopedEnv runtime_{"XDG_RUNTIME_DIR", folder_.Path().string()};
    // Restores the current folder when the test ends.
    EngineTest::ScopedCurrentFolder currentFolder_{fs::current_path()};
    std::wstring savedUserData_;
};

TEST_P(RendererFallbackStart, TheApplicationStartsWithARendererThatHasADevice) {
    const StartCase& c = GetParam();
    std::vector<std::shared_ptr<MainLoopTest::SpyRenderer>> made;
    std::shared_ptr<MainLoopTest::LoopApplication> app;
    std::shared_ptr<Engine::Renderer> startedWith;
    std::shared_ptr<Engine::Renderer> currentAtStart;

    Engine::ServiceFactories f;
    f.createApplication = [&](std::shared_ptr<Engine::IApplication>& member) {
        app = std::make_shared<MainLoopTest::LoopApplication>();
        // A random suffix makes the product name differ between runs.
        app->product = "Fallback" + std::to_string(std::random_device()());
        app->prefersFullscreen = false;
        // The application quits after one frame. The turn limit bounds the loop, and hitTurnLimit
        // is checked afterwards.
        app->quitAfterFrames = 1;
        app->turnLimit = 10000;
        // This captures both renderer handles at the moment the application starts, after any
        // fallback has already happened.
        app->onStart = [&] {
            startedWith = Engine::System::GetRenderer();
            currentAtStart = Engine::GetCurrentRenderer();
        };
        member = app;
    };
    f.createInputManager = [] { return Engine::Win32InputManager::Create(); };
    f.createCursorManager = [] { return std::make_shared<EngineTest::FakeCursorManager>(nullptr); };
    f.createMainLoop = [] { return std::make_shared<Engine::WinMainLoop>(); };
    f.createSoundManager = [] { return std::make_shared<EngineTest::FakeSound>(nullptr); };
    f.renderers.direct3D9 = [&] {
        // d3d9 is always made with a failing device, so in every case the start has to move on
        // past it.
        made.push_back(std::make_shared<MainLoopTest::SpyRenderer>("d3d9", true));
        return made.back();
    };
    f.renderers.direct3D8 = [&]() -> std::shared_ptr<Engine::Renderer> {
        if (c.direct3D8Absent) return nullptr;
        made.push_back(std::make_shared<MainLoopTest::SpyRenderer>("d3d8", c.direct3D8Fails));
        return made.back();
    };
    const fs::path root = folder_.Path();
    // User data goes under the temporary folder.
    f.userDataRoot = [root] { return Engine::WidenString(root.string()); };

    {
        // The system and its locator scope end with this block, which is what the check of an
        // empty current renderer after it relies on.
        Engine::WinSystem system;
        EngineTest::LocatorScope scope(&system);
        system.SetFactories(std::move(f));
        char program[] = "game";
        char* argv[] = {program, nullptr};
        // A count of 1 means no switch, so the default chain decides.
        EXPECT_EQ(system.RunApplication(1, argv, 0), 0);
    }

    ASSERT_TRUE(app);
    EXPECT_FALSE(app->hitTurnLimit);
    EXPECT_EQ(app->frames, 1);
    EXPECT_EQ(NameOf(startedWith), c.startsWith);
    EXPECT_EQ(currentAtStart, startedWith);
    // Each device was tried once; only the one that started took the window.
    for (const auto& spy : made) {
        SCOPED_TRACE(spy->name);
        EXPECT_EQ(spy->deviceAttempts, 1);
        // A device that failed got no display modes and no vsync, while the one that started got
        // both.
        EXPECT_EQ(spy->modes.empty(), spy->deviceFails);
        EXPECT_EQ(spy->vsync, !spy->deviceFails);
    }
    // d3d8 is made only when its factory returns a renderer.
    EXPECT_EQ(made.size(), c.direct3D8Absent ? 1u : 2u);
    EXPECT_EQ(Engine::GetCurrentRenderer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    RendererFallback, RendererFallbackStart,
    ::testing::Values(StartCase{"BothDirect3DDevicesFail", false, true, "null"},
                      StartCase{"Direct3D8Absent", true, false, "null"},
                      StartCase{"Direct3D8Starts", false, false, "d3d8"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

}  // namespace
