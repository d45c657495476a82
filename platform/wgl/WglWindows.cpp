/*
 * Maps a device context to an SDL window in two steps, first device context to HWND and then HWND
 * to SDL_Window, using resolvers the program installs. A single mutex guards both resolvers, so a
 * lookup never sees one half-replaced by a setter on another thread. ResolveOpenGlWindow narrows
 * the lookup to windows created for OpenGL.
 */
#include "platform/wgl/WglWindows.h"

#include <SDL.h>

#include <mutex>

namespace {
std::mutex gResolverMutex;
std::function<SDL_Window*(HWND)> gWindowResolver;
std::function<HWND(HDC)> gDcResolver;
}  // namespace

namespace Platform {
void SetGlWindowResolver(std::function<SDL_Window*(HWND)> resolver) {
    std::lock_guard<std::mutex> lock(gResolverMutex);
    gWindowResolver = std::move(resolver);
}

void SetGlDcResolver(std::function<HWND(HDC)> resolver) {
    std::lock_guard<std::mutex> lock(gResolverMutex);
    gDcResolver = std::move(resolver);
}

SDL_Window* ResolveGlWindow(HDC dc) {
    if (!dc) return nullptr;
    // The lock is held while the resolvers run. Because std::mutex is not recursive, a resolver
    // that calls a setter or a lookup would deadlock.
    std::lock_guard<std::mutex> lock(gResolverMutex);
    // With no device-context resolver installed, the device-context value itself is taken as the
    // HWND.
    HWND window = gDcResolver ? gDcResolver(dc) : static_cast<HWND>(dc);
    if (!window || !gWindowResolver) return nullptr;
    return gWindowResolver(window);
}

SDL_Window* ResolveOpenGlWindow(HDC dc) {
    SDL_Window* window = ResolveGlWindow(dc);
    if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return nullptr;
    return window;
}
}  // namespace Platform
