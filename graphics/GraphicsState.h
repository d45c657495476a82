#pragma once
// The drawing state of a drawing context, copied as a whole when a context
// is copied, saved on its stack or recorded with a GUI command.
#include <cstdint>

#include "foundation/Color.h"
#include "foundation/FloatRect.h"
#include "graphics/RendererRecords.h"

namespace Engine {

class Font;

struct GraphicsState {
    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    FloatRect mClipRect;  // absolute: the origin is already applied
    Color mColor;
    Font* mFont = nullptr;  // borrowed
    int32_t mBlendSource = kBlendSrcAlpha;
    int32_t mBlendDest = kBlendInvSrcAlpha;
    // Set by callers before they draw and carried with the state; the
    // drawing context never reads it.
    uint8_t mAuxFlag = 0;
    uint8_t mLinearFiltering = 1;
    uint8_t mPixelSnapping = 0;
    uint8_t mBlendingEnabled = 1;
    int32_t mWrapMode = kWrapClamp;

    void Assign(const GraphicsState& other) { *this = other; }
};

}  // namespace Engine
