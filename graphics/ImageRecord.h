#pragma once
// The manifest attributes of an image that the image itself reads. The
// resource manager's image record derives from it and owns it; an image only
// points at it.
#include <cstdint>

namespace Engine {

struct ImageRecord {
    // "W" and "H": the scaled size, -1 when the manifest gives none. The
    // image stores its computed scaled size here.
    float width = -1.0f;
    float height = -1.0f;
    uint8_t iPhoneSpecific = 0;    // "iPhoneSpecific"
    float iPhoneScale = 0.46875f;  // "iPhoneScale"
};

}  // namespace Engine
