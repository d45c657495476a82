#pragma once
// The resources screen controls look up by name.
#include <string>

namespace Engine {
class Font;
class Image;
}  // namespace Engine

// The image of a name the resource manager knows; null for names it would
// only declare on the spot, and for images that do not load.
Engine::Image* FindKnownImage(const std::string& name);
// Null when the font is not declared or does not load.
Engine::Font* FindFont(const std::string& id);
