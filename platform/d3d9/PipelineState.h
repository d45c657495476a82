#pragma once
// Every state the software device keeps between draws, with the Direct3D 9
// defaults a new or reset device starts from.
#include "platform/d3d9/D3D9Types.h"

namespace SoftD3D {

constexpr DWORD kMaxStages = 8;
constexpr DWORD kMaxSamplers = 16;
constexpr DWORD kRenderStateCount = 210;
constexpr DWORD kStageStateCount = 33;
constexpr DWORD kSamplerStateCount = 14;

struct PipelineState {
    DWORD renderStates[kRenderStateCount];
    DWORD stageStates[kMaxStages][kStageStateCount];
    DWORD samplerStates[kMaxSamplers][kSamplerStateCount];
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
    D3DMATRIX textureTransforms[kMaxStages];
    D3DMATERIAL9 material;
    D3DVIEWPORT9 viewport;
    DWORD fvf;

    // Defaults of a new device; the depth test is on when the device made
    // its own depth surface, as the runtime does.
    void SetDefaults(bool autoDepthStencil, UINT targetWidth, UINT targetHeight);

    DWORD Render(D3DRENDERSTATETYPE state) const { return renderStates[state]; }
    DWORD Stage(DWORD stage, D3DTEXTURESTAGESTATETYPE type) const {
        return stageStates[stage][type];
    }
    DWORD Sampler(DWORD sampler, D3DSAMPLERSTATETYPE type) const {
        return samplerStates[sampler][type];
    }
};

D3DMATRIX IdentityMatrix();

}  // namespace SoftD3D
