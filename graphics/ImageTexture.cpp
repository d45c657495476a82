#include "graphics/ImageTexture.h"

namespace Engine {

ImageTexture::~ImageTexture() = default;

}  // namespace Engine
