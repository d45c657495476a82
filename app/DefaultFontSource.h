#pragma once
// Supplies the font a widget draws with until it picks its own: the resource
// manager's default font.

namespace Engine {

class Font;

class DefaultFontSource {
public:
    virtual ~DefaultFontSource() = default;
    // Null when no font is declared; not owned by the caller.
    virtual Font* GetDefaultFont() = 0;
};

}  // namespace Engine
