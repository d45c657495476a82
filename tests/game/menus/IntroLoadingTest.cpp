// The intro slide show and the loading screen over the real game
// application: each screen reads a scene file written by the test, images
// come from the fixture's resource manager on the in-memory device.
#include <algorithm>
#include <vector>

#include "SettingsLevelsFixture.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/TMenuIntro.h"
#include "game/menus/TMenuLoading.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/GameScreenFactories.h"
#include "graphics/Graphics.h"
#include "graphics/SpyRenderers.h"
#include "resources/ResourceTestSupport.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/TTimeAnimation.h"
#include "support/TempFolder.h"

namespace MenusMore {
namespace {

// Key codes as OnKeyDown receives them: ASCII space and escape.
constexpr int kSpace = 32;
constexpr int kEscape = 27;

// Each test writes its scene into a temporary folder and opens the screen on it through a replaced
// factory.
class ScreenFileTest : public MenusFixture {
protected:
    void TearDown() override {
        // Open replaces the factories for its screen and for ID_MAIN, so the menu screens are
        // registered again before the base teardown.
        RegisterMenuScreens();
        MenusFixture::TearDown();
    }

    // Starts the application and opens the screen `id` of class T on a
    // scene file of these variables and root clips; the opening frame takes
    // no time. The main menu is a plain screen.
    template <class T>
    std::shared_ptr<T> Open(int32_t id, const std::string& variables, const std::string& root) {
        const std::string file =
            folder.Write("screen.xml", "<scene><variables>" + variables + "</variables><root>" +
                                           root + "</root></scene>");
        // The factory captures the file path by value, because it is called after Open has set it
        // up.
        RegisterGameScreenFactory(id, [file](const std::shared_ptr<IGameApplication>& application,
                                             const std::string&) {
            return T::Create(application, file);
        });
        // With a null factory, the main menu opens as a plain screen.
        RegisterGameScreenFactory(EMenuId::ID_MAIN, nullptr);
        StartApplication();
        std::shared_ptr<TMenuBase> made;
        // The screen comes back through ShowDialog's callback. It is captured by reference and
        // used before Open returns.
        Menus()->ShowDialog(id, [&made](const std::shared_ptr<TMenuBase>& screen) { made = screen; });
        app->AdvanceFrame(0.0f);
        // Null when the screen that was made is not a T.
        return std::dynamic_pointer_cast<T>(made);
    }

    TestSupport::TempFolder folder;
};

using IntroTest = ScreenFileTest;

// Slides holds the slide clips, Fader is the overlay whose alpha the tests read, and Skip places
// the skip button at (500, 700).
const char* const kIntroRoot =
    "<Image name='Background' Path='IMAGE_BORDER'/><clip name='Slides'/>"
    "<Image name='Fader' Path='IMAGE_BORDER'/><clip name='Skip' transx='500' transy='700'/>";
// The skip button variable, bound to the Skip clip with a 40 by 20 area.
const char* const kSkip = "<struct name='SkipButton' clip='Skip' width='40' height='20'/>";

std::shared_ptr<Engine::TImageExRenderable> ImageAt(const TMenuIntro& intro,
                                                    const std::string& name) {
    return Engine::GetClipContentAs<Engine::TImageExRenderable>(
        intro.GetScene()->GetRootClip()->FindChild(name));
}

// -1 without the fader, so a missing clip cannot pass for any alpha from 0 to 255.
int FaderAlpha(const TMenuIntro& intro) {
    const auto fader = ImageAt(intro, "Fader");
    return fader ? fader->GetClipColor().a : -1;
}

// Packed 0xAARRGGBB; 0 without the clip.
uint32_t BackgroundColor(const TMenuIntro& intro) {
    const auto background = ImageAt(intro, "Background");
    return background ? background->GetClipColor().ToPackedArgb() : 0u;
}

// Only "Slide" followed by two characters counts, taken in name order: 00, 02, 04, 07, with 03 and
// 05 dropped. The kept slides are renamed by position, Slide00 to Slide03, so holds 0.5, 2, 4 and
// 7 land on clips 00 to 03. The silent Slide04 becomes clip 02, with no image.
TEST_F(IntroTest, SlidesAreTheSlideVariablesInNameOrderWithTheAcceptedCountAsClipName) {
    // An image only the file names: loaded on the spot.
    const std::string direct = folder.File("slide.tga");
    // A 4 by 4 TGA at a plain path checks that a file name, not just a resource id, loads as a
    // slide image.
    ResourceTest::WriteTga(direct, 4, 4, ResourceTest::Solid(4, 4, 0xFF102030u));
    const std::string variables =
        "<struct name='Slide07' image='IMAGE_CORNER' hold='7'/>"
        "<struct name='Slide00' image='IMAGE_BORDER' hold='0.5'/>"
        "<struct name='Slide02' image='" + direct + "' hold='2'/>"
        // Not slides: the name's length or its last two characters.
        "<struct name='Slide1' image='IMAGE_BORDER'/>"
        "<struct name='Slide100' image='IMAGE_BORDER'/>"
        "<struct name='SlideAB' image='IMAGE_BORDER'/>"
        // Dropped: nothing loads, or no image at all even when silent.
        "<struct name='Slide03' image='NO_SUCH_PICTURE' hold='3'/>"
        "<struct name='Slide05' silent='true' hold='5'/>"
        // Kept without image: silent.
        "<struct name='Slide04' image='NO_SUCH_PICTURE' silent='true' hold='4'/>";
    const auto intro = Open<TMenuIntro>(EMenuId::ID_INTRO, variables, kIntroRoot);
    ASSERT_TRUE(intro);

    struct Expected {
        float hold;
        const char* clip;
        bool image;
    };
    const std::vector<Expected> expected = {
        {0.5f, "Slide00", true}, {2.0f, "Slide01", true}, {4.0f, "Slide02", false},
        {7.0f, "Slide03", true}};
    const auto& slides = intro->GetSlides();
    ASSERT_EQ(slides.size(), expected.size());
    const auto holder = intro->GetScene()->GetRootClip()->FindChild("Slides");
    for (size_t i = 0; i < slides.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(slides[i]->hold, expected[i].hold);
        ASSERT_TRUE(slides[i]->clip);
        EXPECT_EQ(slides[i]->clip->GetName(), expected[i].clip);
        EXPECT_EQ(slides[i]->clip->GetParent(), holder);
        // Only the first slide starts visible.
        EXPECT_EQ(slides[i]->clip->IsVisible(), i == 0);
        EXPECT_EQ(slides[i]->image != nullptr, expected[i].image);
        const auto image = slides[i]->clip->FindChild("Image");
        EXPECT_EQ(image != nullptr, expected[i].image);
        if (image) {
            // Images are centred at (512, 384), the middle of the 1024 by 768 screen that the
            // render test fills.
            EXPECT_FLOAT_EQ(image->GetWorldPositionV().x, 512.0f);
            EXPECT_FLOAT_EQ(image->GetWorldPositionV().y, 384.0f);
        }
    }
}

// The slide lasts 0.5 + 2 + 0.5 = 3 s. The steps add up to 0.25, 0.75, 2.25, 2.75 and 3.05 s, and
// the last one is past the end.
TEST_F(IntroTest, ASlideFadesInHoldsFadesOutAndGivesWay) {
    const auto intro = Open<TMenuIntro>(
        EMenuId::ID_INTRO,
        "<struct name='Slide00' image='IMAGE_BORDER' in='0.5' hold='2' out='0.5'/>"
        "<struct name='Slide01' image='IMAGE_CORNER'/>",
        kIntroRoot);
    ASSERT_TRUE(intro);
    struct Step {
        float dt;
        int alpha;  // of the black fader
        int slide;
    };
    const Step steps[] = {
        {0.25f, 128, 0},  // half way in: 255 - floor(0.5 * 255)
        {0.5f, 0, 0},     // held (t 0.75)
        {1.5f, 0, 0},     // still held (t 2.25)
        {0.5f, 128, 0},   // half way out (t 2.75)
        {0.3f, 128, 1},   // past the end: the next slide, the fader untouched
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.dt);
        intro->TickTimed(step.dt);
        EXPECT_EQ(FaderAlpha(*intro), step.alpha);
        EXPECT_EQ(intro->GetCurrentSlide(), intro->GetSlides()[step.slide]);
    }
    EXPECT_FALSE(intro->GetSlides()[0]->clip->IsVisible());
    EXPECT_TRUE(intro->GetSlides()[1]->clip->IsVisible());
}

TEST_F(IntroTest, SpaceAndTheSkipButtonEndOnlySkippableSlidesAndEscapeNothing) {
    struct Case {
        const char* skippable;
        bool ends;
    };
    for (const Case c : {Case{"false", false}, Case{"true", true}}) {
        for (const bool byButton : {false, true}) {
            SCOPED_TRACE(std::string(c.skippable) + (byButton ? " button" : " space"));
            const auto intro = Open<TMenuIntro>(
                EMenuId::ID_INTRO,
                std::string(kSkip) + "<struct name='Slide00' image='IMAGE_BORDER' in='0.5' "
                                     "hold='2' out='0.5' skippable='" +
                    c.skippable + "'/><struct name='Slide01' image='IMAGE_CORNER'/>",
                kIntroRoot);
            ASSERT_TRUE(intro);
            // Escape during the hold leaves slide 0 in place for both kinds of slide.
            intro->TickTimed(1.0f);  // in its hold
            intro->OnKeyDown(kEscape);
            EXPECT_EQ(intro->GetCurrentSlide(), intro->GetSlides()[0]);
            if (byButton)
                Click("SkipButton");
            else
                intro->OnKeyDown(kSpace);
            EXPECT_EQ(intro->GetCurrentSlide(), intro->GetSlides()[c.ends ? 1 : 0]);
            // A skipped slide starts the next one at time 0, while a refused skip keeps slide 0 at
            // its 1 s.
            EXPECT_EQ(intro->GetSlideTime(), c.ends ? 0.0f : 1.0f);
            app->StopApplication();
            app.reset();
        }
    }
}

TEST_F(IntroTest, AfterTheLastSlideTheMainMenuIsAskedForUntilItComes) {
    struct Case {
        const char* name;
        std::string variables;
        int updates;  // before the switch is asked for
    };
    const Case cases[] = {
        {"no slides", "", 1},
        {"all dropped", "<struct name='Slide00' image='NO_SUCH_PICTURE'/>", 1},
        // A slide of no length ends on its first update.
        {"empty slide", "<struct name='Slide00' image='IMAGE_BORDER' hold='0'/>", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto intro = Open<TMenuIntro>(EMenuId::ID_INTRO, c.variables, kIntroRoot);
        ASSERT_TRUE(intro);
        // The opening frame was the first update.
        for (int i = 1; i < c.updates; ++i) {
            EXPECT_EQ(TopId(), EMenuId::ID_INTRO);
            intro->TickTimed(0.0f);
        }
        // The main menu is already on top, but the intro still answers for its background.
        EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
        EXPECT_EQ(BackgroundColor(*intro), 0xFF000000u);
        // One more frame removes the intro, leaving a stack of one screen.
        Frame();
        EXPECT_EQ(Menus()->GetStack().size(), 1u);
        app->StopApplication();
        app.reset();
    }
}

// " White  " is trimmed and read as opaque white, while "pink" gives opaque black.
TEST_F(IntroTest, TheBackgroundTakesTheSlidesColourAndTheScreenIsFirstFilledBlack) {
    const auto intro = Open<TMenuIntro>(
        EMenuId::ID_INTRO,
        "<struct name='Slide00' image='IMAGE_BORDER' background=' White  '/>"
        "<struct name='Slide01' image='IMAGE_BORDER' background='pink'/>",
        kIntroRoot);
    ASSERT_TRUE(intro);
    EXPECT_EQ(BackgroundColor(*intro), 0xFFFFFFFFu);
    intro->NextSlide();
    // The tick applies the second slide's colour.
    intro->TickTimed(0.0f);
    EXPECT_EQ(BackgroundColor(*intro), 0xFF000000u);

    // The spy renderer records calls and is swapped back before any assertion runs, so a failure
    // cannot leave it installed.
    auto spy = std::make_shared<Engine::Testing::SpyRenderer>();
    const std::shared_ptr<Engine::Renderer> previous = Engine::GetCurrentRenderer();
    Engine::SetCurrentRenderer(spy);
    Engine::Graphics g;
    intro->Render(g);
    Engine::SetCurrentRenderer(previous);
    // The first fill or draw call must be a FillRect of the whole 1024 by 768 screen in opaque
    // black.
    const auto first = std::find_if(spy->calls.begin(), spy->calls.end(), [](const std::string& call) {
        return call.rfind("Fill", 0) == 0 || call.rfind("Draw", 0) == 0;
    });
    ASSERT_NE(first, spy->calls.end());
    EXPECT_EQ(first->rfind("FillRect", 0), 0u) << *first;
    EXPECT_NE(first->find(",1024,768,0xFF000000)"), std::string::npos) << *first;
}

using LoadingTest = ScreenFileTest;

// A bar of 101 frames whose inner clip's x is the frame number.
const char* const kLoadingRoot =
    "<Image name='ProgressBar' Path='IMAGE_BORDER'/>"
    "<Animation name='Bar'><clip name='PIVOT_Bar'><clip name='Bar'/></clip><Timelines>"
    "<Timeline Id='Bar'><KeyFrame><Time value='0'/><Position x='0' y='0'/></KeyFrame>"
    "<KeyFrame><Time value='100'/><Position x='100' y='0'/></KeyFrame></Timeline>"
    "<NamedFrames><NamedFrame Name='Begin' Time='10'/><NamedFrame Name='End' Time='70'/>"
    "<NamedFrame Name='End' Time='90'/></NamedFrames></Timelines></Animation>";

// The bar's x scale is the fraction. The frame is Begin + fraction * (End - Begin): 10 + 0.5 * 60
// = 40, and 0.999 gives 69.94, which is read as 69. Of the two End frames, the one at 70 is the
// one used.
TEST_F(LoadingTest, TheFractionScalesTheBarAndScrubsTheAnimation) {
    const auto loading = Open<TMenuLoading>(EMenuId::ID_LOADING, "", kLoadingRoot);
    ASSERT_TRUE(loading);
    const auto root = loading->GetScene()->GetRootClip();
    // The animation is found from the innermost Bar clip through its PIVOT parent.
    const auto animation = GetPivotParentAnimation(root->FindChild("Bar.PIVOT_Bar.Bar"));
    ASSERT_TRUE(animation);
    // No work total yet: nothing shown, the animation at "Begin".
    EXPECT_FLOAT_EQ(root->FindChild("ProgressBar")->GetScale().x, 0.0f);
    // Before any progress, the bar has x scale 0 and the animation sits at Begin, frame 10.
    EXPECT_EQ(animation->GetCurrentFrame(), 10);

    struct Case {
        float fraction;
        int frame;
    };
    for (const Case c : {Case{0.5f, 40}, Case{0.999f, 69}, Case{1.0f, 70}, Case{0.0f, 10}}) {
        SCOPED_TRACE(c.fraction);
        loading->ShowProgress(c.fraction);
        EXPECT_FLOAT_EQ(root->FindChild("ProgressBar")->GetScale().x, c.fraction);
        EXPECT_FLOAT_EQ(root->FindChild("ProgressBar")->GetScale().y, 1.0f);
        EXPECT_EQ(animation->GetCurrentFrame(), c.frame);
    }
}

// Each case lacks part of the bar. Progress must not move whatever animation exists, and no key or
// OK click may leave the loading screen.
TEST_F(LoadingTest, MissingPartsAreSkippedAndInputIsIgnored) {
    struct Case {
        const char* name;
        std::string root;
    };
    const Case cases[] = {
        {"empty scene", ""},
        {"no pivot", "<Animation name='Bar'><clip name='Inner'><clip name='Bar'/></clip></Animation>"},
        {"no animation", "<clip name='Bar'><clip name='PIVOT_Bar'><clip name='Bar'/></clip></clip>"},
        {"no End",
         "<Animation name='Bar'><clip name='PIVOT_Bar'><clip name='Bar'/></clip><Timelines>"
         "<NamedFrames><NamedFrame Name='Begin' Time='5'/></NamedFrames></Timelines></Animation>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto loading = Open<TMenuLoading>(
            EMenuId::ID_LOADING, "<struct name='OKButton' clip='OK' width='40' height='20'/>",
            c.root + "<clip name='OK'/>");
        ASSERT_TRUE(loading);
        const auto animation = GetPivotParentAnimation(
            loading->GetScene()->GetRootClip()->FindChild("Bar.PIVOT_Bar.Bar"));
        // -1 stands for no animation, and the check after ShowProgress is skipped then.
        const int frame = animation ? animation->GetCurrentFrame() : -1;
        loading->ShowProgress(0.5f);
        if (animation) {
            EXPECT_EQ(animation->GetCurrentFrame(), frame);
        }
        loading->TickTimed(0.1f);
        // 13 is the enter key, tried along with space and escape.
        for (int key : {kSpace, kEscape, 13}) loading->OnKeyDown(key);
        Click("OKButton");
        Frame();
        EXPECT_EQ(TopId(), EMenuId::ID_LOADING);
        app->StopApplication();
        app.reset();
    }
}

}  // namespace
}  // namespace MenusMore
