// Controls driven through the real widget manager: presses, clicks, drags,
// hovering, check boxes, sliders, targets, sounds and state animations.
#include "MenuTestSupport.h"
#include "ScreenTestSupport.h"
#include "game/shell/TMenuManager.h"
#include "scene/TRenderableString.h"

namespace ScreenTest {
namespace {

// Button codes handed to the widget manager. Presses, clicks and drags react to code 1; code -1
// gets only the hover effects that come from moving the pointer.
constexpr int kLeft = 1;
constexpr int kRight = -1;

// Records the hooks the controls call.
class HookScreen : public TMenuBase {
public:
    // Every hook appends its kind and the control's name to hooks, so one vector comparison checks
    // both which hooks ran and in what order.
    void OnControlClick(const ControlPtr& c) override { Add("click " + c->mName); }
    void OnCheckChanged(const ControlPtr& c) override { Add("check " + c->mName); }
    void OnControlDrag(const ControlPtr& c) override { Add("drag " + c->mName); }
    void OnSliderChanged(const ControlPtr& c) override { Add("slide " + c->mName); }
    void OnControlChanged(const ControlPtr& c) override { Add("changed " + c->mName); }
    void OnControlEnter(const ControlPtr& c) override { Add("enter " + c->mName); }
    void OnControlLeave(const ControlPtr& c) override { Add("leave " + c->mName); }
    void Add(const std::string& hook) { hooks.push_back(hook); }
    std::vector<std::string> hooks;
};

// The knob is 100 wide so that the pointer stays on it while it drags.
const char* const kClips =
    "<clip name='Panel' transx='100' transy='40'><clip name='Ok'/><clip name='Knob' transy='100'/>"
    "<clip name='Box' transx='200'/></clip>"
    "<Animation name='Anim' transx='500' transy='300'>"
    "  <clip name='PIVOT_Ok'><clip name='Ok'/></clip>"
    "  <Timelines><Timeline Id='Ok'>"
    "    <KeyFrame><Time value='0'/><Position x='0' y='0'/></KeyFrame>"
    "    <KeyFrame><Time value='59'/><Position x='0' y='0'/></KeyFrame>"
    "  </Timeline><NamedFrames>"
    "    <NamedFrame Name='Normal' Time='0'/><NamedFrame Name='EndNormal' Time='10'/>"
    "    <NamedFrame Name='Focus' Time='20'/><NamedFrame Name='EndFocus' Time='30'/>"
    "    <NamedFrame Name='Press' Time='40'/><NamedFrame Name='EndPress' Time='50'/>"
    "  </NamedFrames></Timelines>"
    "</Animation>";
// Each struct binds a control to a clip. OkButton is centred on Panel.Ok at (100, 40), so its 40
// by 20 widget sits at 100 - 20 = 80, 40 - 10 = 30. The knob sits at (100, 140), the box at (300,
// 40) and GoButton on the pivot inside Anim at (500, 300).
const char* const kVariables =
    "<struct name='OkButton' clip='Panel.Ok' width='40' height='20' text='#abc' font='FONT_TEST' "
    "color='0xFF000001' over_color='0xFF000002' push_color='0xFF000003' click='SOUND_CLICK' "
    "enter='SOUND_ENTER' leave='SOUND_LEAVE'/>"
    "<struct name='SlideButton' clip='Panel.Knob' width='100' height='20' slide='horizontal' "
    "min='0' max='200'/>"
    "<struct name='BoxButton' clip='Panel.Box' normal='IMAGE_BORDER' check='IMAGE_CORNER' "
    "uncheck_disabled='IMAGE_STRIP'/>"
    "<struct name='GoButton' clip='Anim.PIVOT_Ok.Ok' width='10' height='10' "
    "dialog='ID_SETTINGS_DIALOG' next='ID_SELECT_LEVEL'/>";

// Pointer events travel from the shared widget manager to the widgets, then to the controls, and
// on to the hooks or the menu manager's targets.
class ControlInputTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_NE(SelectGameModule("Caradune"), nullptr);
        // Init receives the screen's own shared pointer. screen keeps a second reference, and
        // tests that check release must drop both.
        hooked = std::make_shared<HookScreen>();
        hooked->Init(hooked, app, files.Write("input.xml", ScreenFile(kClips, kVariables)), nullptr);
        screen = hooked;
        widgets->AttachChild(hooked.get());
        menus = TMenuManager::Create(app, EMenuId::ID_NONE);
        // Every menu event's text is collected in events. Setting app->menus makes this manager
        // the one that a control's dialog and next targets reach.
        menus->SetEventReporter(
            [this](const std::string&, const std::string& text) { events.push_back(text); });
        app->menus = menus;
        ASSERT_EQ(hooked->GetControls().size(), 4u);
        // A frame places the widgets on their clips.
        hooked->TickTimed(0.0f);
    }

    // The app's reference goes first so that resetting menus frees the manager before the base
    // fixture tears down the app.
    void TearDown() override {
        app->menus.reset();
        menus.reset();
        ScreenFixture::TearDown();
    }

    // The pointer is moved first, so hover enter and leave fire before the press. The coordinates
    // are truncated to int for the manager.
    void Down(float x, float y, int code = kLeft) {
        PointerAt(x, y);
        widgets->OnPointerDown(static_cast<int>(x), static_cast<int>(y), code);
    }
    void Up(float x, float y, int code = kLeft) {
        PointerAt(x, y);
        widgets->OnPointerUp(static_cast<int>(x), static_cast<int>(y), code);
    }
    TMenuBase::ControlPtr Control(const char* name) { return hooked->GetControl(name); }
    // Packed ARGB of the caption's current colour, compared against OkButton's color, over_color
    // and push_color values.
    uint32_t CaptionColor(const char* name) {
        return Control(name)->GetTextContent()->GetDrawColor().ToPackedArgb();
    }

    std::shared_ptr<HookScreen> hooked;
    std::shared_ptr<TMenuManager> menus;
    std::vector<std::string> events;
};

TEST_F(ControlInputTest, WidgetsSitOnTheirClips) {
    const auto ok = Control("OkButton")->mWidget;
    EXPECT_EQ(ok->GetX(), 80.0f);
    EXPECT_EQ(ok->GetY(), 30.0f);
    EXPECT_TRUE(ok->IsVisible());
}

// A press with the other code triggers no click hook, no click sound and no touch following, and
// the caption keeps the hover colour.
TEST_F(ControlInputTest, TheRightButtonDoesNothing) {
    Down(100, 40, kRight);
    Up(100, 40, kRight);
    EXPECT_EQ(hooked->hooks, std::vector<std::string>{"enter OkButton"});
    EXPECT_EQ(app->sounds, std::vector<std::string>{"SOUND_ENTER"});
    EXPECT_FALSE(widgets->FollowsTouchMoves());
    EXPECT_EQ(CaptionColor("OkButton"), 0xFF000002u);
}

// The colours trace the states: hover 2, pressed 3, released while still over 2, pointer gone 1.
// FollowsTouchMoves holds only while the press lasts.
TEST_F(ControlInputTest, PressAndClickColourSoundAndFlagThePointer) {
    PointerAt(100, 40);
    EXPECT_EQ(CaptionColor("OkButton"), 0xFF000002u);
    Down(100, 40);
    EXPECT_TRUE(widgets->FollowsTouchMoves());
    EXPECT_EQ(CaptionColor("OkButton"), 0xFF000003u);
    Up(100, 40);
    EXPECT_FALSE(widgets->FollowsTouchMoves());
    EXPECT_EQ(CaptionColor("OkButton"), 0xFF000002u);
    PointerAt(10, 10);
    EXPECT_EQ(CaptionColor("OkButton"), 0xFF000001u);
    EXPECT_EQ(hooked->hooks,
              (std::vector<std::string>{"enter OkButton", "click OkButton", "leave OkButton"}));
    EXPECT_EQ(app->sounds,
              (std::vector<std::string>{"SOUND_ENTER", "SOUND_CLICK", "SOUND_LEAVE"}));
}

// With touch input the enter and leave sounds stay silent; the hooks are not checked here.
TEST_F(ControlInputTest, UnderTouchOnlyThePressPlaysASound) {
    SetTouch(true);
    PointerAt(100, 40);
    Down(100, 40);
    Up(100, 40);
    PointerAt(10, 10);
    EXPECT_EQ(app->sounds, std::vector<std::string>{"SOUND_CLICK"});
}

// The knob is grabbed at its centre, (100, 140). Moving to 340 would put it 240 along, past max
// 200, so it stops at 200.
TEST_F(ControlInputTest, ADragStopsAtTheBoundAndTheAnchorFollowsThePointer) {
    const auto slider = Control("SlideButton");
    Down(100, 140);
    hooked->hooks.clear();
    PointerAt(340, 140);
    EXPECT_EQ(slider->GetClip()->GetPositionV().x, 200.0f);
    EXPECT_EQ(slider->GetClip()->GetPositionV().y, 0.0f) << "the cross axis is zeroed";
    // Back by ten: the knob follows at once, off where it was grabbed.
    PointerAt(330, 140);
    // The stop re-anchored the grab at x 340, so stepping back to 330 gives 200 - 10 = 190 instead
    // of staying clamped at 200.
    EXPECT_EQ(slider->GetClip()->GetPositionV().x, 190.0f);
    // One drag hook comes with the first move, then one slide hook for each move.
    EXPECT_EQ(hooked->hooks,
              (std::vector<std::string>{"drag SlideButton", "slide SlideButton",
                                        "slide SlideButton"}));
    hooked->hooks.clear();
    widgets->OnPointerUp(330, 140, kLeft);
    // The release ends the drag: no click, no target, one change.
    EXPECT_EQ(hooked->hooks, std::vector<std::string>{"changed SlideButton"});
    EXPECT_FALSE(hooked->GetDragControl());
    // The value is the knob's offset over the range: 190 / (200 - 0) = 0.95.
    EXPECT_FLOAT_EQ(slider->GetSliderValue(), 0.95f);
}

TEST_F(ControlInputTest, SliderValuesFollowTheKnob) {
    const auto slider = Control("SlideButton");
    slider->GetClip()->SetPositionV(Engine::Vector2(50.0f, 0.0f));
    // 50 / 200 = 0.25. Setting 2.0 clamps the knob to max 200, and setting 0.5 puts it at 0.5 *
    // 200 = 100.
    EXPECT_FLOAT_EQ(slider->GetSliderValue(), 0.25f);
    slider->SetSliderValue(2.0f);
    EXPECT_EQ(slider->GetClip()->GetPositionV().x, 200.0f);
    slider->SetSliderValue(0.5f);
    EXPECT_EQ(slider->GetClip()->GetPositionV().x, 100.0f);
    // A control that is no slider reads its (zero) minimum and does not move.
    const auto ok = Control("OkButton");
    EXPECT_EQ(ok->GetSliderValue(), 0.0f);
    ok->SetSliderValue(1.0f);
    EXPECT_EQ(ok->GetClip()->GetPositionV().x, 0.0f);
    // Gone clips answer -1.
    ok->GetClip()->GetParent()->RemoveChildByName("Button");
    EXPECT_EQ(ok->GetSliderValue(), -1.0f);
    ok->SetEnabled(false);
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_EQ(ok->GetDisplayText(), L"");
}

// A click toggles mChecked and swaps the normal image to the check image. A check box reports
// check, not click.
TEST_F(ControlInputTest, CheckBoxesToggleOnClickAndKeepTheirStateWhenDisabled) {
    const auto box = Control("BoxButton");
    ASSERT_TRUE(box->HasCheckState());
    const auto normalImage = [&] { return box->mWidget->GetImage(Engine::ButtonWidget::kNormalImage); };
    Down(300, 40);
    Up(300, 40);
    EXPECT_TRUE(box->mChecked);
    EXPECT_EQ(normalImage(), "IMAGE_CORNER");
    EXPECT_EQ(hooked->hooks, (std::vector<std::string>{"enter BoxButton", "check BoxButton"}));
    box->Uncheck();
    // While disabled and unchecked, both the normal and the hover image use uncheck_disabled.
    // Enabling again restores the normal image, and neither change touches the checked state.
    box->SetEnabled(false);
    EXPECT_FALSE(box->mChecked);
    EXPECT_EQ(normalImage(), "IMAGE_STRIP");
    EXPECT_EQ(box->mWidget->GetImage(Engine::ButtonWidget::kHoverImage), "IMAGE_STRIP");
    box->SetEnabled(true);
    EXPECT_FALSE(box->mChecked);
    EXPECT_EQ(normalImage(), "IMAGE_BORDER");
    EXPECT_EQ(box->mWidget->GetImage(Engine::ButtonWidget::kHoverImage), "IMAGE_BORDER");
}

// GoButton names both a dialog and a next screen. The dialog is entered and left before ID_MAIN
// gives way to ID_SELECT_LEVEL.
TEST_F(ControlInputTest, TheDialogTargetOpensBeforeTheNextTarget) {
    menus->SwitchTo(EMenuId::ID_MAIN);
    events.clear();
    Down(500, 300);
    Up(500, 300);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "id=ID_SETTINGS_DIALOG;action=enter;kind=dialog",
                          "id=ID_SETTINGS_DIALOG;action=leave;kind=dialog",
                          "id=ID_MAIN;action=leave", "id=ID_SELECT_LEVEL;action=enter"}));
}

// Only a control whose clip sits inside a PIVOT_ clip of an animation has states. GoButton starts
// in Normal, while OkButton neither changes state nor runs its callback.
TEST_F(ControlInputTest, StatesChainKillInitAndTargetOnThePivotTimeline) {
    const auto go = Control("GoButton");
    const auto ok = Control("OkButton");
    EXPECT_EQ(go->GetStateName(), "Normal");
    // Outside a pivot wrapper there are no states.
    EXPECT_EQ(ok->GetStateName(), "");
    int outside = 0;
    ok->PlayAnimation("Focus", [&] { ++outside; });
    EXPECT_EQ(outside, 0);

    int done = 0;
    go->PlayAnimation("Focus", [&] { ++done; });
    EXPECT_EQ(go->GetStateName(), "Focus");
    EXPECT_EQ(done, 0);
    // Focus runs from frame 20 to EndFocus at frame 30, and twelve ticks carry it past that end
    // frame, where the callback fires once.
    for (int i = 0; i < 12; ++i) hooked->TickTimed(1.0f / 60.0f);
    EXPECT_EQ(done, 1);
    // The end frame's handler ran once, though the timeline passes it again.
    for (int i = 0; i < 120; ++i) hooked->TickTimed(1.0f / 60.0f);
    EXPECT_EQ(done, 1);

    // A state the timeline lacks runs the callback at once.
    go->PlayAnimation("Gone", [&] { ++done; });
    EXPECT_EQ(done, 2);
}

// The pending callback holds neither the screen nor the control. Once the manager and the test let
// go, both expire and the callback never runs.
TEST_F(ControlInputTest, AClosedScreenWithAPendingStateIsReleased) {
    int done = 0;
    Control("GoButton")->PlayAnimation("Press", [&] { ++done; });
    const std::weak_ptr<TMenuBase> weak = hooked;
    const std::weak_ptr<TMenuControl> control = Control("GoButton");
    widgets->DetachChild(hooked.get());
    hooked.reset();
    screen.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(control.expired());
    EXPECT_EQ(done, 0);
}

// Once the screen is gone, the kept control's widget has no listener and no manager, so the press
// and release at its old spot have nothing to report to. The test passes if they complete.
TEST_F(ControlInputTest, AControlHeldPastItsScreenNoLongerReportsToIt) {
    const auto kept = Control("OkButton");
    hooked.reset();
    screen.reset();
    EXPECT_EQ(kept->mWidget->GetListener(), nullptr);
    EXPECT_EQ(kept->mWidget->GetWidgetManager(), nullptr);
    Down(100, 40);
    Up(100, 40);
}

}  // namespace
}  // namespace ScreenTest
