#pragma once
// Version-8 values and records turned into version-9 ones and back.
#include "platform/d3d8/D3D8.h"

namespace SoftD3D8 {

// Texture stages of the version-8 fixed-function pipeline.
constexpr DWORD kMaxStages8 = 8;

// Where a version-8 texture-stage state lives on the version-9 device.
struct StageStateTarget {
    enum Kind { kRefused, kStage, kSampler };
    Kind kind;
    // A D3DTEXTURESTAGESTATETYPE for kStage, a D3DSAMPLERSTATETYPE for kSampler.
    DWORD type;
};
StageStateTarget MapStageState(D3DTEXTURESTAGESTATETYPE type);

// D3DBLEND_ZERO through D3DBLEND_SRCALPHASAT: version 8 has no blend-factor codes.
bool IsVersion8Blend(DWORD value);

// False for parameters version 8 refuses: a windowed device with a
// presentation interval other than the default.
bool ToParameters9(const D3DPRESENT_PARAMETERS8& in, D3DPRESENT_PARAMETERS* out);
D3DPRESENT_PARAMETERS8 ToParameters8(const D3DPRESENT_PARAMETERS& in);

D3DCAPS8 ToCaps8(const D3DCAPS9& in);
D3DVIEWPORT9 ToViewport9(const D3DVIEWPORT8& in);
D3DMATERIAL9 ToMaterial9(const D3DMATERIAL8& in);
D3DSURFACE_DESC8 ToDesc8(const D3DSURFACE_DESC& in);

}  // namespace SoftD3D8
