/*
 * Lays out and draws a localised or raw text. The text is looked up by key, unescaped and stored,
 * and any change of text or wrap width marks the layout dirty. Relayout, run from Draw, splits the
 * text into lines by measured wrapping or at line feeds. It records each line's width, the widest
 * line and the total height. Draw places each line by alignment within the box and steps down by
 * the font's line advance. Colour setters recompute the draw colour at once.
 */
#include "scene/TRenderableString.h"

#include <algorithm>

#include "foundation/IGlyphMeasure.h"
#include "foundation/ITextTable.h"
#include "foundation/Strings.h"
#include "foundation/TextWrap.h"
#include "foundation/UnescapeText.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Engine {

namespace {

// The font as the line wrapper measures it.
class FontMeasure final : public IGlyphMeasure {
public:
    explicit FontMeasure(Font& font) : mFont(font) {}
    float MeasureChar(wchar_t c) override { return mFont.MeasureChar(c); }

private:
    // Held by reference; the measure lives only for one Relayout call.
    Font& mFont;
};

std::wstring LookUpText(const std::string& key) {
    std::wstring text;
    // Without a text table, the result stays empty.
    if (ITextTable* table = GetTextTable()) table->TryGetText(key, text);
    return text;
}

}  // namespace

TRenderableString::TRenderableString(const std::string& textKey, Font* font)
    : mTextKey(textKey), mFont(font) {
    TakeText(LookUpText(textKey));
}

std::unique_ptr<TClipContent> TRenderableString::Clone() const {
    // The copy keeps the same unowned font pointer and the cached lines.
    return std::make_unique<TRenderableString>(*this);
}

void TRenderableString::TakeText(std::wstring text) {
    // Raw texts are unescaped here as well.
    UnescapeText(text);
    mText = std::move(text);
    mLayoutDirty = 1;
}

void TRenderableString::SetText(const std::string& textKey) {
    mTextKey = textKey;
    TakeText(LookUpText(textKey));
}

void TRenderableString::SetRawText(const std::wstring& text) {
    mTextKey.clear();
    TakeText(text);
}

void TRenderableString::SetClipColor(const Color& color) {
    mClipColor = color;
    mDrawColor = ModulateColors(mTextColor, mClipColor);
}

void TRenderableString::SetTextColor(const Color& color) {
    mTextColor = color;
    mDrawColor = ModulateColors(mTextColor, mClipColor);
}

void TRenderableString::SetTextColorRGBA(int r, int g, int b, int a) {
    SetTextColor(Color(r, g, b, a));
}

void TRenderableString::SetWrapWidth(float width) {
    // Setting the same width again does not dirty the layout.
    if (width == mWrapWidth) return;
    mWrapWidth = width;
    mLayoutDirty = 1;
}

void TRenderableString::SetBoxSize(float width, float height) {
    mBoxWidth = width;
    // The box only moves lines in Draw, so the layout stays valid.
    mBoxHeight = height;
}

void TRenderableString::Relayout() {
    if (mLayoutDirty == 0) return;
    // The lines are cleared before the early return, so a missing font or empty text leaves no
    // lines and zero sizes.
    mLayoutDirty = 0;
    mLines.clear();
    mWidestLine = 0.0f;
    mTotalHeight = 0.0f;
    if (mFont == nullptr || mText.empty()) return;

    std::vector<std::wstring> raw;
    if (mWrapWidth > 0.0f) {
        FontMeasure measure(*mFont);
        WrapTextLines(raw, &measure, mText, mWrapWidth);
    } else {
        // A final line feed gives a last empty line.
        SplitString(mText, raw, L"\n", false);
    }
    // Three lines with an advance of 20 give 60. The empty last line after a final line feed
    // counts as well.
    mTotalHeight = mFont->GetLineAdvance() * static_cast<float>(raw.size());
    for (std::wstring& line : raw) {
        const float width = mFont->MeasureText(line);
        mWidestLine = std::max(mWidestLine, width);
        mLines.emplace_back(std::move(line), width);
    }
}

void TRenderableString::Draw(Graphics& graphics, const Transform2D& matrix) {
    if (mFont == nullptr || mText.empty()) return;
    Relayout();
    graphics.SetDrawColor(mDrawColor);
    graphics.SetCurrentFont(mFont);

    const float boxWidth = mBoxWidth > 0.0f ? mBoxWidth : 0.0f;
    const float boxHeight = mBoxHeight > 0.0f ? mBoxHeight : 0.0f;
    float y = 0.0f;
    // With a box height of 100 and text 60 high: top gives -50, centre -30, bottom -10. Any other
    // value starts at 0.
    switch (mVAlign) {
        case 1:
            y = -boxHeight / 2.0f;
            break;
        case 0:
            y = (boxHeight - mTotalHeight) / 2.0f - boxHeight / 2.0f;
            break;
        case 2:
            y = boxHeight - mTotalHeight - boxHeight / 2.0f;
            break;
        default:
            break;
    }
    // Moves down from the top edge of the first line by the font's ascent.
    y += mFont->GetAscentValue();
    for (Line& line : mLines) {
        float x = 0.0f;
        switch (mHAlign) {
            case -1:
                x = -boxWidth / 2.0f;
                break;
            case 0:
                x = (boxWidth - line.second) / 2.0f - boxWidth / 2.0f;
                break;
            case 1:
                x = boxWidth - line.second - boxWidth / 2.0f;
                break;
            default:
                break;
        }
        mFont->RenderText(graphics, x, y, matrix, line.first, mDrawColor);
        y += mFont->GetLineAdvance();
    }
}

}  // namespace Engine
