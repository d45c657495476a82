#pragma once
// A localised text as clip content: looked up by key in the application's
// text table, unescaped, split into lines (at line feeds, or wrapped to a
// width) and drawn line by line, aligned within an optional box centred on
// the clip's origin. The layout is rebuilt lazily at the next draw after a
// change of text or wrap width.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Color.h"
#include "scene/TClipContent.h"

namespace Engine {

class Font;

class TRenderableString : public TRenderable {
public:
    using Line = std::pair<std::wstring, float>;  // text, width

    // `font` is not owned: resources own fonts. A key without a text in the
    // table gives an empty text, which draws nothing.
    TRenderableString(const std::string& textKey, Font* font);

    std::unique_ptr<TClipContent> Clone() const override;
    void Draw(Graphics& graphics, const Transform2D& matrix) override;
    // Stores the clip colour and recomputes the draw colour.
    void SetClipColor(const Color& color) override;

    void SetText(const std::string& textKey);
    // Takes the text as it is (unescaped) and forgets the key.
    void SetRawText(const std::wstring& text);
    void SetTextColor(const Color& color);
    void SetTextColorRGBA(int r, int g, int b, int a);
    // The clip colour last pushed by the owning clip, not the text colour.
    const Color& GetTextColor() const { return mClipColor; }
    Font* GetFont() const { return mFont; }
    // 0 does not wrap.
    void SetWrapWidth(float width);
    // -1 left, 0 centre, 1 right.
    void SetHAlign(int align) { mHAlign = align; }
    // 1 top, 0 centre, 2 bottom.
    void SetVAlign(int align) { mVAlign = align; }
    void SetBoxSize(float width, float height);

    // Rebuilds the lines when the layout is dirty.
    void Relayout();

    const std::string& GetTextKey() const { return mTextKey; }
    const std::wstring& GetText() const { return mText; }
    const Color& GetDrawColor() const { return mDrawColor; }
    int GetHAlign() const { return mHAlign; }
    int GetVAlign() const { return mVAlign; }
    float GetWrapWidth() const { return mWrapWidth; }
    bool IsLayoutDirty() const { return mLayoutDirty != 0; }
    const std::vector<Line>& GetLines() const { return mLines; }
    float GetWidestLine() const { return mWidestLine; }
    float GetTotalHeight() const { return mTotalHeight; }

private:
    void TakeText(std::wstring text);

    std::string mTextKey;
    std::wstring mText;
    Font* mFont;
    Color mTextColor{255, 255, 255, 255};
    Color mClipColor{255, 255, 255, 255};
    Color mDrawColor{255, 255, 255, 255};
    int32_t mHAlign = -1;
    int32_t mVAlign = 1;
    float mWrapWidth = 0.0f;
    float mBoxWidth = 0.0f;
    float mBoxHeight = 0.0f;
    uint8_t mLayoutDirty = 1;
    std::vector<Line> mLines;
    float mWidestLine = 0.0f;
    float mTotalHeight = 0.0f;
};

}  // namespace Engine
