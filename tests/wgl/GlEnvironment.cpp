#include "wgl/GlEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/wgl/Wgl.h"

namespace WglTest {
namespace {

std::string gUnavailable;

// Video stays up for the whole program with one OpenGL window open, so SDL
// keeps the GL library loaded: Mesa's allocations then stay reachable instead
// of turning into leak reports each time the driver is unloaded.
class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            gUnavailable = std::string("no SDL video: ") + SDL_GetError();
            return;
        }
        Platform::PrepareGlWindowAttributes();
        anchor_ = SDL_CreateWindow("anchor", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!anchor_)
            gUnavailable =
                std::string("offscreen OpenGL is not available here (Mesa EGL): ") + SDL_GetError();
    }

private:
    SDL_Window* anchor_ = nullptr;
};

const ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace

const std::string& GlUnavailableReason() {
    return gUnavailable;
}

}  // namespace WglTest
