// The text field: editing keys, undo, the clipboard, the listener's veto,
// scrolling, the pointer and drawing.
#include "app/EditWidget.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "ServicesScope.h"
#include "SystemFakes.h"
#include "app/CursorKindControl.h"
#include "app/EditListener.h"
#include "app/InputManager.h"
#include "app/win32/WinServices.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"

namespace {

using Log = std::vector<std::string>;

// Windows virtual-key codes, delivered through OnKeyPressed.
enum Key {
    kBackspace = 8,
    kEnter = 13,
    kShift = 16,
    kCtrl = 17,
    kEnd = 35,
    kHome = 36,
    kLeft = 37,
    kRight = 39,
    kDelete = 46,
};
// Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these control characters through OnCharTyped, not as
// key presses.
constexpr wchar_t kCopy = 3;
constexpr wchar_t kPaste = 22;
constexpr wchar_t kCut = 24;
constexpr wchar_t kUndo = 26;

// %g prints 54 as "54" and 0.5 as "0.5", so the logs show plain numbers.
std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Eight lowercase, zero-padded hex digits, so opaque black logs as ff000000.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// Copies each wide character into a char one by one, so the result matches the expectations only
// for ASCII text.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// Glyphs 10 pixels wide; 'W' is 200 wide; '#' has no glyph. Ascent 12,
// line height 16.
class FixedFont : public Engine::Font {
public:
    explicit FixedFont(float advance = 10.0f) : mAdvance(advance) {
        mAscent = 12;
        mHeight = 16;
    }
    // Sums each character's width: 200 for 'W', 0 for a glyphless '#' and the advance otherwise.
    // For example, "aW" measures 210 and "a#b" measures 20.
    float MeasureText(const std::wstring& text) override {
        float width = 0.0f;
        for (wchar_t ch : text) width += ch == L'W' ? 200.0f : HasGlyph(ch) ? mAdvance : 0.0f;
        return width;
    }
    bool HasGlyph(wchar_t ch) override { return ch != L'#'; }

private:
    float mAdvance;
};

class RecordingListener : public Engine::EditListener {
public:
    Log log;
    bool acceptText = true;
    wchar_t refusedChar = 0;

    void OnTextSubmitted(int id, const std::wstring& text) override {
        log.push_back("submit " + std::to_string(id) + " " + Narrow(text));
    }
    // Logs every key that reaches the listener and accepts it, so tests can see which keys were
    // asked about.
    bool AcceptsKey(int, int key) override {
        log.push_back("key " + std::to_string(key));
        return true;
    }
    bool AcceptsChar(int, wchar_t ch) override { return ch != refusedChar; }
    // Returning false vetoes the change; RefusedTextRestoresEverything turns acceptText off to see
    // every edit undone.
    bool AcceptsText(int, const std::wstring&, bool& flag) override {
        flag = true;
        return acceptText;
    }
};

// The real Windows OS services (the clipboard stand-in runs in the process),
// with the system locale a test chooses.
class TestOS : public Engine::WinServices {
public:
    std::string localeName = "C";
    // Only the locale is faked; the clipboard goes through the real WinServices, so copy and paste
    // round-trip through it.
    std::string GetSystemLocaleName() override { return localeName; }
};

class EditLocator : public EngineTest::TestLocator {
public:
    void SetOS(std::shared_ptr<Engine::OSServices> os) { mOSServices = std::move(os); }
};

class EntryInput : public Engine::InputManager {
public:
    // Reporting success lets gaining focus open text entry, which
    // FocusBlinksTheCaretAndOpensTextEntry reads back.
    bool OpenTextEntry(Engine::Widget*) override { return true; }
};

class CursorSpy : public Engine::CursorKindControl {
public:
    void SetCursorKind(int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// Writes fills, outlines and text with the clip in force.
class RecordingGraphics : public Engine::Graphics {
public:
    Log log;
    void FillMatrixRect(const Engine::Matrix3& matrix, float width, float height,
                        uint32_t color) override {
        // Logs the top-left corner by taking half the size off the matrix translation, which
        // therefore sits at the rectangle's centre. The caret fill "54,2 2x16" came from a
        // translation of 55, 10.
        log.push_back("fill " + Num(matrix.m[2][0] - width / 2) + "," +
                      Num(matrix.m[2][1] - height / 2) + " " + Num(width) + "x" + Num(height) +
                      " " + Hex(color));
    }
    void OutlineRect(float x, float y, float width, float height, uint32_t color) override {
        log.push_back("outline " + Num(x) + "," + Num(y) + " " + Num(width) + "x" + Num(height) +
                      " " + Hex(color));
    }
    void DrawText(const std::wstring& text, float x, float y, int,
                  const Engine::Transform2D*) override {
        // Logs the colour and clip in force at each draw. Two draws of one string under different
        // clips show which part is drawn again, and in what colour.
        log.push_back("text " + Narrow(text) + " " + Num(x) + "," + Num(y) + " " +
                      Hex(mColor.ToPackedArgb()) + " clip " + Num(mClipRect.x) + "," +
                      Num(mClipRect.y) + "," + Num(mClipRect.width) + "," + Num(mClipRect.height));
    }
};

// A field 108 x 20 (100 pixels of text: ten glyphs) with a font, a
// listener, the OS services and an input manager for the modifier keys.
class EditTest : public ::testing::Test {
protected:
    // MakeServices assigns input and reads cursor, so both must stay declared before services to
    // be built by the time it runs.
    EditTest() : services(MakeServices()) {}

    Engine::WidgetServices MakeServices() {
        input = std::make_shared<EntryInput>();
        input->Initialise(input, true, false, false, true);
        Engine::WidgetServices made;
        made.inputManager = input;
        made.cursor = cursor;
        return made;
    }

    void SetUp() override {
        locator.SetOS(os);
        edit->ChooseFont(&font, nullptr);
        // A field without a font ignores editing, so every test needs the font first. The
        // 108-pixel width leaves a 100-pixel text area starting at x 4.
        edit->Place(0, 0, 108, 20);
    }

    void Type(const std::wstring& text) {
        for (wchar_t ch : text) edit->OnCharTyped(ch);
    }
    void Press(int key, int times = 1) {
        for (int i = 0; i < times; ++i) edit->OnKeyPressed(key);
    }
    // Starts from `text` with the caret at its end and nothing selected.
    void Start(const std::wstring& text) {
        edit->AssignText(text, true);
        Press(kEnd);
    }
    // Modifiers are read from the input manager's key state rather than passed with each key, so
    // holding Shift or Ctrl goes through it.
    void Hold(int key) { input->OnKeyDown(key); }
    void Release(int key) { input->OnKeyUp(key); }
    // An ASSERT in a void helper returns only from the helper, so the test goes on after a failed
    // clipboard write.
    void SetClipboard(const std::string& text) { ASSERT_TRUE(os->SetClipboardText(text)); }
    std::wstring Clipboard() { return os->GetClipboardText(); }

    std::shared_ptr<EntryInput> input;
    std::shared_ptr<CursorSpy> cursor = std::make_shared<CursorSpy>();
    EngineTest::ServicesScope services;
    std::shared_ptr<TestOS> os = std::make_shared<TestOS>();
    EditLocator locator;
    EngineTest::LocatorScope locatorScope{&locator};
    FixedFont font;
    RecordingListener listener;
    // Id 5 is what the listener receives, as in "submit 5 Ann". It is declared after listener and
    // font, which it points at.
    std::shared_ptr<Engine::EditWidget> edit = std::make_shared<Engine::EditWidget>(5, &listener);
};

// One step: a typed character, a key, or a modifier held (+) or let go (-).
struct Action {
    char kind;  // 'c' character, 'k' key, '+' hold, '-' release
    int value;
};

struct EditCase {
    const char* name;
    const wchar_t* start;
    std::vector<Action> actions;
    const wchar_t* text;
    int caret;
    // -1 means no selection. Otherwise the anchor is where the selection began and the caret is
    // its moving end, so Shift+Left three times from 5 gives caret 2 and anchor 5.
    int anchor;
};

TEST_F(EditTest, EditingSequences) {
    const EditCase cases[] = {
        {"typing", L"", {{'c', 'a'}, {'c', 'b'}, {'c', 'c'}}, L"abc", 3, -1},
        {"backspace at 0", L"abc", {{'k', kHome}, {'k', kBackspace}}, L"abc", 0, -1},
        {"backspace", L"abc", {{'k', kBackspace}}, L"ab", 2, -1},
        {"delete at the end", L"abc", {{'k', kDelete}}, L"abc", 3, -1},
        {"delete", L"abc", {{'k', kHome}, {'k', kDelete}}, L"bc", 0, -1},
        {"shift+left selects",
         L"hello",
         {{'+', kShift}, {'k', kLeft}, {'k', kLeft}, {'k', kLeft}, {'-', kShift}},
         L"hello",
         2,
         5},
        {"a letter replaces the selection",
         L"hello",
         {{'+', kShift}, {'k', kLeft}, {'k', kLeft}, {'k', kLeft}, {'-', kShift}, {'c', 'x'}},
         L"hex",
         3,
         -1},
        {"backspace deletes the selection",
         L"hello",
         {{'k', kHome},
          {'+', kShift},
          {'k', kRight},
          {'k', kRight},
          {'-', kShift},
          {'k', kBackspace}},
         L"llo",
         0,
         -1},
        {"left collapses a selection to its start",
         L"hello",
         {{'+', kShift}, {'k', kLeft}, {'k', kLeft}, {'-', kShift}, {'k', kLeft}},
         L"hello",
         3,
         -1},
        {"right collapses a selection to its end",
         L"hello",
         {{'k', kHome}, {'+', kShift}, {'k', kRight}, {'k', kRight}, {'-', kShift}, {'k', kRight}},
         L"hello",
         2,
         -1},
        {"ctrl+left to the previous word start",
         L"one two",
         {{'+', kCtrl}, {'k', kLeft}},
         L"one two",
         4,
         -1},
        {"ctrl+left twice",
         L"one two",
         {{'+', kCtrl}, {'k', kLeft}, {'k', kLeft}},
         L"one two",
         0,
         -1},
        {"ctrl+right to the next word start",
         L"one two three",
         {{'k', kHome}, {'+', kCtrl}, {'k', kRight}},
         L"one two three",
         4,
         -1},
        {"ctrl+right twice",
         L"one two three",
         {{'k', kHome}, {'+', kCtrl}, {'k', kRight}, {'k', kRight}},
         L"one two three",
         8,
         -1},
        {"ctrl+right at the last word goes to the end",
         L"one two",
         {{'k', kHome}, {'+', kCtrl}, {'k', kRight}, {'k', kRight}},
         L"one two",
         7,
         -1},
        {"home and end",
         L"abc",
         {{'k', kHome}, {'c', 'x'}, {'k', kEnd}, {'c', 'y'}},
         L"xabcy",
         5,
         -1},
        {"left and right stop at the ends",
         L"ab",
         {{'k', kRight}, {'k', kHome}, {'k', kLeft}},
         L"ab",
         0,
         -1},
        {"a character without a glyph is dropped", L"", {{'c', '#'}, {'c', 'a'}}, L"a", 1, -1},
    };
    // Each case restarts from its own text with the caret at the end.
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.start);
        for (const Action& action : c.actions) {
            switch (action.kind) {
                case 'c':
                    edit->OnCharTyped(static_cast<wchar_t>(action.value));
                    break;
                case 'k':
                    Press(action.value);
                    break;
                case '+':
                    Hold(action.value);
                    break;
                case '-':
                    Release(action.value);
                    break;
            }
        }
        // Releasing both modifiers after every case keeps a held Shift or Ctrl from leaking into
        // the next case.
        Release(kShift);
        Release(kCtrl);
        EXPECT_EQ(edit->GetText(), c.text);
        EXPECT_EQ(edit->GetCaret(), c.caret);
        EXPECT_EQ(edit->GetAnchor(), c.anchor);
    }
}

TEST_F(EditTest, AssignedTextIsSelectedWhole) {
    // With true, the whole text is selected: caret at the end, anchor at 0, so the next letter
    // replaces all of it.
    edit->AssignText(L"name", true);
    EXPECT_EQ(edit->GetCaret(), 4);
    EXPECT_EQ(edit->GetAnchor(), 0);
    Type(L"z");
    EXPECT_EQ(edit->GetText(), L"z");
}

TEST_F(EditTest, LettersNeverReachAcceptsKey) {
    Press('A');
    Press('Z');
    Press(kLeft);
    Press(kDelete);
    Press('0');
    // Navigation, delete and digit keys (37, 46, 48) are put to the listener; the letter keys 'A'
    // and 'Z' are not.
    EXPECT_EQ(listener.log, (Log{"key 37", "key 46", "key 48"}));
}

TEST_F(EditTest, EnterSubmitsTheText) {
    Start(L"Ann");
    listener.log.clear();
    Press(kEnter);
    // The listener is asked about Enter before the text is submitted with the field's id.
    EXPECT_EQ(listener.log, (Log{"key 13", "submit 5 Ann"}));
}

TEST_F(EditTest, CharactersTheListenerRefusesAreNotTyped) {
    listener.refusedChar = L'7';
    Start(L"ab");
    Hold(kShift);
    Press(kLeft);
    Release(kShift);
    Type(L"7");
    EXPECT_EQ(edit->GetText(), L"ab");
    // The caret is at 1 and the anchor at 2 after Shift+Left, and a refused character leaves both
    // where they were.
    EXPECT_EQ(edit->GetAnchor(), 2);  // the selection stays
}

// All three letters go in one undo step. A second undo brings them back with the caret at 3, so
// undo also reverses itself.
TEST_F(EditTest, TypingRunsMergeIntoOneUndoStep) {
    Type(L"abc");
    edit->OnCharTyped(kUndo);
    EXPECT_EQ(edit->GetText(), L"");
    EXPECT_EQ(edit->GetCaret(), 0);
    edit->OnCharTyped(kUndo);
    EXPECT_EQ(edit->GetText(), L"abc");
    EXPECT_EQ(edit->GetCaret(), 3);
}

TEST_F(EditTest, MovingTheCaretStartsANewUndoStep) {
    Type(L"ab");
    Press(kLeft);
    Type(L"x");
    EXPECT_EQ(edit->GetText(), L"axb");
    edit->OnCharTyped(kUndo);
    EXPECT_EQ(edit->GetText(), L"ab");
    // Only the x after the caret move is undone, and the caret returns to where it was typed.
    EXPECT_EQ(edit->GetCaret(), 1);
}

TEST_F(EditTest, BackspaceAndDeleteRunsMergeIntoOneUndoStep) {
    Start(L"abcdef");
    Press(kBackspace, 2);
    EXPECT_EQ(edit->GetText(), L"abcd");
    edit->OnCharTyped(kUndo);
    EXPECT_EQ(edit->GetText(), L"abcdef");

    Start(L"abcdef");
    Press(kHome);
    Press(kDelete, 3);
    EXPECT_EQ(edit->GetText(), L"def");
    edit->OnCharTyped(kUndo);
    EXPECT_EQ(edit->GetText(), L"abcdef");
    // A run of deletes also undoes as one step, and the caret returns to the start of the run.
    EXPECT_EQ(edit->GetCaret(), 0);
}

TEST_F(EditTest, UndoBringsBackTheSelection) {
    Start(L"hello");
    Hold(kShift);
    Press(kLeft, 2);
    Release(kShift);
    Type(L"p");
    EXPECT_EQ(edit->GetText(), L"help");
    edit->OnCharTyped(kUndo);
    EXPECT_EQ(edit->GetText(), L"hello");
    EXPECT_EQ(edit->GetCaret(), 3);
    // Undo brings back both the text and the selection as they were before the typed letter
    // replaced it, caret 3 and anchor 5.
    EXPECT_EQ(edit->GetAnchor(), 5);
}

TEST_F(EditTest, CopyAndCutPutTheSelectionOnTheClipboard) {
    Start(L"hello");
    Hold(kShift);
    Press(kLeft, 4);
    Release(kShift);
    SetClipboard("old");
    edit->OnCharTyped(kCopy);
    EXPECT_EQ(Clipboard(), L"ello");
    EXPECT_EQ(edit->GetText(), L"hello");
    EXPECT_TRUE(edit->HasSelection());

    edit->OnCharTyped(kCut);
    EXPECT_EQ(Clipboard(), L"ello");
    EXPECT_EQ(edit->GetText(), L"h");
    EXPECT_EQ(edit->GetCaret(), 1);
    // Cut removes "ello" and collapses to a plain caret at 1; copy beforehand kept both the text
    // and the selection.
    EXPECT_EQ(edit->GetAnchor(), -1);
    edit->OnCharTyped(kUndo);
    EXPECT_EQ(edit->GetText(), L"hello");
}

TEST_F(EditTest, CopyWithoutASelectionLeavesTheClipboard) {
    Start(L"hello");
    SetClipboard("old");
    edit->OnCharTyped(kCopy);
    edit->OnCharTyped(kCut);
    // With no selection, neither copy nor cut writes "old" over or changes the text.
    EXPECT_EQ(Clipboard(), L"old");
    EXPECT_EQ(edit->GetText(), L"hello");
}

TEST_F(EditTest, MaskedFieldsCopyMaskCharacters) {
    edit->SetMaskChar(L'*');
    edit->AssignText(L"secret", true);
    edit->OnCharTyped(kCopy);
    // AssignText selects the whole text, and the copy holds one mask character per character
    // rather than the text itself.
    EXPECT_EQ(Clipboard(), L"******");
}

TEST_F(EditTest, PasteTakesTheFirstLineOfSupportedCharacters) {
    SetClipboard("ab#c\r\nsecond line");
    Start(L"xy");
    Press(kLeft);
    edit->OnCharTyped(kPaste);
    // '#' has no glyph and is skipped, and the paste stops at the line break. "abc" goes in at
    // caret 1, giving "xabcy" with the caret at 1 + 3 = 4.
    EXPECT_EQ(edit->GetText(), L"xabcy");
    EXPECT_EQ(edit->GetCaret(), 4);

    SetClipboard("one\ntwo");
    Start(L"");
    edit->OnCharTyped(kPaste);
    // A lone '\n' ends the pasted line too.
    EXPECT_EQ(edit->GetText(), L"one");
}

TEST_F(EditTest, PasteReplacesTheSelectionAndSkipsRefusedCharacters) {
    listener.refusedChar = L'-';
    SetClipboard("1-2-3");
    edit->AssignText(L"whole", true);
    edit->OnCharTyped(kPaste);
    // The pasted characters replace the whole selection, and the '-' the listener refuses is
    // skipped.
    EXPECT_EQ(edit->GetText(), L"123");
    EXPECT_EQ(edit->GetCaret(), 3);
    EXPECT_EQ(edit->GetAnchor(), -1);
}

TEST_F(EditTest, PasteRespectsTheMaximumLength) {
    edit->LimitLength(5);
    SetClipboard("123456789");
    edit->OnCharTyped(kPaste);
    EXPECT_EQ(edit->GetText(), L"12345");
    EXPECT_EQ(edit->GetCaret(), 5);
    Type(L"6");
    // The length limit cuts the paste to five characters and then drops further typing.
    EXPECT_EQ(edit->GetText(), L"12345");
}

TEST_F(EditTest, NonAsciiTextSurvivesCopyAndPaste) {
    // A second field with no listener and room for the text copies it.
    Engine::EditWidget other(6, nullptr);
    other.ChooseFont(&font, nullptr);
    other.Place(0, 0, 200, 20);
    other.AssignText(L"caf\u00e9 \u00fc", true);
    other.OnCharTyped(kCopy);
    EXPECT_EQ(Clipboard(), L"caf\u00e9 \u00fc");
    edit->OnCharTyped(kPaste);
    // é and ü survive the clipboard both ways, so the text is not narrowed to ASCII on the way.
    EXPECT_EQ(edit->GetText(), L"caf\u00e9 \u00fc");
}

TEST_F(EditTest, RefusedTextRestoresEverything) {
    Start(L"hello world, hello");
    Type(L"!");  // an undo step: back to "hello world, hello"
    Press(kHome);
    Press(kEnd);
    const int firstVisible = edit->GetFirstVisible();
    // "hello world, hello!" is 19 glyphs, 190 pixels, so after End the field has scrolled.
    ASSERT_GT(firstVisible, 0);
    Hold(kShift);
    Press(kLeft, 2);
    Release(kShift);
    SetClipboard("xyz");

    listener.acceptText = false;
    // Plain caret moves such as Home and Shift+Left are vetoed just like edits, paste, cut and
    // undo.
    const std::vector<std::function<void()>> keys = {
        [&] { Type(L"a"); },
        [&] { Press(kBackspace); },
        [&] { Press(kDelete); },
        [&] { Press(kHome); },
        [&] { edit->OnCharTyped(kPaste); },
        [&] { edit->OnCharTyped(kCut); },
        [&] { edit->OnCharTyped(kUndo); },
        [&] {
            Hold(kShift);
            Press(kLeft);
            Release(kShift);
        },
    };
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        keys[i]();
        EXPECT_EQ(edit->GetText(), L"hello world, hello!");
        EXPECT_EQ(edit->GetCaret(), 17);
        EXPECT_EQ(edit->GetAnchor(), 19);
        // Each refused action leaves text, caret 17, anchor 19 and the scroll position exactly as
        // they were.
        EXPECT_EQ(edit->GetFirstVisible(), firstVisible);
    }

    // The undo step is still the one from before the refusals.
    listener.acceptText = true;
    edit->OnCharTyped(kUndo);
    // The refused attempts left no undo step of their own, so undo still removes the '!'.
    EXPECT_EQ(edit->GetText(), L"hello world, hello");
}

TEST_F(EditTest, WidthLimitsCutTheText) {
    edit->SetMaxPixelWidth(50);
    Type(L"abcdefg");
    // Five 10-pixel glyphs make exactly 50 and fit; a sixth would reach 60.
    EXPECT_EQ(edit->GetText(), L"abcde");

    // An extra measuring font decides instead of the field's own.
    edit->ChooseFont(&font, std::make_unique<FixedFont>(20.0f));
    Start(L"");
    Type(L"abcdefg");
    // With 20-pixel glyphs measured, "ab" is 40, and "abc" would reach 60.
    EXPECT_EQ(edit->GetText(), L"ab");
}

TEST_F(EditTest, ScrollingKeepsTheCaretInTheField) {
    const std::wstring text(30, L'x');
    edit->AssignText(text, false);
    // Steps of 10 until the caret is within 100 pixels, never past the last character.
    EXPECT_EQ(edit->GetFirstVisible(), 29);
    Press(kHome);
    EXPECT_EQ(edit->GetFirstVisible(), 0);
    Press(kEnd);
    EXPECT_EQ(edit->GetFirstVisible(), 29);

    Start(L"");
    Type(std::wstring(9, L'a'));
    EXPECT_EQ(edit->GetFirstVisible(), 0);
    Type(L"a");  // 100 pixels: no longer inside; typing steps by one
    EXPECT_EQ(edit->GetFirstVisible(), 1);

    edit->AssignText(text, true);
    // Assigning with the whole text selected scrolls back to the start.
    EXPECT_EQ(edit->GetFirstVisible(), 0);
}

TEST_F(EditTest, ScrollingEndsWhenOneGlyphIsWiderThanTheField) {
    for (const wchar_t* text : {L"W", L"aW", L"abcW", L"WWW"}) {
        SCOPED_TRACE(Narrow(text));
        edit->AssignText(L"", true);
        edit->AssignText(text, false);
        // A 200-pixel 'W' never fits the 100-pixel area, so scrolling must stop short of the
        // text's end rather than step forever. Typing the same text then completes in full.
        EXPECT_LT(edit->GetFirstVisible(), static_cast<int>(std::wcslen(text)));
        Start(L"");
        Type(text);
        EXPECT_EQ(edit->GetText(), text);
    }
    // A field too narrow to scroll at all.
    edit->Place(0, 0, 8, 20);
    edit->AssignText(L"", true);
    edit->AssignText(L"abcdef", false);
    EXPECT_EQ(edit->GetFirstVisible(), 0);
}

TEST_F(EditTest, PointerPlacesTheCaretAndSelects) {
    Start(L"hello world");
    Press(kHome);
    for (const auto& [x, index] :
         std::vector<std::pair<int, int>>{{0, 0}, {9, 0}, {10, 1}, {19, 1}, {20, 2}, {1000, 11}}) {
        // Positions 0 to 9 fall on index 0, 10 to 19 on index 1, and any point past the text
        // clamps to its length, 11.
        EXPECT_EQ(edit->IndexAtPoint(x, 0), index) << x;
    }

    // The last argument is the click count, 1 here and 2 in the double-click test. The press at 20
    // anchors at index 2 and the drag to 50 carries the caret to 5.
    edit->OnPointerDown(20, 5, 0, 1);
    edit->OnPointerDrag(50, 5);
    edit->OnPointerUp(50, 5, 0, 1);
    EXPECT_EQ(edit->GetAnchor(), 2);
    EXPECT_EQ(edit->GetCaret(), 5);

    // A click without a drag leaves no selection.
    edit->OnPointerDown(30, 5, 0, 1);
    edit->OnPointerUp(30, 5, 0, 1);
    EXPECT_EQ(edit->GetAnchor(), -1);
    EXPECT_EQ(edit->GetCaret(), 3);
}

TEST_F(EditTest, DoubleClickSelectsTheWord) {
    Start(L"hello world");
    Press(kHome);
    // A double click at 20 lands inside "hello" and selects the word at once, 0 to 5.
    edit->OnPointerDown(20, 5, 0, 2);
    EXPECT_EQ(edit->GetAnchor(), 0);
    EXPECT_EQ(edit->GetCaret(), 5);
    edit->OnPointerUp(20, 5, 0, 2);
    EXPECT_EQ(edit->GetAnchor(), 0);
    EXPECT_EQ(edit->GetCaret(), 5);

    // Released elsewhere: the word under the release point.
    edit->OnPointerDown(20, 5, 0, 2);
    edit->OnPointerDrag(80, 5);
    edit->OnPointerUp(80, 5, 0, 2);
    // After a drag, the word under the release point is selected instead: 80 falls in "world", 6
    // to 11.
    EXPECT_EQ(edit->GetAnchor(), 6);
    EXPECT_EQ(edit->GetCaret(), 11);
}

TEST_F(EditTest, WordCharactersFollowTheSystemLocale) {
    // Both locales are saved so the checks below can show that asking about word characters leaves
    // the process and global C++ locales unchanged.
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);
    const std::string globalLocale = std::locale().name();
    os->localeName = "C";
    EXPECT_TRUE(edit->IsWordChar(L'a'));
    EXPECT_TRUE(edit->IsWordChar(L'7'));
    EXPECT_TRUE(edit->IsWordChar(L'_'));
    EXPECT_FALSE(edit->IsWordChar(L' '));
    EXPECT_FALSE(edit->IsWordChar(L'\u00e9'));
    os->localeName = "C.UTF-8";
    EXPECT_TRUE(edit->IsWordChar(L'\u00e9'));
    EXPECT_FALSE(edit->IsWordChar(L'-'));
    // An unknown locale answers as "C" does.
    os->localeName = "no-such-locale";
    EXPECT_TRUE(edit->IsWordChar(L'a'));
    EXPECT_FALSE(edit->IsWordChar(L'\u00e9'));
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale);
    EXPECT_EQ(std::locale().name(), globalLocale);

    // Word moves use it.
    os->localeName = "C.UTF-8";
    Start(L"caf\u00e9 noir");
    Hold(kCtrl);
    Press(kLeft, 2);
    Release(kCtrl);
    // With é counted as a word character, two Ctrl+Left moves from the end stop at "noir" and then
    // at 0.
    EXPECT_EQ(edit->GetCaret(), 0);
}

TEST_F(EditTest, FocusBlinksTheCaretAndOpensTextEntry) {
    edit->OnFocusGained();
    EXPECT_TRUE(edit->IsCaretVisible());
    EXPECT_TRUE(input->IsTextEntryOpen());
    // The caret stays visible through kBlinkPeriod ticks, hides on the next tick and shows again
    // kBlinkPeriod + 1 ticks later.
    for (int i = 0; i < Engine::EditWidget::kBlinkPeriod; ++i) edit->Tick();
    EXPECT_TRUE(edit->IsCaretVisible());
    edit->Tick();
    EXPECT_FALSE(edit->IsCaretVisible());
    for (int i = 0; i <= Engine::EditWidget::kBlinkPeriod; ++i) edit->Tick();
    EXPECT_TRUE(edit->IsCaretVisible());

    edit->OnFocusLost();
    EXPECT_FALSE(edit->IsCaretVisible());
    EXPECT_FALSE(input->IsTextEntryOpen());
    // After focus is lost, ticking never shows the caret again.
    for (int i = 0; i <= Engine::EditWidget::kBlinkPeriod; ++i) edit->Tick();
    EXPECT_FALSE(edit->IsCaretVisible());
}

TEST_F(EditTest, PointerOverTheFieldShowsTheIBeam) {
    edit->OnPointerEnter();
    edit->OnPointerLeave();
    // 3 is the I-beam kind and 0 the arrow kind in the cursor table.
    EXPECT_EQ(cursor->kinds, (std::vector<int>{3, 0}));
}

TEST_F(EditTest, WithoutAFontNothingIsEditedOrDrawn) {
    Engine::EditWidget bare(1, &listener);
    bare.OnCharTyped(L'a');
    bare.ProcessKeyInput(kBackspace, 0);
    EXPECT_EQ(bare.GetText(), L"");
    RecordingGraphics g;
    bare.Render(g);
    // Without a font the field draws nothing at all, not even its background.
    EXPECT_TRUE(g.log.empty());
}

TEST_F(EditTest, RenderDrawsTextCaretAndSelection) {
    Start(L"hello");
    edit->OnFocusGained();
    RecordingGraphics caret;
    // Order: background, text in black, the caret filled black, the text again in white clipped to
    // the caret, then the border one pixel inside the field's size. The caret sits at 4 + 50 = 54,
    // the end of "hello".
    edit->Render(caret);
    // Baseline 12 + (20 - 16) / 2; the caret is 2 pixels after "hello".
    EXPECT_EQ(caret.log, (Log{
                             "fill 0,0 108x20 ffffffff",
                             "text hello 4,14 ff000000 clip 4,0,100,20",
                             "fill 54,2 2x16 ff000000",
                             "text hello 4,14 ffffffff clip 54,2,2,16",
                             "outline 0,0 107x19 ff000000",
                         }));

    Hold(kShift);
    Press(kLeft, 3);
    Release(kShift);
    edit->OnFocusLost();
    edit->SetShowSelectionWithoutFocus(false);
    edit->SetDrawBackground(false);
    edit->SetDrawBorder(false);
    RecordingGraphics unfocused;
    edit->Render(unfocused);
    // Caret hidden: its end of the selection moves 2 pixels on.
    EXPECT_EQ(unfocused.log, (Log{
                                 "text hello 4,14 ff000000 clip 4,0,100,20",
                                 "text hello 4,14 ff000000 clip 26,2,28,16",
                             }));

    edit->SetMaskChar(L'*');
    edit->SetShowSelectionWithoutFocus(true);
    RecordingGraphics masked;
    // The mask glyphs have the same widths, so the selection keeps its place, now filled black
    // with the masked text redrawn in white.
    edit->Render(masked);
    EXPECT_EQ(masked.log, (Log{
                              "text ***** 4,14 ff000000 clip 4,0,100,20",
                              "fill 26,2 28x16 ff000000",
                              "text ***** 4,14 ffffffff clip 26,2,28,16",
                          }));
}

TEST_F(EditTest, TouchInputHidesTheCaret) {
    Start(L"hi");
    edit->OnFocusGained();
    input->SetTouchMode(1);
    RecordingGraphics g;
    edit->Render(g);
    // With touch mode 1, neither the caret fill nor its inverse text is drawn.
    EXPECT_EQ(g.log.size(), 3u);  // background, text, border: no caret
}

}  // namespace
