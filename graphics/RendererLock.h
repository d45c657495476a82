#pragma once
// Scope guard around texture and render-target work: holds the current
// renderer's device lock for the scope. It keeps the renderer it locked and
// unlocks that same one, even when the current renderer changes meanwhile.
// Made while no renderer exists, it does nothing.
#include <memory>

namespace Engine {

class Renderer;

class RendererLock {
public:
    RendererLock();
    ~RendererLock();
    RendererLock(const RendererLock&) = delete;
    RendererLock& operator=(const RendererLock&) = delete;

private:
    std::shared_ptr<Renderer> mRenderer;
};

}  // namespace Engine
