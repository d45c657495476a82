#include "platform/win32/WinMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/Latin1Text.h"

namespace {

bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool CanShowOnDesktop() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    // Before the video starts SDL can still show a box, given a display.
    if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

Uint32 BoxFlags(UINT type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING:
            return SDL_MESSAGEBOX_WARNING;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
    const std::string body = Platform::Latin1ToUtf8(text ? text : "");
    const std::string title = Platform::Latin1ToUtf8(caption ? caption : "Error");
    // The owner window is not passed on: SDL parents a box only to its own
    // windows, and a box without a parent behaves the same.
    if (CanShowOnDesktop() &&
        SDL_ShowSimpleMessageBox(BoxFlags(type), title.c_str(), body.c_str(), nullptr) == 0)
        return IDOK;
    std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
    std::fflush(stderr);
    return IDOK;
}
