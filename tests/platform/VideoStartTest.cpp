#include "platform/win32/VideoStart.h"

#include <gtest/gtest.h>

namespace {

using Platform::Internal::IsFallbackWithoutScreen;

// SDL falls back to a driver without a screen when it finds no display; the
// same driver named in SDL_VIDEODRIVER is a choice. SDL reads the variable as
// a comma-separated list of names, ignoring case.
TEST(VideoStart, ADriverWithoutAScreenIsAFallbackUnlessAskedFor) {
    struct Case {
        const char* driver;
        const char* asked;
        bool fallback;
    } const cases[] = {
        {"offscreen", nullptr, true},      {"dummy", nullptr, true},
        {"offscreen", "", true},           {"offscreen", "x11", true},
        {"offscreen", "offscreen", false}, {"dummy", "dummy", false},
        {"offscreen", "OffScreen", false}, {"offscreen", "x11,offscreen", false},
        {"dummy", "x11,offscreen", true},  {"offscreen", "offscreen2,off", true},
        {"x11", nullptr, false},           {"wayland", "x11", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFallbackWithoutScreen(c.driver, c.asked), c.fallback)
            << (c.driver ? c.driver : "(none)") << " asked " << (c.asked ? c.asked : "(nothing)");
}

}  // namespace
