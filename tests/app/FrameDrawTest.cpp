// The drawing half of a frame, against a renderer that records its calls:
// the widget tree drawn into the back render target and copied onto the
// window, or drawn straight onto the window through the zoom mapping with
// letterbox bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppBaseTestSupport.h"
#include "ServicesScope.h"
#include "TestWidget.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/SpyRenderers.h"

namespace AppBaseTest {
namespace {

using Engine::Testing::Arg;
using Engine::Testing::Call;

// A renderer spy whose render-target support and full-screen state are set by each test, and which
// stores the viewport it is given so that GetViewport hands back the last one set.
class FrameSpy : public Engine::Testing::SpyRenderer {
public:
    bool renderTargets = true;
    bool fullscreen = false;
    // Starts at 640x480; the direct-draw frames are expected to end by setting the viewport back
    // to this value.
    int viewport[4] = {0, 0, 640, 480};

    bool SupportsRenderTargets() const override { return renderTargets; }
    bool IsFullscreen() const override { return fullscreen; }
    void SetViewport(int x, int y, int w, int h) override {
        viewport[0] = x;
        viewport[1] = y;
        viewport[2] = w;
        viewport[3] = h;
        // Passed on to the base as well, so the call is still logged after being stored.
        SpyRenderer::SetViewport(x, y, w, h);
    }
    void GetViewport(int* x, int* y, int* w, int* h) const override {
        *x = viewport[0];
        *y = viewport[1];
        *w = viewport[2];
        *h = viewport[3];
    }
    // Logs only m[3][0] and m[3][1], the translation, so expected strings such as
    // SetWorldMatrix(200,0) compare offsets alone; the scale shows up through SetDrawScale
    // instead.
    void SetWorldMatrix(const Engine::Matrix4* m) override {
        Log(Call("SetWorldMatrix", m->m[3][0], m->m[3][1]));
    }
};

// Writes "cursor" into the renderer's own log, so the cursor's place among the frame's renderer
// calls can be checked.
class CursorSpy : public Engine::ICursorManager {
public:
    explicit CursorSpy(FrameSpy* renderer) : mRenderer(renderer) {}
    void CreateOsCursors() override {}
    void DestroyOsCursors() override {}
    void DrawCursor(Engine::Graphics&) override { mRenderer->Log("cursor"); }

private:
    FrameSpy* mRenderer;
};

class FrameDrawTest : public AppFixture {
protected:
    // The renderer goes to the locator and becomes the current renderer before the services scope
    // is built; the 1024x768 game area is the logical size all expected numbers are scaled from.
    void SetUp() override {
        AppFixture::SetUp();
        renderer_ = std::make_shared<FrameSpy>();
        locator_.SetRenderer(renderer_);
        Engine::SetCurrentRenderer(renderer_);
        zoom_->SetGameArea(1024, 768);
        Engine::WidgetServices services;
        services.zoomManager = zoom_;
        services_ = std::make_unique<EngineTest::ServicesScope>(services);
    }

    void TearDown() override {
        // The services scope is ended before the base fixture tears down, the reverse of the order
        // SetUp built them.
        services_.reset();
        AppFixture::TearDown();
    }

    // A started application showing one screen that fills a rectangle and
    // records an outline for the window-coordinate pass.
    TestAppBase& StartApp(bool renderTargets) {
        // Set before StartApplication so the start sees it; with true the first test expects a
        // back render target to exist.
        renderer_->renderTargets = renderTargets;
        TestAppBase& app = MakeApp();
        app.StartApplication();
        screen_ = EngineTest::TestWidget::Make("screen", &widgetLog_, 0, 0, 1024, 768);
        screen_->onRender = [](EngineTest::TestWidget&) {};
        app.PushScreen(screen_, false);
        // PushScreen queues the screen, and one zero-length step lets the push take effect before
        // any frame is drawn.
        app.AdvanceFrame(0.0f);
        return app;
    }

    // Every source of the window size is set to the same value. For 1600x900 full screen the scale
    // is 900/768 = 1.17188, so the game area is 1200 wide and sits at x = (1600-1200)/2 = 200.
    void ShowIn(int width, int height, bool fullscreen) {
        zoom_->SetWindowSize(width, height, fullscreen);
        zoom_->ResetView();
        renderer_->fullscreen = fullscreen;
        os_->desktopWidth = width;
        os_->desktopHeight = height;
    }

    // The frame's calls that tell its shape.
    std::vector<std::string> Frame(TestAppBase& app) {
        // Clearing first means only this frame's calls are returned.
        renderer_->Clear();
        app.RenderFrame();
        // Calls are kept by their name before the '('. "cursor" has no '(', so find returns npos
        // and substr keeps the whole string.
        static const std::set<std::string> kept = {"SetRenderTarget",  "BeginFrame",
                                                   "EndFrame",         "ClearColorBuffer",
                                                   "ClearDepthBuffer", "SetDrawScale",
                                                   "SetWorldMatrix",   "SetViewport",
                                                   "ResetClipRect",    "FillRectWithMatrix",
                                                   "OutlineRect",      "DrawImageAtWithOptions",
                                                   "SetClearColor",    "cursor"};
        std::vector<std::string> calls;
        for (const std::string& call : renderer_->calls)
            if (kept.count(call.substr(0, call.find('(')))) calls.push_back(call);
        return calls;
    }

    std::unique_ptr<EngineTest::ServicesScope> services_;
    std::shared_ptr<FrameSpy> renderer_;
    EngineTest::Log widgetLog_;
    std::shared_ptr<EngineTest::TestWidget> screen_;
};

// What the test screen draws: a filled rectangle straight away and an outline
// recorded for the replay.
void DrawScreen(Engine::Graphics& g) {
    g.SetDrawColor(Engine::Color(0, 0, 255, 255));
    // This is logged as FillRectWithMatrix with translation 25,40, the centre of the rectangle:
    // 10+30/2 = 25 and 20+40/2 = 40.
    g.FillRectangle(10, 20, 30, 40);
    // This outline is recorded rather than drawn at once. In the expected lists it comes after the
    // fill, and in the direct case it comes after the viewport and scale have been switched.
    Engine::GuiGraphics::Acquire(g)->OutlineRect(1, 2, 3, 4, 0xFF00FF00u);
}

TEST_F(FrameDrawTest, TheBackRenderTargetIsDrawnThenCopiedOntoTheWindowWithoutBars) {
    TestAppBase& app = StartApp(true);
    ASSERT_NE(app.GetBackRenderTarget(), nullptr);
    screen_->onRender = [](EngineTest::TestWidget&) {
        Engine::Graphics g;
        DrawScreen(g);
    };
    // With a back render target the scene is drawn at scale 1 into the target. The copy is then
    // placed at (200,0) with size 1200x900, and no letterbox bars are filled.
    ShowIn(1600, 900, true);
    const std::vector<std::string> expected = {
        "SetDrawScale(1,1)",
        "SetClearColor(0xFF000000)",
        "SetRenderTarget(ptr)",
        "BeginFrame()",
        "ClearColorBuffer()",
        "FillRectWithMatrix([1,0,0,1,25,40],30,40,0xFF0000FF)",
        "OutlineRect(1,2,3,4,0xFF00FF00)",
        "EndFrame()",
        "SetRenderTarget(null)",
        "BeginFrame()",
        "DrawImageAtWithOptions(ptr,200,0) flags=43 size=1200x900 color=0x00000000 "
        "rect=(0,0,1024,768) blend=0",
        "EndFrame()",
    };
    EXPECT_EQ(Frame(app), expected);
    EXPECT_EQ(widgetLog_.back(), "screen draw");
}

// Describes one window shape for direct drawing: the mapping calls expected after the clears, and
// the bar fills expected just before EndFrame.
struct DirectCase {
    const char* label;
    int width, height;
    bool fullscreen;
    std::vector<std::string> mapping;  // scale and translation of the game area
    // The bars are black fills centred in the unused strips; the list is empty when the window
    // matches the game area.
    std::vector<std::string> bars;
};

TEST_F(FrameDrawTest, WithoutABackRenderTargetTheGameIsDrawnThroughTheZoomMappingWithBars) {
    // In the wide case the scale is 900/768 and 200-pixel strips are left on each side, centred at
    // x 100 and 1500. In the tall case the scale is 1, and the 256 spare rows are split 128 above
    // and 128 below, with the bars centred at y 64 and 960.
    const DirectCase cases[] = {
        {"wide full screen",
         1600,
         900,
         true,
         {"SetDrawScale(1.17188,1.17188)", "SetWorldMatrix(200,0)"},
         {"FillRectWithMatrix([1,0,0,1,100,450],200,900,0xFF000000)",
          "FillRectWithMatrix([1,0,0,1,1500,450],200,900,0xFF000000)"}},
        {"tall full screen",
         1024,
         1024,
         true,
         {"SetDrawScale(1,1)", "SetWorldMatrix(0,128)"},
         {"FillRectWithMatrix([1,0,0,1,512,64],1024,128,0xFF000000)",
          "FillRectWithMatrix([1,0,0,1,512,960],1024,128,0xFF000000)"}},
        {"windowed", 1024, 768, false, {"SetDrawScale(1,1)", "SetWorldMatrix(0,0)"}, {}},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.label);
        TestAppBase& app = StartApp(false);
        screen_->onRender = [](EngineTest::TestWidget&) {
            Engine::Graphics g;
            DrawScreen(g);
        };
        ShowIn(c.width, c.height, c.fullscreen);
        // The viewport and display rects are read from the zoom manager after ShowIn, so the
        // expected SetViewport call and the second SetDrawScale call (display size over the game
        // area) follow whatever it computed for this window.
        const Engine::ViewRect& viewport = zoom_->GetSecondViewRecord();
        const Engine::ViewRect& display = zoom_->GetDisplayRecord();
        std::vector<std::string> expected = {
            "SetDrawScale(1,1)", "SetClearColor(0xFF000000)", "SetRenderTarget(null)",
            "BeginFrame()",      "ClearColorBuffer()",        "ClearDepthBuffer()",
        };
        expected.insert(expected.end(), c.mapping.begin(), c.mapping.end());
        // The fill is drawn in the game mapping. The mapping is then reset, the replayed outline
        // is drawn with the zoom manager's viewport and scale, and the spy's 640x480 viewport and
        // the clip rect are restored before the bars.
        const std::vector<std::string> rest = {
            "FillRectWithMatrix([1,0,0,1,25,40],30,40,0xFF0000FF)",
            "SetWorldMatrix(0,0)",
            "SetDrawScale(1,1)",
            Call("SetViewport", static_cast<int>(viewport.x), static_cast<int>(viewport.y),
                 static_cast<int>(viewport.width), static_cast<int>(viewport.height)),
            Call("SetDrawScale", static_cast<float>(display.width / 1024),
                 static_cast<float>(display.height / 768)),
            "OutlineRect(1,2,3,4,0xFF00FF00)",
            "SetDrawScale(1,1)",
            "SetViewport(0,0,640,480)",
            "ResetClipRect()",
        };
        expected.insert(expected.end(), rest.begin(), rest.end());
        // The bars come after ResetClipRect, at scale 1 and with a zero world offset.
        expected.insert(expected.end(), c.bars.begin(), c.bars.end());
        expected.push_back("EndFrame()");
        EXPECT_EQ(Frame(app), expected);
    }
}

TEST_F(FrameDrawTest, TheCursorIsDrawnOverTheSceneWhileThePointerIsInTheWindow) {
    auto input = EngineTest::LoggingInputManager::Make(nullptr, true, false);
    locator_.SetInputManager(input);
    locator_.SetCursorManager(std::make_shared<CursorSpy>(renderer_.get()));
    TestAppBase& app = StartApp(true);
    ShowIn(1024, 768, false);
    const std::vector<std::string> calls = Frame(app);
    // The cursor is drawn second to last, right before EndFrame, so it lands over everything else
    // in the frame.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "cursor");
    EXPECT_EQ(calls.back(), "EndFrame()");
}

// A widget with a view of its own: the top-left quarter of the game area.
class ZoomedWidget : public EngineTest::TestWidget {
public:
    // No log is given, so this widget records nothing of its own.
    ZoomedWidget() : TestWidget("zoomed", nullptr) {}
    // Both views are the top-left quarter (512x384), so whichever one is used gives scale 1024/512
    // = 2.
    void GetViewTransform(Engine::ViewRects& out) const override {
        out.zoomedIn = Engine::ViewRect(0, 0, 512, 384);
        out.zoomedOut = Engine::ViewRect(0, 0, 512, 384);
    }
};

TEST_F(FrameDrawTest, AWidgetsOwnViewSetsTheMappingOnlyWithoutABackRenderTarget) {
    TestAppBase& app = StartApp(false);
    ShowIn(1024, 768, false);
    ZoomedWidget widget;
    renderer_->Clear();
    // The scale is reset to 1 first, then the widget's scale 2 and an origin of 0,0 are applied.
    app.ApplyWidgetView(&widget);
    EXPECT_EQ(renderer_->calls, (std::vector<std::string>{"SetDrawScale(1,1)", "SetDrawScale(2,2)",
                                                          "SetWorldMatrix(0,0)"}));
    // Back to the top screen's view.
    renderer_->Clear();
    // With no widget the top screen's full 1024x768 view is applied, giving scale 1.
    app.ApplyWidgetView(nullptr);
    EXPECT_EQ(renderer_->calls, (std::vector<std::string>{"SetDrawScale(1,1)", "SetDrawScale(1,1)",
                                                          "SetWorldMatrix(0,0)"}));

    TestAppBase& withTarget = StartApp(true);
    renderer_->Clear();
    withTarget.ApplyWidgetView(&widget);
    // When the application has a back render target, applying a widget's view logs no renderer
    // calls at all.
    EXPECT_TRUE(renderer_->calls.empty());
}

// ShowIn is never called, so the zoom manager has no window size, yet the frame still runs through
// to EndFrame.
TEST_F(FrameDrawTest, AFrameIsDrawnEvenBeforeTheWindowHasASize) {
    TestAppBase& app = StartApp(false);
    const std::vector<std::string> calls = Frame(app);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "EndFrame()");
}

}  // namespace
}  // namespace AppBaseTest
