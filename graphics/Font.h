#pragma once
// The font the drawing context measures and draws text with. This base
// answers as an empty font: no metrics, no width, draws nothing. The bitmap
// font (SimpleFont) implements it.
#include <string>

#include "foundation/Color.h"
#include "foundation/Transform2D.h"

namespace Engine {

class Graphics;

class Font {
public:
    Font() = default;
    virtual ~Font();

    // Reads the font from `path`; `id` is the font's resource id. The empty
    // font loads nothing.
    virtual bool Load(const std::string& id, const std::string& path);
    virtual float GetAscentValue() const;
    virtual float GetAscentPadding() const;
    // Line height minus ascent.
    virtual float GetDescentValue() const;
    virtual float GetLineHeight() const;
    virtual float GetLineSpacingOffset() const;
    // Line height plus the line spacing offset.
    virtual float GetLineAdvance() const;
    virtual float MeasureText(const std::wstring& text);
    virtual float MeasureChar(wchar_t c);
    // The width of `c` drawn after `previous`.
    virtual float MeasureCharAfter(wchar_t c, wchar_t previous);
    // Draws `text` with the left end of its baseline at (x, y), relative to
    // the context's origin, which the font reaches through `g`. The font may
    // change `text` (characters it has no glyph for).
    virtual void RenderText(Graphics& g, float x, float y, const Transform2D& transform,
                            std::wstring& text, const Color& color);
    virtual bool HasGlyph(wchar_t c);

    // Filled by the resource manager: the descriptor path once loaded, and
    // the font's resource id.
    void SetFilePath(const std::string& path) { mFilePath = path; }
    const std::string& GetFilePath() const { return mFilePath; }
    void SetResourceId(const std::string& id) { mResourceId = id; }
    const std::string& GetResourceId() const { return mResourceId; }

protected:
    // Pixels.
    int mAscent = 0;
    int mAscentPadding = 0;
    int mHeight = 0;
    int mLineSpacingOffset = 0;
    std::string mFilePath;
    std::string mResourceId;
};

}  // namespace Engine
