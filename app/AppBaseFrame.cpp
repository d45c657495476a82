// One pass of the main loop as the application sees it: StepFrame (the
// clock, the frame time and the update chain) and RenderFrame (the widget
// tree drawn into the back render target, or straight onto the window through
// the zoom mapping with letterbox bars), and the screenshot of the back
// render target.
#include <vector>

#include "app/AppBase.h"
#include "app/ICursorManager.h"
#include "app/IMusicInterface.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/OSServices.h"
#include "app/SoundManager.h"
#include "app/System.h"
#include "app/TapEffect.h"
#include "app/WidgetManager.h"
#include "foundation/Matrix4.h"
#include "foundation/OSFunctions.h"
#include "foundation/Paths.h"
#include "graphics/BmpWriter.h"
#include "graphics/Graphics.h"
#include "graphics/GuiGraphics.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "platform/win32/PathEncoding.h"

namespace Engine {

namespace {

// StepFrame and DrawScene share a frame count: DrawScene adds one per drawn frame, and StepFrame
// publishes the count as frames per second each time a second of clock time has gathered. The zoom
// manager's view and display rectangles drive all drawing: ApplyZoomMapping turns them into a draw
// scale and offset, DrawScene uses them to place the back render target or to map widgets onto the
// window, DrawLetterbox sizes its bars from the display rectangle, and ApplyWidgetView switches in
// a widget's own view before the mapping is redone.
constexpr uint32_t kClearColor = 0xFF000000u;
const wchar_t kScreenshotName[] = L"screenshot.bmp";

// Truncated toward zero; 0 for a value no int holds (NaN, a degenerate view).
int TruncateViewValue(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
    return static_cast<int>(value);
}

}  // namespace

float AppBase::StepFrame() {
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const uint32_t now = os ? os->GetTickMs() : GetTickMs();
    // Unsigned difference: right across the wrap of the 32-bit clock.
    const uint32_t elapsed = mHasPreviousTick ? now - mPreviousTick : 0u;
    // The first frame counts as 0 ms, since there is no earlier reading to subtract.
    mPreviousTick = now;
    mHasPreviousTick = true;

    float seconds = static_cast<float>(elapsed) * 0.001f;
    mFpsAccumulator += seconds;
    // Subtracting 1 keeps the remainder: with 0.98 s gathered and a 0.05 s frame, the accumulator
    // holds 1.03, the count is published and 0.03 carries into the next second.
    if (mFpsAccumulator >= 1.0f) {
        mFramesPerSecond = mFrameCounter;
        mFrameCounter = 0;
        mFpsAccumulator -= 1.0f;
    }
    // The raw time is kept before the clamp and the time scale: a 250 ms frame stores 0.25, is cut
    // to 0.1 and, at scale 0.5, reaches the update as 0.05.
    mLastFrameTime = seconds;
    if (seconds > kMaxFrameTime) seconds = kMaxFrameTime;
    seconds *= mTimeScale;
    // An inactive application skips the update chain, but the zoom manager below still steps with
    // the clamped, scaled time.
    if (IsActive()) AdvanceFrame(seconds);
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager())
        zoom->StepZoom(seconds);
    return seconds;
}

void AppBase::AdvanceFrame(float seconds) {
    ScreenManager::AdvanceFrame(seconds);
    // The screen manager always advances; widgets, the tap effect, music and sound fades freeze
    // while the application lacks focus.
    if (!HasFocus()) return;
    if (mWidgetManager) {
        mWidgetManager->StepWidgets();
        mWidgetManager->StepWidgetsTimed(seconds);
    }
    if (mTapEffect) mTapEffect->Update(seconds);
    if (const std::shared_ptr<IMusicInterface> music = System::GetMusicInterface())
        music->Update(seconds);
    if (const std::shared_ptr<SoundManager> sound = System::GetSoundManager())
        sound->UpdateFades(seconds);
}

void AppBase::RenderFrame() {
    if (mWidgetManager) mWidgetManager->FlagTreeForRedraw();
    DrawScene();
}

void AppBase::ApplyZoomMapping(Renderer& renderer) {
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!zoom) return;
    const ViewRect& source = zoom->GetViewRecord();
    const ViewRect& destination = zoom->GetDisplayRecord();
    // Before the window has a size there is no mapping to apply.
    if (!source.HasPositiveSize()) return;
    // Example: a 1024x768 view at the origin shown in a 1280x960 rectangle at x 128 gives scales
    // of 1.25 and an x offset of 128 - 0*1.25 + 0.5, truncated to 128.
    const double sx = destination.width / source.width;
    const double sy = destination.height / source.height;
    renderer.SetDrawScale(static_cast<float>(sx), static_cast<float>(sy));
    // Adding 0.5 before truncating rounds non-negative offsets to the nearest whole pixel, so 99.6
    // becomes 100.
    const Matrix4 world = TranslationMatrix4(
        static_cast<float>(TruncateViewValue(destination.x - source.x * sx + 0.5)),
        static_cast<float>(TruncateViewValue(destination.y - source.y * sy + 0.5)), 0.0f);
    renderer.SetWorldMatrix(&world);
}

void AppBase::DrawScene() {
    Renderer* renderer = GetRendererRaw();
    if (renderer == nullptr) return;
    Graphics g;
    const std::shared_ptr<GuiGraphics> gui = GuiGraphics::Acquire(g);
    // Pending commands are cleared first so each frame replays only what was queued during it,
    // after the widget tree in both paths.
    gui->ClearCommands();

    renderer->SetDrawScale(1.0f, 1.0f);
    renderer->SetClearColor(kClearColor);
    renderer->SetBlendingEnabled(true);
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const ViewRect source = zoom ? zoom->GetViewRecord() : ViewRect();
    const ViewRect destination = zoom ? zoom->GetDisplayRecord() : ViewRect();
    renderer->ResetFrameStats();

    const bool toBackRenderTarget = DrawsToBackRenderTarget();
    if (toBackRenderTarget) {
        renderer->SetRenderTarget(mBackRenderTarget.get());
        renderer->BeginFrame();
        renderer->ClearColorBuffer();
        if (mWidgetManager) mWidgetManager->DrawWidgets(g);
        gui->Replay();
        renderer->EndFrame();
        // A second frame is begun on the window without clearing it; the EndFrame after the cursor
        // and tap effect closes this frame.
        renderer->SetRenderTarget(nullptr);
        renderer->BeginFrame();

        // Copied onto the window without blending, scaled to the display.
        g.SetLinearFiltering(true);
        ImageDrawOptions options;
        options.flags = ImageDrawOptions::kWidth | ImageDrawOptions::kHeight |
                        ImageDrawOptions::kSourceRect | ImageDrawOptions::kBlend;
        options.width = static_cast<float>(destination.width);
        options.height = static_cast<float>(destination.height);
        // The source rectangle is the zoom view, so only the viewed part of the game image is
        // stretched to the display rectangle's size and position.
        options.rect =
            FloatRect(static_cast<float>(source.x), static_cast<float>(source.y),
                      static_cast<float>(source.width), static_cast<float>(source.height));
        options.blendEnable = 0;
        renderer->DrawImageAtWithOptions(mBackRenderTarget.get(), static_cast<float>(destination.x),
                                         static_cast<float>(destination.y), &options);
    } else {
        renderer->SetRenderTarget(nullptr);
        renderer->BeginFrame();
        renderer->ClearColorBuffer();
        renderer->ClearDepthBuffer();
        ApplyZoomMapping(*renderer);
        if (mWidgetManager) mWidgetManager->DrawWidgets(g);
        renderer->SetWorldMatrix(&IdentityMatrix4);
        renderer->SetDrawScale(1.0f, 1.0f);

        // Window-coordinate drawing goes through the viewport rectangle.
        const ViewRect viewport = zoom ? zoom->GetSecondViewRecord() : ViewRect();
        int savedX = 0;
        int savedY = 0;
        int savedWidth = 0;
        int savedHeight = 0;
        renderer->GetViewport(&savedX, &savedY, &savedWidth, &savedHeight);
        renderer->SetViewport(TruncateViewValue(viewport.x), TruncateViewValue(viewport.y),
                              TruncateViewValue(viewport.width),
                              TruncateViewValue(viewport.height));
        // GUI commands are scaled by the display's width and height over the game's; a zero game
        // size leaves the scale at 1.
        if (mGameWidth > 0 && mGameHeight > 0)
            renderer->SetDrawScale(static_cast<float>(destination.width / mGameWidth),
                                   static_cast<float>(destination.height / mGameHeight));
        gui->Replay();
        renderer->SetDrawScale(1.0f, 1.0f);
        renderer->SetViewport(savedX, savedY, savedWidth, savedHeight);
        renderer->ResetClipRect();
    }

    const std::shared_ptr<InputManager> input = System::GetInputManager();
    const std::shared_ptr<ICursorManager> cursor = System::GetCursorManager();
    if (input && cursor && input->IsPointerInClient()) cursor->DrawCursor(g);
    if (mTapEffect) mTapEffect->Draw(g);
    if (!toBackRenderTarget && renderer->IsFullscreen()) DrawLetterbox(g);
    renderer->EndFrame();
    ++mFrameCounter;
}

// Black bars over the parts of the desktop the game does not cover: left and
// right when the desktop is wider than the display rectangle, else top and
// bottom.
void AppBase::DrawLetterbox(Graphics& g) {
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!os || !zoom) return;
    g.SetBlendMode(0);
    g.SetDrawColor(Color(0, 0, 0, 255));
    const float width = static_cast<float>(os->GetDesktopWidth());
    const float height = static_cast<float>(os->GetDesktopHeight());
    const ViewRect& destination = zoom->GetDisplayRecord();
    // Example: a 1920x1080 desktop around a 1440x1080 display rectangle gives two 240-pixel side
    // bars; equal widths fall to the else branch and its top and bottom bars.
    if (width > destination.width) {
        const float bar = (width - static_cast<float>(destination.width)) * 0.5f;
        g.FillRectangle(0.0f, 0.0f, bar, height);
        g.FillRectangle(width - bar, 0.0f, bar, height);
    } else {
        const float bar = (height - static_cast<float>(destination.height)) * 0.5f;
        g.FillRectangle(0.0f, 0.0f, width, bar);
        g.FillRectangle(0.0f, height - bar, width, bar);
    }
}

void AppBase::ApplyWidgetView(Widget* widget) {
    // The back-target path draws widgets without any zoom mapping, so there is no view to switch.
    if (DrawsToBackRenderTarget()) return;
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    if (!zoom) return;
    ViewRects view;
    if (widget != nullptr) {
        widget->GetViewTransform(view);
    } else if (const ScreenHandle top = GetTopScreen()) {
        top->GetViewTransform(view);
    } else {
        view = zoom->GetDefaultViewRects();
    }
    // The rectangles are applied and the mapping recomputed before ApplyZoomMapping reads the
    // updated source and destination.
    zoom->ApplyViewRects(view);
    zoom->UpdateMapping();
    Renderer* renderer = GetRendererRaw();
    if (renderer == nullptr) return;
    renderer->SetDrawScale(1.0f, 1.0f);
    ApplyZoomMapping(*renderer);
}

std::wstring AppBase::GetScreenshotPath() {
    return GetUserDataFolder() + kScreenshotName;
}

void AppBase::SaveScreenshot() {
    if (!mBackRenderTarget) return;
    int width = 0;
    int height = 0;
    // A failed size query or an empty target writes no file.
    if (!mBackRenderTarget->GetTexturedSize(width, height) || width <= 0 || height <= 0) return;
    // Sizes multiply as size_t, so int cannot overflow: 1024x768 gives 786432 pixels, 3145728
    // bytes.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!mBackRenderTarget->GetPixels(pixels.data(), pixels.size() * sizeof(uint32_t))) return;
    // Rows flipped: the BMP stores the bottom row first.
    WriteBmpFile(pixels.data(), width, height, width * 4, Platform::WideToUtf8(GetScreenshotPath()),
                 true);
}

}  // namespace Engine
