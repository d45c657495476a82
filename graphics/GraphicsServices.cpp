#include "graphics/GraphicsServices.h"

#include <atomic>
#include <mutex>

#include "graphics/Renderer.h"

namespace Engine {

namespace {

// The loader thread reads the renderer (RendererLock) while the main thread
// may replace it, so the pointer is guarded.
std::mutex gRendererMutex;
std::shared_ptr<Renderer> gRenderer;

std::atomic<int> gGameWidth{1024};
std::atomic<int> gGameHeight{768};

}  // namespace

std::shared_ptr<Renderer> GetCurrentRenderer() {
    std::lock_guard<std::mutex> guard(gRendererMutex);
    return gRenderer;
}

void SetCurrentRenderer(std::shared_ptr<Renderer> renderer) {
    std::shared_ptr<Renderer> previous;
    {
        std::lock_guard<std::mutex> guard(gRendererMutex);
        previous = std::move(gRenderer);
        gRenderer = std::move(renderer);
    }
    // The old renderer, if this was its last owner, dies outside the lock.
}

int GetGameWidth() {
    return gGameWidth.load(std::memory_order_relaxed);
}

int GetGameHeight() {
    return gGameHeight.load(std::memory_order_relaxed);
}

void SetGameSize(int width, int height) {
    gGameWidth.store(width, std::memory_order_relaxed);
    gGameHeight.store(height, std::memory_order_relaxed);
}

}  // namespace Engine
