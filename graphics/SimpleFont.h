#pragma once
// The bitmap font: glyphs are rectangles of one image, described by a font
// descriptor file (FontDescriptor). The resource manager creates one per
// manifest font, sets its options and loads it; it is then shared and drawn
// on the main thread only (the glyph map is not locked).
//
// Text is drawn either pixel-aligned in device pixels (the fast path: no
// smoothing, an unscaled unrotated transform, and not forced off it by full
// screen without a back render target) or as transformed glyph quads.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "graphics/FontGlyph.h"

namespace Engine {

class Image;

class SimpleFont : public Font {
public:
    SimpleFont();
    ~SimpleFont() override;

    // Reads the descriptor at `path` and fetches its glyph image from the
    // installed image source; `id` is not used. True when the image came
    // back texture-current.
    bool Load(const std::string& id, const std::string& path) override;

    // Metrics scaled by the height scale.
    float GetAscentValue() const override;
    float GetAscentPadding() const override;
    float GetDescentValue() const override;
    float GetLineHeight() const override;
    float GetLineSpacingOffset() const override;
    float GetLineAdvance() const override;
    // Advances scaled by the width scale; 0 for characters without a glyph.
    // No kerning is applied.
    float MeasureText(const std::wstring& text) override;
    float MeasureChar(wchar_t c) override;
    float MeasureCharAfter(wchar_t c, wchar_t previous) override;
    // A character without a glyph is drawn as underscores (and `text` is
    // changed to show them) when the font has "_", else skipped; either way
    // it keeps that stand-in glyph from then on.
    void RenderText(Graphics& g, float x, float y, const Transform2D& transform, std::wstring& text,
                    const Color& color) override;
    bool HasGlyph(wchar_t c) override;

    // Scaled offsets of a character that has a glyph; 0 for one that has not.
    float GetGlyphOffsetX(wchar_t c) const;
    float GetGlyphOffsetY(wchar_t c) const;

    // Set before loading, from the manifest.
    void SetScales(float widthScale, float heightScale);
    void SetForceUppercase(bool on) { mForceUppercase = on ? 1 : 0; }
    void SetSmoothGlyphs(bool on) { mSmoothGlyphs = on ? 1 : 0; }
    // Makes every advance at least offset x + width + 1 for glyphs whose
    // offset x is at most 10.
    void SetWidenAdvances(bool on) { mWidenAdvances = on ? 1 : 0; }

private:
    using GlyphMap = std::map<wchar_t, std::shared_ptr<FontGlyph>>;

    const FontGlyph* FindGlyph(wchar_t c) const;
    wchar_t Cased(wchar_t c) const;
    // Walks `text` through the substitution rule and calls `draw` for every
    // glyph to draw, in order.
    template <class DrawGlyph>
    void ForEachDrawnGlyph(std::wstring& text, DrawGlyph draw);
    void RenderTextAligned(Graphics& g, float x, float y, std::wstring& text, const Color& color);
    void RenderTextTransformed(Graphics& g, float x, float y, const Transform2D& transform,
                               std::wstring& text, const Color& color);
    // The glyph rectangle as fractions of the font image.
    void SourceRect(const FontGlyph& glyph, float& x, float& y, float& w, float& h) const;

    std::string mDescriptorPath;
    std::wstring mLayerImageName;
    GlyphMap mGlyphs;
    int32_t mPointSize = 0;  // read and kept
    std::shared_ptr<Image> mImage;
    float mWidthScale = 1.0f;
    float mHeightScale = 1.0f;
    uint8_t mForceUppercase = 0;
    uint8_t mSmoothGlyphs = 0;
    uint8_t mWidenAdvances = 0;
};

}  // namespace Engine
