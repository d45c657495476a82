#pragma once
// What the images and combiners of either Direct3D device ask of the current
// renderer beyond the renderer interface. The devices themselves are
// D3DRendererOf<Api> (D3DRendererOf.h).
#include <memory>

#include "graphics/RendererCommon.h"

namespace Engine {

class D3DRenderer : public RendererCommon {
public:
    ~D3DRenderer() override;

    // Cached for the active stage; D3DTSS_TEXCOORDINDEX.
    virtual void SetTexCoordIndex(int index) = 0;
};

// The current renderer when it is a Direct3D renderer; empty otherwise.
std::shared_ptr<D3DRenderer> GetCurrentD3DRenderer();

}  // namespace Engine
