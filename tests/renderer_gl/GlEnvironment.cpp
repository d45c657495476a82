/*
 * Registers a gtest global environment that, before the first test, selects SDL's offscreen video
 * driver, registers the OpenGL module, runs the renderer factory, then creates one popup window.
 * gUnavailable holds a reason until that window exists, so WindowTest skips when the environment
 * did not run or creation failed.
 */
#include "GlEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Renderer/Renderer/OpenGl/GlModule.h"
#include "platform/win32/WinWindow.h"

namespace GlTest {
namespace {

std::string gUnavailable = "the test environment did not run";
HWND gWindow = nullptr;

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::RegisterOpenGlModule();
        Engine::CreateGlRenderer();  // makes the windows that follow OpenGL windows

        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.lpszClassName = L"RendererGlTest";
        RegisterClassExW(&windowClass);
        gWindow = CreateWindowExW(0, L"RendererGlTest", L"renderer_gl", WS_POPUP, 0, 0,
                                  kWindowWidth, kWindowHeight, nullptr, nullptr, nullptr, nullptr);
        gUnavailable = gWindow ? "" : "offscreen OpenGL is not available here (no OpenGL window)";
    }
};

// Registering during static initialisation lets gtest own the environment and run its SetUp before
// any test.
const ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace

const std::string& GlUnavailableReason() {
    return gUnavailable;
}

HWND GlWindow() {
    return gWindow;
}

}  // namespace GlTest
