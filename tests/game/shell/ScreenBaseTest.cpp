// The screen base: the life cycle of a screen file, its control list, and
// its control widgets' visibility beside the screen in the widget manager.
#include "ScreenTestSupport.h"
#include <cstdio>

#include "graphics/Graphics.h"
#include "scene/ContentTestSupport.h"

namespace ScreenTest {
namespace {

// CreateButton and DeleteButton name host clips; ButtonTitle names none, becomes no control and
// reports id 0.
const std::string kTwoButtons =
    "<struct name='DeleteButton' normal='IMAGE_BORDER' clip='Panel.Delete'/>"
    "<struct name='CreateButton' normal='IMAGE_CORNER' clip='Panel.Create'/>"
    "<struct name='ButtonTitle' normal='IMAGE_CORNER'/>";
// Puts Delete at (100, 40) and Create at (300, 40) inside Panel.
const std::string kTwoHosts =
    "<clip name='Panel'><clip name='Delete' transx='100' transy='40'/><clip name='Create' transx='300' transy='40'/>"
    "</clip>";

// Reads the control widget's own visibility, which is tracked apart from the screen's shown state.
bool WidgetShown(const TMenuBase::ControlPtr& control) {
    return control->mWidget->IsVisible();
}

using ScreenBaseTest = ScreenFixture;

// Ids follow name order, CreateButton 1 before DeleteButton 2, not file order. Each control widget
// sits beside the screen in the widget manager and points back to its control.
TEST_F(ScreenBaseTest, ButtonVariablesBecomeControlsInNameOrder) {
    Open(kTwoHosts, kTwoButtons);
    ASSERT_TRUE(screen->IsInitialised());
    ASSERT_EQ(screen->GetControls().size(), 2u);
    EXPECT_EQ(screen->GetControlId("CreateButton"), 1);
    EXPECT_EQ(screen->GetControlId("DeleteButton"), 2);
    EXPECT_EQ(screen->GetControlId("ButtonTitle"), 0);
    EXPECT_EQ(screen->FindControlById(2), screen->GetControl("DeleteButton"));
    EXPECT_FALSE(screen->GetControl("createbutton"));
    // Siblings of the screen in the widget manager, not its children.
    for (const auto& control : screen->GetControls()) {
        EXPECT_EQ(control->mWidget->GetParent(), widgets.get());
        EXPECT_EQ(control->mWidget->GetControl(), control);
    }
    EXPECT_TRUE(screen->GetChildren().empty());
}

// A control on a clip inside a hidden clip starts hidden. Hiding the screen hides every control
// widget, and showing it again restores each one to its clip's visibility.
TEST_F(ScreenBaseTest, HiddenOrDetachedScreensHideTheirControlWidgets) {
    Open("<clip name='Panel'><clip name='Delete'/><clip name='Hidden' visible='0'>"
         "<clip name='Create'/></clip></clip>",
         "<struct name='DeleteButton' normal='IMAGE_BORDER' clip='Panel.Delete'/>"
         "<struct name='CreateButton' normal='IMAGE_CORNER' clip='Panel.Hidden.Create'/>");
    const auto create = screen->GetControl("CreateButton");
    const auto remove = screen->GetControl("DeleteButton");
    ASSERT_TRUE(create && remove);
    EXPECT_FALSE(WidgetShown(create));
    EXPECT_TRUE(WidgetShown(remove));

    screen->SetShown(false);
    EXPECT_FALSE(WidgetShown(create));
    EXPECT_FALSE(WidgetShown(remove));
    screen->SetShown(true);
    EXPECT_FALSE(WidgetShown(create));
    EXPECT_TRUE(WidgetShown(remove));

    // The clip decides at the next pass.
    screen->GetScene()->FindClip("_root.Panel.Hidden")->Show(true);
    screen->Tick();
    EXPECT_TRUE(WidgetShown(create));

    // Detaching the screen takes its control widgets out of the manager and hides them. A later
    // Tick does not show them again.
    widgets->DetachChild(screen.get());
    EXPECT_EQ(create->mWidget->GetWidgetManager(), nullptr);
    EXPECT_FALSE(WidgetShown(create));
    EXPECT_FALSE(WidgetShown(remove));
    screen->Tick();
    EXPECT_FALSE(WidgetShown(remove));
}

// Counts the set-up steps that must run once.
class CountingScreen : public TMenuBase {
public:
    // Counts every call, so the test can prove Initialise runs only once across repeated attaches.
    void Initialise() override {
        TMenuBase::Initialise();
        ++initialised;
    }
    int initialised = 0;
};

// Init alone leaves the screen uninitialised and without controls. The first attach initialises
// it; later detach and attach cycles neither rebuild the controls nor fire the shown callback
// again.
TEST_F(ScreenBaseTest, AttachingAgainKeepsTheControlsAndRunsNoSetUp) {
    auto counting = std::make_shared<CountingScreen>();
    counting->Init(counting, app, files.Write("screen.xml", ScreenFile(kTwoHosts, kTwoButtons)),
                   nullptr);
    int shown = 0;
    counting->SetOnShown([&] { ++shown; });
    // Stored in screen so TearDown detaches it.
    screen = counting;
    EXPECT_FALSE(counting->IsInitialised());
    EXPECT_TRUE(counting->GetControls().empty());
    for (int i = 0; i < 3; ++i) {
        widgets->AttachChild(counting.get());
        EXPECT_EQ(counting->GetControls().front()->mWidget->GetWidgetManager(), widgets.get());
        widgets->DetachChild(counting.get());
    }
    widgets->AttachChild(counting.get());
    EXPECT_EQ(counting->initialised, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(counting->GetControls().size(), 2u);
}

// Ids keep counting after a removal: with 1 and 2 handed out, removing DeleteButton and then
// creating Extra gives 3. A name with no variable gives null.
TEST_F(ScreenBaseTest, RemovedControlIdsAreNotReused) {
    Open(kTwoHosts + "<clip name='Other'/>",
         kTwoButtons + "<struct name='Extra' normal='IMAGE_CORNER' clip='Other'/>");
    const auto removed = screen->GetControl("DeleteButton");
    screen->RemoveControlByName("DeleteButton");
    EXPECT_FALSE(screen->GetControl("DeleteButton"));
    EXPECT_EQ(removed->mWidget->GetWidgetManager(), nullptr);
    const auto extra = screen->CreateControl("Extra");
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->mId, 3);
    EXPECT_EQ(extra->mWidget->GetWidgetManager(), widgets.get());
    EXPECT_FALSE(screen->CreateControl("Missing"));
}

class KeyScreen : public TMenuBase {
public:
    // Key downs are recorded as positive codes and key ups as negative ones.
    void OnKeyDown(int key) override { keys.push_back(key); }
    void OnKeyUp(int key) override { keys.push_back(-key); }
    std::vector<int> keys;
};

// Tab reaches the focused screen as key 9 instead of moving focus to the linked button, and 27
// arrives as a key up.
TEST_F(ScreenBaseTest, TabReachesTheScreenAndMovesNoFocus) {
    auto keyed = std::make_shared<KeyScreen>();
    keyed->Init(keyed, app, "", nullptr);
    screen = keyed;
    widgets->AttachChild(keyed.get());
    widgets->SetFocusTo(keyed.get());
    auto other = std::make_shared<TButtonEx>(5, nullptr);
    other->SetAcceptsFocus(true);
    widgets->AttachChild(other.get());
    keyed->SetTabLinks(other.get(), other.get());
    widgets->OnKeyDown(Engine::Widget::kTabKey);
    widgets->OnKeyUp(27);
    EXPECT_EQ(keyed->keys, (std::vector<int>{9, -27}));
    EXPECT_EQ(widgets->GetFocusWidget(), keyed.get());
    widgets->DetachChild(other.get());
}

// An absent file, a truncated file and an empty path each give an initialised screen with no
// controls. Every tick, draw and button call below must run on such a screen.
TEST_F(ScreenBaseTest, MissingOrBrokenFilesLeaveUsableScreensWithoutControls) {
    const std::string broken = files.Write("broken.xml", "<scene><root><clip name='a'>");
    for (const std::string& path : {files.File("absent.xml"), broken, std::string()}) {
        SCOPED_TRACE(path);
        OpenFile(path);
        EXPECT_TRUE(screen->IsInitialised());
        EXPECT_TRUE(screen->GetControls().empty());
        EXPECT_FALSE(screen->CreateControl("AnyButton"));
        screen->Tick();
        screen->TickTimed(0.1f);
        Engine::Graphics graphics;
        screen->Render(graphics);
        screen->DrawControls(graphics);
        screen->OnButtonClick(1, 0);
        screen->OnButtonPress(1, 0, 1);
        screen->OnButtonDrag(1, 0, 0);
        screen->OnButtonEnter(1);
        screen->OnButtonLeave(1);
    }
}

// The name comes from the name field, and the id is the next after the two buttons, 3. A variable
// whose first field, the name, is empty is refused.
TEST_F(ScreenBaseTest, NamedControlsTakeTheirNameFromTheVariable) {
    Open(kTwoHosts, kTwoButtons);
    Engine::sVar variable;
    variable.mFields = std::make_shared<Engine::sVar::FieldList>(
        Engine::sVar::FieldList{{"name", "Named"}, {"normal", "IMAGE_BORDER"}});
    const auto named = screen->ParseNamedControl(variable);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->mName, "Named");
    EXPECT_EQ(named->mId, 3);
    variable.mFields->front().second.clear();
    EXPECT_FALSE(screen->ParseNamedControl(variable));
}

// Records what the overlay draws.
class SpyGraphics : public Engine::Graphics {
public:
    void OutlineRect(float x, float y, float width, float height, uint32_t color) override {
        // Coordinates print with %g, so calls compare as plain text such as "rect 96,36 8x8".
        calls.push_back(Format("rect %g,%g %gx%g", x, y, width, height) + Hex(color));
    }
    void DrawLineSegment(float x1, float y1, float x2, float y2, uint32_t color) override {
        calls.push_back(Format("line %g,%g %g,%g", x1, y1, x2, y2) + Hex(color));
    }
    void DrawText(const std::wstring& text, float x, float y, int,
                  const Engine::Transform2D*) override {
        // The colour comes from the graphics' current colour rather than a parameter, so this
        // records what the overlay set before each draw.
        texts.push_back(Format("%ls %g,%g", text.c_str(), x, y) + Hex(mColor.ToPackedArgb()));
    }
    static std::string Hex(uint32_t color) { return Format(" %08X", color); }
    template <class... Args>
    static std::string Format(const char* format, Args... args) {
        char buffer[128];
        // Output longer than 127 characters is cut off by snprintf.
        std::snprintf(buffer, sizeof buffer, format, args...);
        return buffer;
    }
    std::vector<std::string> calls;
    std::vector<std::string> texts;
};

// Hands out a font with fixed metrics as the default font.
class FontResources : public Engine::Testing::ImageResources {
public:
    // A font with fixed metrics makes the text positions below predictable.
    Engine::Font* GetDefaultFont() override { return &font; }
    Engine::Testing::GridFont font;
};

TEST_F(ScreenBaseTest, TheOverlayOutlinesVisibleControlsAndDrawsLinesAndTexts) {
    Open(kTwoHosts, kTwoButtons);
    screen->TickTimed(0.0f);
    screen->GetControl("CreateButton")->SetVisible(false);
    screen->GetDiagnosticLines().push_back({1.7f, 2.2f, 10.9f, -3.1f, Engine::Color(0xFFFF0000u)});
    screen->GetDiagnosticTexts().push_back({100.0f, 50.0f, "ab\ncd", Engine::Color(0xFF00FF00u), 1 | 4});
    screen->GetDiagnosticTexts().push_back({100.0f, 50.0f, "ab\n cd ", Engine::Color(0xFF0000FFu), 2 | 8});
    screen->GetDiagnosticTexts().push_back({100.0f, 50.0f, "abc", Engine::Color(0xFF0000FFu), 0});
    auto fonts = std::make_shared<FontResources>();
    ScreenLocator drawing(fonts, zoom, input);
    SpyGraphics graphics;
    screen->DrawControls(graphics);
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"rect 96,36 8x8 FF000000",
                                                        "line 1,2 10,-3 FFFF0000"}));
    // Nine draws a line: eight black ones around, then the colour.
    ASSERT_EQ(graphics.texts.size(), 5u * 9u);
    // Entry 0 is the first black copy of Ann's first line, at 98.32,56.32; entry 8 is its coloured
    // draw at 100,58.
    EXPECT_EQ(graphics.texts[0], "ab 98.32,56.32 FF000000");
    EXPECT_EQ(graphics.texts[8], "ab 100,58 FF00FF00");
    EXPECT_EQ(graphics.texts[17], "cd 100,78 FF00FF00");
    // The second text's flags place it at 80,18 and the third's at 85,48; each following line sits
    // 20 lower, as 58 to 78 shows.
    EXPECT_EQ(graphics.texts[26], "ab 80,18 FF0000FF");
    EXPECT_EQ(graphics.texts[35], "cd 80,38 FF0000FF");
    EXPECT_EQ(graphics.texts[44], "abc 85,48 FF0000FF");
}

}  // namespace
}  // namespace ScreenTest
