#include <SDL.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/wgl/Wgl.h"
#include "platform/wgl/WglWindows.h"
#include "platform/win32/FramePacer.h"
#include "platform/win32/HandleTable.h"
#include "platform/win32/TestProbes.h"
#include "platform/win32/WinTime.h"

namespace Platform {
// An SDL context with the thread it is current on. WGL allows a context to be
// current on one thread at a time; SDL does not check, so the owner is kept here.
struct GlContext {
    SDL_GLContext sdl = nullptr;
    std::thread::id owner;  // default id: current nowhere
    // -1 until asked whether the driver draws in software (CurrentSoftware).
    int software = -1;
    // A software context's swap interval, which its swaps are paced by.
    int interval = 0;
    FramePacer pacer;
};
}  // namespace Platform

namespace {
std::mutex gContextMutex;
Platform::HandleTable<HGLRC, Platform::GlContext> gContexts;
thread_local HGLRC tCurrent = nullptr;

// Drops the thread's record when SDL no longer has that context current (its
// window was destroyed, which releases the context).
HGLRC SyncedCurrent() {
    if (!tCurrent) return nullptr;
    Platform::GlContext* current = gContexts.Find(tCurrent);
    if (!current || SDL_GL_GetCurrentContext() != current->sdl) {
        if (current) current->owner = std::thread::id();
        tCurrent = nullptr;
    }
    return tCurrent;
}

// Whether the current context's renderer is one of Mesa's software
// rasterisers (the renderer string names them).
bool DrawsInSoftware() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const char* renderer = reinterpret_cast<const char*>(name);
    for (const char* software : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(renderer, software)) return true;
    return false;
}

// The calling thread's current context when it draws in software, else null;
// with gContextMutex held. Software rasterisers do not wait for a refresh on
// swap (offscreen EGL takes an interval and ignores it, GLX on an X server
// refuses it), so such a context keeps its interval here and its swaps are
// paced by it, the driver's own interval left at 0; a GPU driver waits itself.
Platform::GlContext* CurrentSoftware() {
    Platform::GlContext* current = SyncedCurrent() ? gContexts.Find(tCurrent) : nullptr;
    if (!current) return nullptr;
    if (current->software < 0) current->software = DrawsInSoftware() ? 1 : 0;
    return current->software == 1 ? current : nullptr;
}

void ReleaseCurrent() {
    if (!SyncedCurrent()) return;
    SDL_GL_MakeCurrent(nullptr, nullptr);
    gContexts.Find(tCurrent)->owner = std::thread::id();
    tCurrent = nullptr;
}
}  // namespace

HGLRC wglCreateContext(HDC dc) {
    SDL_Window* window = Platform::ResolveOpenGlWindow(dc);
    if (!window) return nullptr;
    std::lock_guard<std::mutex> lock(gContextMutex);
    // SDL makes a new context current; WGL does not, so the previous one returns.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GLContext made = SDL_GL_CreateContext(window);
    SDL_GL_MakeCurrent(previous ? previousWindow : nullptr, previous);
    if (!made) return nullptr;
    auto record = std::make_unique<Platform::GlContext>();
    record->sdl = made;
    return gContexts.Add(std::move(record));
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
    SDL_Window* window = context ? Platform::ResolveOpenGlWindow(dc) : nullptr;
    std::lock_guard<std::mutex> lock(gContextMutex);
    // As on Windows, a failed call leaves the thread with no current context.
    if (!context) {
        ReleaseCurrent();
        return TRUE;
    }
    const std::thread::id self = std::this_thread::get_id();
    Platform::GlContext* record = gContexts.Find(context);
    if (!record || (record->owner != std::thread::id() && record->owner != self) || !window) {
        ReleaseCurrent();
        return FALSE;
    }
    if (SDL_GL_MakeCurrent(window, record->sdl) != 0) {
        ReleaseCurrent();
        return FALSE;
    }
    if (tCurrent && tCurrent != context) {
        if (Platform::GlContext* previous = gContexts.Find(tCurrent))
            previous->owner = std::thread::id();
    }
    record->owner = self;
    tCurrent = context;
    return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
    std::lock_guard<std::mutex> lock(gContextMutex);
    Platform::GlContext* record = gContexts.Find(context);
    if (!record) return FALSE;
    if (SyncedCurrent() == context) ReleaseCurrent();
    if (record->owner != std::thread::id()) return FALSE;  // current on another thread
    SDL_GL_DeleteContext(record->sdl);
    gContexts.Remove(context);
    return TRUE;
}

HGLRC wglGetCurrentContext() {
    std::lock_guard<std::mutex> lock(gContextMutex);
    return SyncedCurrent();
}

PROC wglGetProcAddress(const char* name) {
    if (!name || !wglGetCurrentContext()) return nullptr;
    // The swap-control pair is WGL's own, so no GL driver exports it.
    if (std::strcmp(name, "wglSwapIntervalEXT") == 0)
        return reinterpret_cast<PROC>(&wglSwapIntervalEXT);
    if (std::strcmp(name, "wglGetSwapIntervalEXT") == 0)
        return reinterpret_cast<PROC>(&wglGetSwapIntervalEXT);
    return reinterpret_cast<PROC>(SDL_GL_GetProcAddress(name));
}

BOOL wglSwapIntervalEXT(int interval) {
    std::lock_guard<std::mutex> lock(gContextMutex);
    if (!SyncedCurrent()) return FALSE;
    if (Platform::GlContext* software = CurrentSoftware()) {
        SDL_GL_SetSwapInterval(0);
        software->interval = interval;
        return TRUE;
    }
    return SDL_GL_SetSwapInterval(interval) == 0 ? TRUE : FALSE;
}

int wglGetSwapIntervalEXT() {
    std::lock_guard<std::mutex> lock(gContextMutex);
    if (!SyncedCurrent()) return 0;
    if (Platform::GlContext* software = CurrentSoftware()) return software->interval;
    return SDL_GL_GetSwapInterval();
}

BOOL SwapBuffers(HDC dc) {
    SDL_Window* window = Platform::ResolveOpenGlWindow(dc);
    if (!window) return FALSE;
    SDL_GL_SwapWindow(window);
    Platform::NoteFramePresented();
    uint32_t due = Platform::ClockMicroseconds();
    {
        std::lock_guard<std::mutex> lock(gContextMutex);
        if (Platform::GlContext* software = CurrentSoftware()) {
            // A negative interval asks for late swaps to tear; it waits as its size.
            const int interval = software->interval;
            const unsigned refreshes = interval < 0 ? 0u - unsigned(interval) : unsigned(interval);
            due = software->pacer.Schedule(refreshes, Platform::DisplayRefreshRate(window));
        }
    }
    Platform::WaitForClock(due);
    return TRUE;
}
