#pragma once
// The records and index codes that cross the renderer interface. Colours are
// packed 0xAARRGGBB words; where a record also carries the red/blue-exchanged
// word (0xAABBGGRR) it is for devices that read that order.
#include <cstdint>

#include "foundation/FloatRect.h"
#include "foundation/Matrix3.h"

namespace Engine {

struct LineVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;  // 0 for 2-D lines
    uint32_t color = 0;
    uint32_t swappedColor = 0;
};

// One vertex of a textured triangle list; z is always 0.
struct QuadVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t swappedColor = 0;
};

// Source rectangles of ImageQuad and ImageInstance are fractions of the
// image: (0, 0, 1, 1) is the whole image.
struct ImageQuad {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    FloatRect source;
    uint32_t color = 0;
};

// A width x height quad centred on the origin of `matrix`.
struct ImageInstance {
    Matrix3 matrix;
    float width = 0.0f;
    float height = 0.0f;
    FloatRect source;
    uint32_t color = 0;
};

// A field is used only when its flag is set.
struct ImageDrawOptions {
    enum Flags {
        kWidth = 1,
        kHeight = 2,
        kColor = 4,
        kSourceRect = 8,  // rect in the image's own pixels
        kTexCoords = 16,  // rect as raw texture coordinates; ignored with kSourceRect
        kBlend = 32,      // blendEnable decides blending; without it blending is on
    };

    int flags = 0;
    float width = 0.0f;
    float height = 0.0f;
    uint32_t color = 0;
    FloatRect rect;
    uint8_t blendEnable = 0;
};

// BlendFactorIndex
enum BlendFactor {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSrcColor = 2,
    kBlendInvSrcColor = 3,
    kBlendSrcAlpha = 4,
    kBlendInvSrcAlpha = 5,
    kBlendDestAlpha = 6,
    kBlendInvDestAlpha = 7,
    kBlendDestColor = 8,
    kBlendInvDestColor = 9,
    kBlendConstant = 10,
    kBlendInvConstant = 11,
};

// AlphaCompareFunc
enum AlphaCompare {
    kCompareNever = 0,
    kCompareLess = 1,
    kCompareEqual = 2,
    kCompareLessEqual = 3,
    kCompareGreater = 4,
    kCompareNotEqual = 5,
    kCompareGreaterEqual = 6,
    kCompareAlways = 7,
};

// TextureFilterIndex (0 and 1 are both point sampling)
enum TextureFilter { kFilterPoint = 0, kFilterLinear = 2 };

// TextureWrapIndex
enum TextureWrap { kWrapRepeat = 0, kWrapClamp = 1 };

// TextureOpIndex
enum TextureOp {
    kOpModulate = 0,
    kOpAdd = 1,
    kOpSubtract = 2,
    kOpSelectIncoming = 3,
    kOpSelectTexture = 4,
};

// FillModeIndex
enum FillMode { kFillPoints = 0, kFillWireframe = 1, kFillSolid = 2 };

// RendererApiKind
enum RendererApi { kApiNone = -1, kApiDirect3D = 0, kApiOpenGl = 1 };

// BlendModeValue: 0xFFssdd00 names a source and destination factor; 1 is
// additive (4, 1); anything else is normal alpha blending (4, 5).
inline void DecodeBlendMode(uint32_t mode, int& source, int& destination) {
    if ((mode & 0xFF0000FFu) == 0xFF000000u) {
        source = static_cast<int>((mode >> 16) & 0xFFu);
        destination = static_cast<int>((mode >> 8) & 0xFFu);
    } else {
        source = kBlendSrcAlpha;
        destination = mode == 1 ? kBlendOne : kBlendInvSrcAlpha;
    }
}

}  // namespace Engine
