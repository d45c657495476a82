#pragma once
// The single-line text field (the game's player-name entry): a caret and an
// optional selection, horizontal scrolling that keeps the caret in view, a
// blinking caret and an inverted selection, word-wise caret moves,
// double-click word selection, clipboard copy/cut/paste, one level of undo,
// a maximum length and an optional mask character. A listener approves keys,
// characters and every new text.
//
// Without a font the field neither draws nor edits. Colour table: 0
// background, 1 border, 2 text, 3 selection and caret, 4 selected text.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/Widget.h"

namespace Engine {

class EditListener;
class Font;

class EditWidget : public Widget {
public:
    static constexpr int kBlinkPeriod = 40;

    // The listener is not owned and may be null (everything is accepted).
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    // A full redraw when the background is not opaque: what lies below
    // shows through.
    void RequestRedraw() override;
    void Tick() override;
    void Render(Graphics& g) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnPointerEnter() override;
    void OnPointerLeave() override;
    void OnKeyPressed(int key) override;
    void OnCharTyped(wchar_t ch) override;
    void OnPointerDown(int x, int y, int buttonIndex, int clickCount) override;
    void OnPointerDrag(int x, int y) override;
    void OnPointerUp(int x, int y, int buttonIndex, int clickCount) override;

    // One key (virtual-key code, character 0) or one typed character (key 0).
    virtual void ProcessKeyInput(int key, wchar_t ch);
    virtual void SelectWordAtCaret();
    // The font is not owned; the extra measuring font (may be null) is, and
    // replaces the extra fonts held so far.
    virtual void ChooseFont(Font* font, std::unique_ptr<Font> extraFont);
    // Caret at the end, the whole text selected.
    virtual void AssignText(const std::wstring& text, bool scrollToStart);
    virtual std::wstring CurrentText();
    // Alphanumeric in the system locale, or the underscore.
    virtual bool IsWordChar(wchar_t ch);
    // The caret index nearest x; y plays no part.
    virtual int IndexAtPoint(int x, int y);
    virtual void PlaceAndScroll(float x, float y, int width, int height);
    // Scrolls until the caret lies in the field, 10 characters a step with
    // big steps, else 1.
    virtual void ScrollToCaret(bool bigSteps);

    // Applied at the next edit; -1 is unlimited.
    void LimitLength(int maxLength) { mMaxLength = maxLength; }
    // 0: none.
    void SetMaskChar(wchar_t mask) { mMaskChar = mask; }
    // Text wider than this many pixels is cut; -1: none.
    void SetMaxPixelWidth(int width) { mMaxPixelWidth = width; }
    void SetDrawBackground(bool draw) { mDrawBackground = draw; }
    void SetDrawBorder(bool draw) { mDrawBorder = draw; }
    void SetShowSelectionWithoutFocus(bool show) { mShowSelectionWithoutFocus = show; }

    int GetId() const { return mId; }
    Font* GetFont() const { return mFont; }
    const std::wstring& GetText() const { return mText; }
    // The text, or as many mask characters.
    std::wstring GetDisplayText() const;
    int GetCaret() const { return mCaret; }
    // -1: no anchor.
    int GetAnchor() const { return mAnchor; }
    bool HasSelection() const { return mAnchor != -1 && mAnchor != mCaret; }
    int GetFirstVisible() const { return mFirstVisible; }
    bool IsCaretVisible() const { return mCaretVisible; }

private:
    struct ExtraFont {
        std::unique_ptr<Font> font;
        int limit = -1;
    };
    // Everything a key may change, so that a refused text puts it all back.
    struct EditState {
        std::wstring text;
        int caret = 0;
        int anchor = -1;
        int firstVisible = 0;
        std::wstring undoText;
        int undoCaret = 0;
        int undoAnchor = 0;
        int lastEdit = 0;
    };

    EditState SaveState() const;
    void RestoreState(const EditState& state);
    // The selection's ends, clamped to the text.
    int SelectionStart() const;
    int SelectionEnd() const;
    // Removes the selection; the caret goes to its start.
    void DeleteSelection();
    // Width of the first `count` characters of the display text.
    float PrefixWidth(const std::wstring& display, int count) const;
    void CopySelection();
    // Inserts the clipboard's first line; false when the clipboard is empty.
    bool Paste();
    void CutToLimits();

    int mId;
    EditListener* mListener;
    std::wstring mText;
    wchar_t mMaskChar = 0;
    Font* mFont = nullptr;
    std::vector<ExtraFont> mExtraFonts;
    int mCaret = 0;
    int mAnchor = -1;
    int mFirstVisible = 0;
    int mMaxLength = -1;
    int mMaxPixelWidth = -1;
    bool mCaretVisible = false;
    int mBlinkCounter = 0;
    int mBlinkPeriod = kBlinkPeriod;
    bool mDrawBackground = true;
    bool mDrawBorder = true;
    bool mShowSelectionWithoutFocus = false;
    // Set by a double click until the button is released.
    bool mWordDrag = false;
    std::wstring mUndoText;
    int mUndoCaret = 0;
    int mUndoAnchor = 0;
    // Where the last typed or deleted character was; a run at consecutive
    // positions makes one undo step.
    int mLastEdit = 0;
};

}  // namespace Engine
