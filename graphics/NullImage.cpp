/*
 * Sets the 1 x 1 size that the null image's overrides never alter.
 */
#include "graphics/NullImage.h"

namespace Engine {

NullImage::NullImage() {
    mWidth = 1;
    mHeight = 1;
}

}  // namespace Engine
