/*
 * Implements a single-line text field. Approved keys and characters go to ProcessKeyInput, which
 * edits the text, caret and anchor, applies the length and pixel limits, scrolls, and then lets
 * the listener approve the result, putting back a saved state when it refuses. The selection runs
 * between the anchor and the caret, with an anchor of -1 meaning none. mFirstVisible is the first
 * character drawn, kept by ScrollToCaret so the caret stays within the inner width of the field
 * minus 8 pixels. One undo slot holds the text, caret and anchor before the last edit; a run of
 * typing or deleting at adjacent places shares one slot through mLastEdit.
 */
#include "app/EditWidget.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <stdexcept>
#include <utility>

#include "app/CursorKindControl.h"
#include "app/EditListener.h"
#include "app/InputManager.h"
#include "app/OSServices.h"
#include "app/System.h"
#include "app/WidgetServices.h"
#include "foundation/Strings.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace Engine {

namespace {

enum Key {
    kBackspace = 8,
    kEnter = 13,
    kShift = 16,
    kCtrl = 17,
    kAlt = 18,
    kEnd = 35,
    kHome = 36,
    kLeft = 37,
    kRight = 39,
    kDelete = 46,
    kFirstLetter = 65,
    kLastLetter = 90,
};

// Compared against the character passed to ProcessKeyInput; these are the codes Ctrl with C, V, X
// and Z produce.
enum Control : wchar_t {
    kCopy = 3,
    kPaste = 22,
    kCut = 24,
    kUndo = 26,
};

// (r, g, b) of the new field's colour table.
const int kDefaultPalette[] = {
    255, 255, 255,  // background
    0,   0,   0,    // border
    0,   0,   0,    // text
    0,   0,   0,    // selection and caret
    255, 255, 255,  // selected text
};

// The locale the user's environment names, as a locale object: classifying
// through it leaves the process locale alone. Main thread only.
const std::locale& SystemLocale() {
    // The statics cache the locale and rebuild it whenever the reported name changes; without OS
    // services the name is "C", and a name the library cannot build falls back to the classic
    // locale.
    static std::string cachedName;
    static std::locale cached = std::locale::classic();
    static bool made = false;
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const std::string name = os ? os->GetSystemLocaleName() : std::string("C");
    if (!made || name != cachedName) {
        try {
            cached = std::locale(name.c_str());
        } catch (const std::runtime_error&) {
            cached = std::locale::classic();
        }
        cachedName = name;
        made = true;
    }
    return cached;
}

// Lengths are int so they mix with caret and anchor, which can be -1.
int Length(const std::wstring& text) {
    return static_cast<int>(text.size());
}

}  // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mListener(listener) {
    // The count is the number of triples: 15 integers give entries 0 to 4.
    SetAcceptsFocus(true);
    SetPalette(kDefaultPalette, 5);
}

EditWidget::~EditWidget() = default;

void EditWidget::RequestRedraw() {
    // An opaque background takes the ordinary redraw; any alpha below 255 asks for the full
    // redraw.
    if (GetPaletteEntry(0).a == 255)
        Widget::RequestRedraw();
    else
        RequestFullRedraw();
}

void EditWidget::Tick() {
    Widget::Tick();
    if (!HasFocus()) return;
    // The counter rises before the test, so a period of 30 toggles the caret every 31 updates.
    if (++mBlinkCounter > mBlinkPeriod) {
        RequestRedraw();
        mBlinkCounter = 0;
        mCaretVisible = !mCaretVisible;
    }
}

void EditWidget::OnFocusGained() {
    Widget::OnFocusGained();
    // The caret shows at once on focus instead of waiting out a blink.
    mCaretVisible = true;
    mBlinkCounter = 0;
    RequestRedraw();
    // Text entry begins with this field and ends when focus is lost.
    if (const auto& input = WidgetServices::Current().inputManager) input->BeginTextEntry(this);
}

void EditWidget::OnFocusLost() {
    Widget::OnFocusLost();
    mCaretVisible = false;
    RequestRedraw();
    if (const auto& input = WidgetServices::Current().inputManager) input->EndTextEntry();
}

void EditWidget::OnPointerEnter() {
    // Kind 3 on entry and kind 0 on leave, whatever kind was in force before.
    if (const auto& cursor = WidgetServices::Current().cursor) cursor->SetCursorKind(3);
}

void EditWidget::OnPointerLeave() {
    if (const auto& cursor = WidgetServices::Current().cursor) cursor->SetCursorKind(0);
}

void EditWidget::OnKeyPressed(int key) {
    // Letters arrive as characters.
    if (key < kFirstLetter || key > kLastLetter) {
        // Non-letter keys reach the editing only with the listener's approval; the base gets every
        // key either way.
        if (mListener == nullptr || mListener->AcceptsKey(mId, key)) ProcessKeyInput(key, 0);
    }
    Widget::OnKeyPressed(key);
}

void EditWidget::OnCharTyped(wchar_t ch) {
    // Without a font, or for a character the font has no glyph for, the character is dropped
    // before the listener is asked.
    if (mFont == nullptr || !mFont->HasGlyph(ch)) return;
    if (mListener != nullptr && !mListener->AcceptsChar(mId, ch)) return;
    ProcessKeyInput(0, ch);
}

void EditWidget::OnPointerDown(int x, int y, int buttonIndex, int clickCount) {
    Widget::OnPointerDown(x, y, buttonIndex, clickCount);
    // A press drops the selection and moves the caret; a double click selects the word and marks a
    // word drag, so the release selects the word under the release point.
    mAnchor = -1;
    mCaret = IndexAtPoint(x, y);
    if (clickCount > 1) {
        mWordDrag = true;
        SelectWordAtCaret();
    }
    RequestRedraw();
    // A click scrolls one character at a time.
    ScrollToCaret(false);
}

void EditWidget::OnPointerDrag(int x, int y) {
    // The first drag move fixes the anchor where the press left the caret.
    if (mAnchor == -1) mAnchor = mCaret;
    mCaret = IndexAtPoint(x, y);
    RequestRedraw();
    ScrollToCaret(false);
}

void EditWidget::OnPointerUp(int x, int y, int /*buttonIndex*/, int /*clickCount*/) {
    // A click without dragging leaves anchor equal to caret, which is no selection.
    if (mAnchor == mCaret) mAnchor = -1;
    if (mWordDrag) {
        mAnchor = -1;
        mCaret = IndexAtPoint(x, y);
        mWordDrag = false;
        SelectWordAtCaret();
    }
    RequestRedraw();
}

std::wstring EditWidget::GetDisplayText() const {
    // Masking keeps the length, so indices into the text stay valid for the display.
    if (mMaskChar == 0) return mText;
    return std::wstring(mText.size(), mMaskChar);
}

int EditWidget::SelectionStart() const {
    // Clamping keeps both ends inside the text: anchor 7 and caret 2 in a 5-character text give 2
    // to 5.
    return std::clamp(std::min(mAnchor, mCaret), 0, Length(mText));
}

int EditWidget::SelectionEnd() const {
    return std::clamp(std::max(mAnchor, mCaret), 0, Length(mText));
}

void EditWidget::DeleteSelection() {
    const int start = SelectionStart();
    mText.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
    mCaret = start;
    mAnchor = -1;
}

float EditWidget::PrefixWidth(const std::wstring& display, int count) const {
    // Counts past the end measure the whole text and negative counts measure nothing.
    count = std::clamp(count, 0, Length(display));
    return mFont->MeasureText(display.substr(0, static_cast<size_t>(count)));
}

EditWidget::EditState EditWidget::SaveState() const {
    // A full snapshot, undo slot included, so a refused key leaves no trace.
    EditState state;
    state.text = mText;
    state.caret = mCaret;
    state.anchor = mAnchor;
    state.firstVisible = mFirstVisible;
    state.undoText = mUndoText;
    state.undoCaret = mUndoCaret;
    state.undoAnchor = mUndoAnchor;
    state.lastEdit = mLastEdit;
    return state;
}

void EditWidget::RestoreState(const EditState& state) {
    mText = state.text;
    mCaret = state.caret;
    mAnchor = state.anchor;
    mFirstVisible = state.firstVisible;
    mUndoText = state.undoText;
    mUndoCaret = state.undoCaret;
    mUndoAnchor = state.undoAnchor;
    mLastEdit = state.lastEdit;
}

void EditWidget::CopySelection() {
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    if (!os) return;
    const int start = SelectionStart();
    // Copying takes the displayed text, so a masked field copies mask characters.
    const std::wstring part = GetDisplayText().substr(static_cast<size_t>(start),
                                                      static_cast<size_t>(SelectionEnd() - start));
    // 8-bit text: each unit keeps its low byte.
    os->SetClipboardText(NarrowString(part));
}

bool EditWidget::Paste() {
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const std::wstring clip = os ? os->GetClipboardText() : std::wstring();
    // No OS services or an empty clipboard returns false with nothing changed.
    if (clip.empty()) return false;
    std::wstring insert;
    for (wchar_t ch : clip) {
        // Only the first line is pasted; characters without a glyph or refused by the listener are
        // skipped.
        if (ch == L'\r' || ch == L'\n') break;
        if (!mFont->HasGlyph(ch)) continue;
        if (mListener != nullptr && !mListener->AcceptsChar(mId, ch)) continue;
        insert += ch;
    }
    // The selection is replaced and true is returned even when every character was skipped.
    if (HasSelection()) DeleteSelection();
    const int at = std::clamp(mCaret, 0, Length(mText));
    mText.insert(static_cast<size_t>(at), insert);
    // Caret 3 and four inserted characters leave the caret at 7.
    mCaret = at + Length(insert);
    return true;
}

void EditWidget::CutToLimits() {
    // A negative maximum length sets no cap; pixel width then trims from the end, one character
    // per measure, using the main font only when there are no extra fonts.
    if (mMaxLength >= 0 && Length(mText) > mMaxLength)
        mText.resize(static_cast<size_t>(mMaxLength));
    if (mMaxPixelWidth > 0 && mExtraFonts.empty()) {
        while (!mText.empty() && mFont->MeasureText(mText) > static_cast<float>(mMaxPixelWidth))
            mText.pop_back();
    }
    for (const ExtraFont& extra : mExtraFonts) {
        // An extra font without a limit of its own uses the field's pixel width.
        const int limit = extra.limit > 0 ? extra.limit : mMaxPixelWidth;
        if (limit <= 0 || !extra.font) continue;
        while (!mText.empty() && extra.font->MeasureText(mText) > static_cast<float>(limit))
            mText.pop_back();
    }
}

void EditWidget::ProcessKeyInput(int key, wchar_t ch) {
    if (mFont == nullptr) return;
    // Modifier keys alone change nothing.
    if (key == kShift || key == kCtrl || key == kAlt) return;
    const auto& input = WidgetServices::Current().inputManager;
    const bool shift = input && input->IsShiftHeld();
    const bool ctrl = input && input->IsCtrlHeld();

    // The selection is normally cleared after the key unless shift is held; copy, undo and refused
    // characters keep it.
    bool clearSelectionAfter = !shift;
    bool textChanged = false;
    const EditState before = SaveState();
    // Shift with no selection starts one at the caret, so the movement below extends it.
    if (shift && mAnchor == -1) mAnchor = mCaret;

    if (ch == kCopy || ch == kCut) {
        if (HasSelection()) {
            CopySelection();
            if (ch == kCopy) {
                clearSelectionAfter = false;
            } else {
                DeleteSelection();
                textChanged = true;
            }
        }
    } else if (ch == kPaste) {
        if (Paste()) textChanged = true;
    } else if (ch == kUndo) {
        // Undo swaps with the slot, so a second undo redoes; mLastEdit -1 ends any typing run.
        std::swap(mText, mUndoText);
        std::swap(mCaret, mUndoCaret);
        std::swap(mAnchor, mUndoAnchor);
        mLastEdit = -1;
        clearSelectionAfter = false;
    } else {
        switch (key) {
            case kBackspace:
                if (mText.empty()) break;
                if (HasSelection()) {
                    DeleteSelection();
                    textChanged = true;
                } else if (mCaret > 0) {
                    // Grouping: at caret 5 this deletes index 4 and sets mLastEdit 3, so the next
                    // backspace at 4 matches 3 + 1 and keeps the undo slot from before the first
                    // one.
                    const int old = std::min(mCaret, Length(mText));
                    mText.erase(static_cast<size_t>(old - 1), 1);
                    mCaret = old - 1;
                    mAnchor = -1;
                    if (old != mLastEdit + 1) textChanged = true;
                    mLastEdit = old - 2;
                }
                break;
            case kEnter:
                // Enter submits the text and inserts nothing.
                if (mListener != nullptr) mListener->OnTextSubmitted(mId, mText);
                break;
            case kEnd:
                mCaret = Length(mText);
                break;
            case kHome:
                mCaret = 0;
                break;
            case kLeft:
                if (ctrl) {
                    while (mCaret > 0 && !IsWordChar(mText[mCaret - 1])) --mCaret;
                    while (mCaret > 0 && IsWordChar(mText[mCaret - 1])) --mCaret;
                } else if (shift || !HasSelection()) {
                    // The caret may reach -1 here; it is clamped after the switch.
                    --mCaret;
                } else {
                    // Left without shift on a selection collapses it to its start.
                    mCaret = SelectionStart();
                }
                break;
            case kRight: {
                if (ctrl) {
                    // "Next" is the character after the one at the caret, so
                    // the caret stops before the next word's first letter and
                    // the step below puts it on the word.
                    const int last = Length(mText) - 1;
                    while (mCaret < last && IsWordChar(mText[mCaret + 1])) ++mCaret;
                    while (mCaret < last && !IsWordChar(mText[mCaret + 1])) ++mCaret;
                }
                // With Ctrl in "ab cd" from caret 0, the loops stop at 2 and this step puts the
                // caret at 3, on "c"; without Ctrl or shift a selection collapses to its end.
                if (shift || !HasSelection())
                    ++mCaret;
                else
                    mCaret = SelectionEnd();
                break;
            }
            case kDelete:
                if (mText.empty()) break;
                if (HasSelection()) {
                    DeleteSelection();
                    textChanged = true;
                } else if (mCaret >= 0 && mCaret < Length(mText)) {
                    mText.erase(static_cast<size_t>(mCaret), 1);
                    if (mCaret != mLastEdit) textChanged = true;
                    mLastEdit = mCaret;
                }
                break;
            default:
                // A character is printable above 31 with a nonzero width in the font, and the
                // listener is asked again here.
                if (ch > 31 && mFont->MeasureChar(ch) > 0.0f &&
                    (mListener == nullptr || mListener->AcceptsChar(mId, ch))) {
                    if (!HasSelection()) {
                        mCaret = std::clamp(mCaret, 0, Length(mText));
                        mText.insert(static_cast<size_t>(mCaret), 1, ch);
                        // Typing at 3 sets mLastEdit 3 and the caret 4, so the next character at 4
                        // continues the run without a new undo state.
                        if (mCaret != mLastEdit + 1) textChanged = true;
                        mLastEdit = mCaret;
                    } else {
                        // Replacing a selection always starts a new undo state.
                        DeleteSelection();
                        mText.insert(static_cast<size_t>(mCaret), 1, ch);
                        textChanged = true;
                    }
                    ++mCaret;
                    mAnchor = -1;
                    ScrollToCaret(false);
                } else {
                    clearSelectionAfter = false;
                }
                break;
        }
    }

    // Limits apply after every key, caret moves included.
    CutToLimits();
    mCaret = std::clamp(mCaret, 0, Length(mText));
    // Cutting the text may leave the anchor past its end.
    if (mAnchor > Length(mText)) mAnchor = Length(mText);
    // A moved caret is shown and its blink restarts.
    if (mCaret != before.caret) {
        mBlinkCounter = 0;
        mCaretVisible = true;
    }
    // After a key the field scrolls ten characters at a time.
    ScrollToCaret(true);
    // An anchor equal to the caret is an empty selection and is dropped.
    if (clearSelectionAfter || mAnchor == mCaret) mAnchor = -1;

    bool flag = false;
    // The listener sees the final text; refusal restores the snapshot, while acceptance of a
    // changed text stores the state before the key as undo.
    const bool accepted = mListener == nullptr || mListener->AcceptsText(mId, mText, flag);
    if (!accepted) {
        RestoreState(before);
    } else if (textChanged) {
        mUndoText = before.text;
        mUndoCaret = before.caret;
        mUndoAnchor = before.anchor;
    }
    RequestRedraw();
}

void EditWidget::ScrollToCaret(bool bigSteps) {
    // Caret 3 with first visible 25 scrolls to 15, 5, then 0.
    const int step = bigSteps ? 10 : 1;
    while (mCaret < mFirstVisible) {
        mFirstVisible = std::max(0, mFirstVisible - step);
        RequestRedraw();
    }
    if (mFont == nullptr) return;
    const std::wstring display = GetDisplayText();
    // Fields narrower than 9 pixels never scroll right; the next start is capped at the last
    // character.
    while (mWidth >= 9 && PrefixWidth(display, mCaret) - PrefixWidth(display, mFirstVisible) >=
                              static_cast<float>(mWidth - 8)) {
        const int next = std::min(Length(display) - 1, mFirstVisible + step);
        // A glyph wider than the field at the first visible place: scrolling
        // further would not bring the caret in.
        if (next <= mFirstVisible) break;
        mFirstVisible = next;
        RequestRedraw();
    }
}

void EditWidget::ChooseFont(Font* font, std::unique_ptr<Font> extraFont) {
    mFont = font;
    // Every call replaces the extra fonts; the one passed in is owned by the field from here on.
    mExtraFonts.clear();
    if (extraFont) {
        ExtraFont extra;
        extra.font = std::move(extraFont);
        mExtraFonts.push_back(std::move(extra));
    }
}

void EditWidget::AssignText(const std::wstring& text, bool scrollToStart) {
    mText = text;
    mCaret = Length(mText);
    // Anchor 0 with the caret at the end spans the whole text.
    mAnchor = 0;
    if (scrollToStart)
        mFirstVisible = 0;
    else
        ScrollToCaret(true);
    RequestRedraw();
}

std::wstring EditWidget::CurrentText() {
    return mText;
}

bool EditWidget::IsWordChar(wchar_t ch) {
    // Underscore, or a letter or digit by the system locale's classification.
    return ch == L'_' || std::isalnum(ch, SystemLocale());
}

int EditWidget::IndexAtPoint(int x, int /*y*/) {
    if (mFont == nullptr) return 0;
    const std::wstring display = GetDisplayText();
    const int length = Length(display);
    const int first = std::clamp(mFirstVisible, 0, length);
    const float px = static_cast<float>(x);
    int index = 0;
    float before = 0.0f;  // width of the characters first .. i - 1
    for (int i = first; i < length; ++i) {
        const float through = mFont->MeasureText(
            display.substr(static_cast<size_t>(first), static_cast<size_t>(i - first + 1)));
        // The index passes character i once x is 5 pixels beyond its middle: with 10-pixel
        // characters from 0, character 0 has middle 5, so x 10 gives index 1.
        if ((before + through) / 2.0f + 5.0f <= px) index = i + 1;
        before = through;
    }
    return index;
}

void EditWidget::PlaceAndScroll(float x, float y, int width, int height) {
    Place(x, y, width, height);
    // A new width changes what fits, so the caret is brought back into view.
    ScrollToCaret(false);
}

void EditWidget::SelectWordAtCaret() {
    const int length = Length(mText);
    // A caret at or past the end selects nothing.
    if (mCaret < 0 || mCaret >= length) return;
    mAnchor = mCaret;
    while (mAnchor > 0 && IsWordChar(mText[mAnchor - 1])) --mAnchor;
    while (mCaret < length - 1 && IsWordChar(mText[mCaret + 1])) ++mCaret;
    // The caret ends after the word's last character: caret 0 in "ab cd" selects 0 to 2.
    if (mCaret < length) ++mCaret;
}

void EditWidget::Render(Graphics& g) {
    const auto& input = WidgetServices::Current().inputManager;
    // While touch is active the caret is never drawn.
    const bool caretVisible = mCaretVisible && !(input && input->IsTouchActive());
    if (mFont == nullptr) return;
    Widget::Render(g);
    const float width = static_cast<float>(mWidth);
    const float height = static_cast<float>(mHeight);
    const float lineHeight = mFont->GetLineHeight();
    // The line is centred vertically and the baseline sits one ascent below its top.
    const float top = (height - lineHeight) / 2.0f;
    const float baseline = mFont->GetAscentValue() + top;
    // The text area keeps 4 pixels at each side.
    const float inner = width - 8.0f;

    g.SetDrawColor(GetPaletteEntry(0));
    if (mDrawBackground) g.FillRectangle(0.0f, 0.0f, width, height);

    const std::wstring display = GetDisplayText();
    const int first = std::clamp(mFirstVisible, 0, Length(display));
    const std::wstring visible = display.substr(static_cast<size_t>(first));
    // Each pass works on the context's saved state, which comes back whole
    // afterwards (a recording context keeps recording).
    g.SaveState();
    g.SetCurrentFont(mFont);
    // The clip keeps text inside the inner area.
    g.IntersectClip(4.0f, 0.0f, inner, height);
    g.SetDrawColor(GetPaletteEntry(2));
    g.DrawText(visible, 4.0f, baseline, -1);
    g.RestoreState();

    const float firstWidth = PrefixWidth(display, first);
    float caretX = PrefixWidth(display, mCaret) - firstWidth;
    // With no selection the span is a 2-pixel bar at the caret, which is the caret itself; a
    // hidden caret moves caretX by 2 onto anchorX, so the span is empty and nothing is drawn.
    float anchorX = HasSelection() ? PrefixWidth(display, mAnchor) - firstWidth : caretX + 2.0f;
    if (!caretVisible) caretX += 2.0f;
    // Clamping holds a caret scrolled out of view at an edge of the inner area.
    caretX = std::clamp(caretX, 0.0f, std::max(0.0f, inner));
    anchorX = std::clamp(anchorX, 0.0f, std::max(0.0f, inner));
    const float spanWidth = std::abs(anchorX - caretX);
    if (spanWidth > 0.0f) {
        const float spanX = 4.0f + std::min(anchorX, caretX);
        g.SaveState();
        g.SetCurrentFont(mFont);
        g.IntersectClip(spanX, top, spanWidth, lineHeight);
        // With focus, or when the selection shows without it, the span is filled and the text is
        // drawn over it in the selected colour inside the clip; otherwise it is drawn again in the
        // plain colour.
        if (HasFocus() || mShowSelectionWithoutFocus) {
            g.SetDrawColor(GetPaletteEntry(3));
            g.FillRectangle(spanX, top, spanWidth, lineHeight);
            g.SetDrawColor(GetPaletteEntry(4));
        } else {
            g.SetDrawColor(GetPaletteEntry(2));
        }
        g.DrawText(visible, 4.0f, baseline, -1);
        g.RestoreState();
    }

    g.SetDrawColor(GetPaletteEntry(1));
    // The border is drawn last, over the text and selection.
    if (mDrawBorder) g.OutlineRectangle(0.0f, 0.0f, width - 1.0f, height - 1.0f);
}

}  // namespace Engine
