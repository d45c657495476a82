// Building controls from screen-file variables: one row per field rule,
// then the clip drawer of control buttons.
#include <climits>
#include <cmath>
#include <functional>

#include "ScreenTestSupport.h"
#include "game/shell/TButtonControler.h"
#include "game/shell/TextClips.h"
#include "graphics/Graphics.h"
#include "scene/TRenderableString.h"
#include "scene/TTimeAnimation.h"

namespace ScreenTest {
namespace {

using Engine::ButtonWidget;
using ControlPtr = TMenuBase::ControlPtr;

// Returns the text content of the named child of the control's clip; callers treat a null result
// as missing.
std::shared_ptr<Engine::TRenderableString> TextOf(const ControlPtr& control, const char* name) {
    return Engine::GetClipContentAs<Engine::TRenderableString>(control->GetClip()->FindChild(name));
}

uint32_t DrawColorOf(const ControlPtr& control, const char* name) {
    const auto text = TextOf(control, name);
    // A missing text clip yields 0, which no expected colour equals.
    return text ? text->GetDrawColor().ToPackedArgb() : 0u;
}

// One field rule: the Probe attributes, the checks run on the built control, and whether touch
// input is on when the screen opens.
struct BuildRow {
    const char* label;
    // Attributes of the "Probe" struct.
    std::string fields;
    // Null for a row that must build nothing.
    std::function<void(const ControlPtr&, TMenuBase&)> check;
    // Only the last row turns touch on.
    bool touch = false;
};

// Host and Taken are the hosts a row can name through its clip attribute.
const char* const kClips =
    "<clip name='Panel'><clip name='Host'/><clip name='Taken'/></clip>";
// "TakenButton" holds the "Taken" host before every row.
const char* const kFixedVariables =
    "<struct name='TakenButton' normal='IMAGE_CORNER' clip='Panel.Taken'/>";

// Rows with a null check must build nothing. A restrict list that names pc in any case or negates
// it, a debug struct, and a host that already holds a button are all refused, while a restrict
// list naming only another platform builds.
const BuildRow kRows[] = {
    {"defaults", "normal='IMAGE_BORDER'",
     [](const ControlPtr& c, TMenuBase& screen) {
         // Probe is built after TakenButton and gets id 2, shared with its widget; the 8 by 8 size
         // comes from its normal image.
         EXPECT_EQ(c->mId, 2);
         EXPECT_EQ(c->mWidget->GetId(), 2);
         EXPECT_EQ(c->mWidget->GetWidth(), 8);
         EXPECT_EQ(c->mWidget->GetHeight(), 8);
         // Unset colours default to opaque black, and the outline to opaque white.
         EXPECT_EQ(c->mColor, 0xFF000000u);
         EXPECT_EQ(c->mOverColor, 0xFF000000u);
         EXPECT_EQ(c->mOutlineColor, 0xFFFFFFFFu);
         // Every other image slot falls back to the normal image, and neither over nor push counts
         // as given.
         EXPECT_EQ(c->mDisabledImage, "IMAGE_BORDER");
         EXPECT_EQ(c->mCheckedDisabledImage, "IMAGE_BORDER");
         EXPECT_EQ(c->mWidget->GetImage(ButtonWidget::kHoverImage), "IMAGE_BORDER");
         EXPECT_EQ(c->mWidget->GetImage(ButtonWidget::kPressedImage), "IMAGE_BORDER");
         EXPECT_FALSE(c->mHasOverImage || c->mHasPushImage);
         // Pixel hit testing uses the normal image, and the widget is drawn hidden: the
         // TButtonControler content on the Button child draws it within the scene instead.
         EXPECT_TRUE(c->mWidget->IsPixelHitTestOn());
         EXPECT_EQ(c->mWidget->GetHitMaskImageName(), "IMAGE_BORDER");
         EXPECT_TRUE(c->mWidget->IsHiddenDrawing());
         EXPECT_TRUE(c->IsEnabled() && c->IsVisible());
         EXPECT_EQ(c->mSliderKind, 0);
         EXPECT_EQ(c->GetStateName(), "");
         // The default font is not declared here: no caption clips.
         EXPECT_EQ(c->GetClip()->GetChildCount(), 1);
         // Without a clip attribute the control gets its own host, named from Dummy, straight
         // under the scene root.
         const auto host = c->GetClip()->GetParent();
         EXPECT_EQ(host->GetParent(), screen.GetScene()->GetRootClip());
         EXPECT_EQ(host->GetName().compare(0, 5, "Dummy"), 0);
         EXPECT_TRUE(Engine::GetClipContentAs<TButtonControler>(c->GetClip()->FindChild("Button")));
     }},
    {"fallbacks of images and colours",
     "normal='IMAGE_BORDER' disabled='IMAGE_D' uncheck_disabled='IMAGE_U' color='0x80FF0000' "
     "over='IMAGE_O' clip='Panel.Host'",
     [](const ControlPtr& c, TMenuBase&) {
         EXPECT_EQ(c->mDisabledImage, "IMAGE_D");
         // The checked-disabled image falls back to the disabled image rather than the normal one,
         // while the unchecked one is kept apart.
         EXPECT_EQ(c->mCheckedDisabledImage, "IMAGE_D");
         EXPECT_EQ(c->mUncheckedDisabledImage, "IMAGE_U");
         EXPECT_EQ(c->mWidget->GetImage(ButtonWidget::kHoverImage), "IMAGE_O");
         EXPECT_TRUE(c->mHasOverImage);
         // Alpha survives the top bit.
         EXPECT_EQ(c->mColor, 0x80FF0000u);
         // The push and disabled colours fall back to color.
         EXPECT_EQ(c->mPushColor, 0x80FF0000u);
         EXPECT_EQ(c->mDisabledColor, 0x80FF0000u);
         // The clip path is read from the screen's clips, so the control is placed under
         // Panel.Host.
         EXPECT_EQ(c->GetClip()->GetParent()->GetName(), "Host");
     }},
    {"restricted to other platforms and pc in capitals", "restrict='psp, PC'", nullptr},
    {"restricted with a negated pc", "restrict='!pc'", nullptr},
    {"restricted to another platform only", "restrict='psp'",
     [](const ControlPtr& c, TMenuBase&) { EXPECT_EQ(c->mWidget->GetWidth(), 64); }},
    {"debug", "debug='true' normal='IMAGE_BORDER'", nullptr},
    {"a host that already holds a button", "clip='Panel.Taken'", nullptr},
    {"a literal caption", "text='#HELLO' font='FONT_TEST'",
     [](const ControlPtr& c, TMenuBase&) {
         // A leading # marks a literal caption: it is shown without the #, and no text id is kept.
         EXPECT_EQ(c->GetDisplayText(), L"HELLO");
         EXPECT_EQ(c->GetText(), "");
         const auto font = TextOf(c, "Text")->GetFont();
         const Engine::Vector2 size = MeasureMultilineText(font, L"HELLO");
         // With no image the size is the measured caption, cut to int.
         EXPECT_EQ(c->mWidget->GetWidth(), static_cast<int>(size.x));
         EXPECT_EQ(c->mWidget->GetHeight(), static_cast<int>(size.y));
         // Without an image there is nothing to hit-test by pixel.
         EXPECT_FALSE(c->mWidget->IsPixelHitTestOn());
     }},
    {"a caption by text id", "text='HELLO_ID' font='FONT_TEST'",
     [](const ControlPtr& c, TMenuBase&) {
         EXPECT_EQ(c->GetText(), "HELLO_ID");
         // An id is kept as the text and shown through the text table.
         EXPECT_EQ(c->GetDisplayText(), L"Hello");
     }},
    {"a caption id missing from the table", "text='NO_SUCH_ID' font='FONT_TEST'",
     [](const ControlPtr& c, TMenuBase&) {
         // An id missing from the table leaves no text clip, so the size falls back to the 64 by
         // 64 of a control with neither image nor caption.
         EXPECT_FALSE(c->GetTextClip());
         EXPECT_EQ(c->GetDisplayText(), L"");
         EXPECT_EQ(c->mWidget->GetWidth(), 64);
         EXPECT_EQ(c->mWidget->GetHeight(), 64);
     }},
    {"a width given beside the image", "normal='IMAGE_BORDER' width='20'",
     [](const ControlPtr& c, TMenuBase&) {
         EXPECT_EQ(c->mWidget->GetWidth(), 20);
         // Only the given width is overridden; the height still comes from the image.
         EXPECT_EQ(c->mWidget->GetHeight(), 8);
     }},
    {"an unknown image cannot be hit", "normal='IMAGE_NOPE'",
     [](const ControlPtr& c, TMenuBase&) {
         // An image that cannot be found gives a size of -1 by -1, and no point hits.
         EXPECT_EQ(c->mWidget->GetWidth(), -1);
         EXPECT_EQ(c->mWidget->GetHeight(), -1);
         EXPECT_FALSE(c->mWidget->HitTestPoint(0, 0));
     }},
    {"alignment offsets", "width='40' height='20' align='left' valign='bottom' "
     "text='#abc' font='FONT_TEST' text_align='right' text_valign='top'",
     [](const ControlPtr& c, TMenuBase&) {
         // Left alignment shifts by half the width, 40 / 2 = 20, and bottom alignment by minus
         // half the height, -20 / 2 = -10; the Button child takes the x shift and the caption clip
         // the y shift.
         EXPECT_EQ(c->mOffset.x, 20.0f);
         EXPECT_EQ(c->mOffset.y, -10.0f);
         EXPECT_EQ(c->GetClip()->FindChild("Button")->GetPositionV().x, 20.0f);
         EXPECT_EQ(c->GetTextClip()->GetPositionV().y, -10.0f);
         // text_align and text_valign set the caption's own alignment codes.
         EXPECT_EQ(TextOf(c, "Text")->GetHAlign(), 1);
         EXPECT_EQ(TextOf(c, "Text")->GetVAlign(), 1);
     }},
    {"an outline of eight white copies and no shadow",
     "text='#abc' font='FONT_TEST' outline='2' shadow='0xFF00FF00' color='0xFF0000FF'",
     [](const ControlPtr& c, TMenuBase&) {
         const Engine::Clip& button = *c->GetClip();
         // An outline replaces the single shadow, even when a shadow colour is given.
         EXPECT_FALSE(button.FindChild("TextShadow"));
         const std::pair<const char*, Engine::Vector2> copies[] = {
             {"TextShadowLeft", {-2, 0}},        {"TextShadowRight", {2, 0}},
             {"TextShadowBottom", {0, 2}},       {"TextShadowTop", {0, -2}},
             {"TextShadowLeftTop", {-2, -2}},    {"TextShadowLeftBottom", {-2, 2}},
             {"TextShadowRightTop", {2, -2}},    {"TextShadowRightBottom", {2, 2}}};
         for (const auto& copy : copies) {
             SCOPED_TRACE(copy.first);
             const auto clip = button.FindChild(copy.first);
             ASSERT_TRUE(clip);
             EXPECT_EQ(clip->GetPositionV().x, copy.second.x);
             EXPECT_EQ(clip->GetPositionV().y, copy.second.y);
             // Every outline copy sits 2 units off on one or both axes and is drawn white, not in
             // the shadow colour.
             EXPECT_EQ(DrawColorOf(c, copy.first), 0xFFFFFFFFu);
         }
         // The caption comes last, over its copies.
         EXPECT_EQ(button.GetChildAt(button.GetChildCount() - 1)->GetName(), "Text");
         // Added last, the caption draws over its copies in its own color.
         EXPECT_EQ(DrawColorOf(c, "Text"), 0xFF0000FFu);
     }},
    {"a shadow at the default angle", "text='#abc' font='FONT_TEST' shadow='0xFF00FF00'",
     [](const ControlPtr& c, TMenuBase&) {
         const auto shadow = c->GetClip()->FindChild("TextShadow");
         ASSERT_TRUE(shadow);
         // The default shadow lies 1.75 units away at 45 degrees, so each axis gets 1.75 *
         // sqrt(0.5), about 1.237.
         const float leg = 1.75f * std::sqrt(0.5f);
         EXPECT_NEAR(shadow->GetPositionV().x, leg, 1e-4);
         EXPECT_NEAR(shadow->GetPositionV().y, leg, 1e-4);
         EXPECT_EQ(DrawColorOf(c, "TextShadow"), 0xFF00FF00u);
         // A shadow without an outline makes no outline copies.
         EXPECT_FALSE(c->GetClip()->FindChild("TextShadowLeft"));
     }},
    {"a horizontal slider without value fields", "slide='horizontal' min='0' max='200'",
     [](const ControlPtr& c, TMenuBase&) {
         EXPECT_EQ(c->mSliderKind, ESliderKind::Horizontal);
         // min and max bound the slider's travel; without min_value and max_value the value range
         // is 0 to 1.
         EXPECT_EQ(c->mSliderMax, 200.0f);
         EXPECT_EQ(c->mValueMin, 0.0f);
         EXPECT_EQ(c->mValueMax, 1.0f);
     }},
    {"a slider whose values run backwards",
     "slide='vertical' min='0' max='200' min_value='10' max_value='5'",
     [](const ControlPtr& c, TMenuBase&) {
         // A value range whose minimum exceeds its maximum builds no slider and leaves its bounds
         // at 0; the next row shows that a bound equal to the largest float also counts as
         // missing.
         EXPECT_EQ(c->mSliderKind, 0);
         EXPECT_EQ(c->mSliderMax, 0.0f);
         EXPECT_EQ(c->mValueMax, 0.0f);
     }},
    {"a slider bound holding the largest float is absent",
     "slide='vertical' min='0' max='3.4028235e38'",
     [](const ControlPtr& c, TMenuBase&) { EXPECT_EQ(c->mSliderKind, 0); }},
    {"a vertical slider", "slide='vertical' min='-5' max='5' min_value='1' max_value='3'",
     [](const ControlPtr& c, TMenuBase&) {
         EXPECT_EQ(c->mSliderKind, ESliderKind::Vertical);
         // The travel bounds may be negative.
         EXPECT_EQ(c->mSliderMin, -5.0f);
         EXPECT_EQ(c->mValueMin, 1.0f);
     }},
    {"a position given, the other left alone", "clip='Panel.Host' x='5' y='3.4028235e38'",
     [](const ControlPtr& c, TMenuBase&) {
         EXPECT_EQ(c->GetClip()->GetPositionV().x, 5.0f);
         // A coordinate equal to the largest float counts as not given, so y stays 0.
         EXPECT_EQ(c->GetClip()->GetPositionV().y, 0.0f);
     }},
    {"hidden and disabled at start",
     "normal='IMAGE_BORDER' disabled='IMAGE_CORNER' visible='0' enable='0'",
     [](const ControlPtr& c, TMenuBase&) {
         EXPECT_FALSE(c->IsVisible());
         EXPECT_FALSE(c->mWidget->IsVisible());
         EXPECT_FALSE(c->IsEnabled());
         // While the control is disabled, the normal slot shows the disabled image.
         EXPECT_EQ(c->mWidget->GetImage(ButtonWidget::kNormalImage), "IMAGE_CORNER");
     }},
    {"a host found by its scene path", "clip='_root.Panel.Host' disable_hit_map='1' "
     "normal='IMAGE_BORDER'",
     [](const ControlPtr& c, TMenuBase&) {
         // A path starting with _root. is resolved from the scene root.
         EXPECT_EQ(c->GetClip()->GetParent()->GetName(), "Host");
         // disable_hit_map turns pixel hit testing off.
         EXPECT_FALSE(c->mWidget->IsPixelHitTestOn());
     }},
    {"over becomes push under touch", "normal='IMAGE_BORDER' push='IMAGE_CORNER'",
     [](const ControlPtr& c, TMenuBase&) {
         // Under touch the push image fills the hover slot and counts as both the over and the
         // push image.
         EXPECT_EQ(c->mWidget->GetImage(ButtonWidget::kHoverImage), "IMAGE_CORNER");
         EXPECT_TRUE(c->mHasOverImage);
         EXPECT_TRUE(c->mHasPushImage);
     },
     true},
};

class ControlBuildTest : public ScreenFixture {
protected:
    // Gives the caption ids their texts; the second key is the id with a progress suffix.
    Engine::Testing::TextTable texts{{{"HELLO_ID", L"Hello"}, {"HELLO_ID (2/3)", L"Hello again"}}};
};

// Shop and Clinic entries append their progress to the caption: the key with
// the progress glued on names no text, so the caption's text carries it.
TEST_F(ControlBuildTest, ProgressIsAppendedToTheCaptionsText) {
    struct Row {
        const char* caption;
        const char* suffix;
        const char* key;
        const wchar_t* shown;
    } rows[] = {
        {"HELLO_ID", " (0/1)", "", L"Hello (0/1)"},
        {"HELLO_ID", " (2/3)", "HELLO_ID (2/3)", L"Hello again"},
        {"#HELLO", " (0/1)", "", L"HELLO"},
    };
    // As the rows show, the id with the suffix becomes the text only when the table knows it;
    // otherwise the text is empty and the suffix is shown after the id's text. A literal caption
    // ignores the suffix.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.caption) + row.suffix);
        // Each row opens the screen afresh with TakenButton and a Probe caption.
        Open(kClips, std::string(kFixedVariables) + "<struct name='Probe' text='" + row.caption +
                         "' font='FONT_TEST'/>");
        const ControlPtr control = screen->CreateControl("Probe");
        ASSERT_TRUE(control);
        control->AppendToCaption(row.suffix);
        EXPECT_EQ(control->GetText(), row.key);
        EXPECT_EQ(control->GetDisplayText(), row.shown);
    }
}

TEST_F(ControlBuildTest, EachFieldRule) {
    for (const BuildRow& row : kRows) {
        SCOPED_TRACE(row.label);
        SetTouch(row.touch);
        Open(kClips, std::string(kFixedVariables) + "<struct name='Probe' " + row.fields + "/>");
        // Opening builds TakenButton only; Probe is built below on demand.
        ASSERT_EQ(screen->GetControls().size(), 1u);
        const size_t clips = screen->GetScene()->GetRootClip()->GetChildCount();
        const size_t widgetCount = widgets->GetChildren().size();
        const ControlPtr control = screen->CreateControl("Probe");
        // A refused build must leave no control, clip or widget behind.
        if (!row.check) {
            EXPECT_FALSE(control);
            EXPECT_EQ(screen->GetControls().size(), 1u);
            EXPECT_EQ(screen->GetScene()->GetRootClip()->GetChildCount(), clips);
            EXPECT_EQ(widgets->GetChildren().size(), widgetCount);
            continue;
        }
        ASSERT_TRUE(control);
        // A built control's widget joins the fixture's widget manager and points back to its
        // control.
        EXPECT_EQ(control->mWidget->GetWidgetManager(), widgets.get());
        EXPECT_EQ(control->mWidget->GetControl(), control);
        row.check(control, *screen);
    }
}

// Sizes and positions beyond the int range saturate, NaN gives 0; the
// widget sits centred on its clip.
TEST_F(ControlBuildTest, NumbersBeyondTheIntRangeGiveSaturatedBounds) {
    // Each expected x and y matches the coordinate minus half the integer size, cut toward zero:
    // 10 - 64 / 2 = -22, -10.75 - 20 / 2 = -20.75 gives -20, and 5.9 - 7 / 2 = 2.4 gives 2. In the
    // second row the x of -1073741824 is half of 2^31, the float nearest INT_MAX, taken from 0.
    struct Row {
        const char* fields;
        int x, y, width, height;
    } rows[] = {
        {"x='3e38' y='10'", INT_MAX, -22, 64, 64},
        {"width='3e9' height='nan'", -1073741824, 0, INT_MAX, 0},
        {"x='-3e38' y='-1e10' width='1e10' height='2e38'", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"x='-10.75' y='5.9' width='20.9' height='7.2'", -20, 2, 20, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fields);
        // These rows host the control under Panel.Host and leave TakenButton out.
        Open(kClips, std::string("<struct name='Probe' clip='Panel.Host' ") + row.fields + "/>");
        const ControlPtr control = screen->CreateControl("Probe");
        ASSERT_TRUE(control);
        const IntRect bounds = control->mWidget->GetBounds();
        EXPECT_EQ(bounds.x, row.x);
        EXPECT_EQ(bounds.y, row.y);
        EXPECT_EQ(bounds.width, row.width);
        EXPECT_EQ(bounds.height, row.height);
    }
}

TEST_F(ControlBuildTest, ASecondControlOfTheSameNameIsRefused) {
    Open(kClips, kFixedVariables);
    const auto first = screen->GetControl("TakenButton");
    ASSERT_TRUE(first);
    // TakenButton was built when the screen opened, so creating it again is refused and the count
    // stays at one.
    EXPECT_FALSE(screen->CreateControl("TakenButton"));
    EXPECT_EQ(screen->GetControls().size(), 1u);
}

TEST_F(ControlBuildTest, BackgroundWidgetsSitDirectlyAboveTheirScreen) {
    Open(kClips,
         "<struct name='AButton' normal='IMAGE_BORDER'/>"
         "<struct name='BButton' normal='IMAGE_BORDER' background='1'/>");
    widgets->DetachChild(screen.get());
    // The screen is detached and attached again before the order is read.
    widgets->AttachChild(screen.get());
    const std::vector<Engine::Widget*> order(widgets->GetChildren().begin(),
                                             widgets->GetChildren().end());
    ASSERT_EQ(order.size(), 3u);
    // After that, the background widget comes right after the screen, and the normal one after it.
    EXPECT_EQ(order[0], screen.get());
    EXPECT_EQ(order[1], screen->GetControl("BButton")->mWidget.get());
    EXPECT_EQ(order[2], screen->GetControl("AButton")->mWidget.get());
}

// Records the draw-nothing flag its render step ran with.
class SpyButton : public Engine::ButtonEx {
public:
    SpyButton() : Engine::ButtonEx(1, nullptr) {}
    void Render(Engine::Graphics& g) override {
        // Recorded before drawing, so it holds the flag as seen during the render.
        flags.push_back(IsHiddenDrawing());
        ButtonEx::Render(g);
    }
    std::vector<bool> flags;
};

class SpyWidget : public Engine::Widget {
public:
    // Counts renders to show that a plain widget is drawn by the controller too.
    void Render(Engine::Graphics&) override { ++renders; }
    int renders = 0;
};

TEST(ButtonControlerTest, DrawsLiveButtonsWithImagesOnceWithTheirFlagLifted) {
    Engine::Graphics graphics;
    auto button = std::make_shared<SpyButton>();
    button->SetHiddenDrawing(true);
    // The drawer holds the widget weakly, so it does not keep the button alive.
    TButtonControler drawer{std::weak_ptr<Engine::Widget>(button)};
    drawer.Draw(graphics, Engine::Transform2D());
    EXPECT_TRUE(button->flags.empty()) << "no normal image: nothing drawn";
    button->SetImage(Engine::ButtonWidget::kNormalImage, "IMAGE_NOPE");
    drawer.Draw(graphics, Engine::Transform2D());
    // With a normal image set, even one that cannot be found, the button renders once with the
    // hidden flag lifted, and the flag is set again afterwards.
    EXPECT_EQ(button->flags, std::vector<bool>{false});
    EXPECT_TRUE(button->IsHiddenDrawing());
    // A button that draws in the widget pass keeps doing so.
    button->SetHiddenDrawing(false);
    drawer.Draw(graphics, Engine::Transform2D());
    // A button that is not drawn hidden stays that way after a draw.
    EXPECT_FALSE(button->IsHiddenDrawing());

    auto widget = std::make_shared<SpyWidget>();
    TButtonControler other{std::weak_ptr<Engine::Widget>(widget)};
    other.Draw(graphics, Engine::Transform2D());
    // A widget that is no button is rendered once, with no image check.
    EXPECT_EQ(widget->renders, 1);

    button.reset();
    // Once the button is gone the drawer draws nothing and must simply return.
    drawer.Draw(graphics, Engine::Transform2D());
}

}  // namespace
}  // namespace ScreenTest
