// The cutscene screen: slides stepped by buttons, keys and their own
// "finish" frames, the buttons each slide shows, winding a slide to its end,
// and the hand-over to the game screen (with the credits after the last
// stage).
#include "MenuScreensTestSupport.h"
#include "game/menus/TMenuCutscene.h"
#include "game/shell/GameScreenFactories.h"
#include "scene/TTimeAnimation.h"

namespace MenuScreensTest {
namespace {

// Each test starts its own application through Play, with the cutscene scripts and the credits
// scene already written into the test data.
class CutsceneTest : public MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        // The scripts are stored under the same "properties/cutscene/" path that Play passes to
        // SetScript.
        for (const char* name : {"CutsceneThree.xml", "CutsceneNoSlides.xml"})
            data.Write(std::string("properties/cutscene/") + name,
                       ReadAll(std::string(GAME_FIXTURE_DIR) + "/" + name));
        // The credits scene is needed by the case where the credits open after the last stage.
        data.Write("properties/menu/MenuCredits.xml",
                   ReadAll(std::string(GAME_FIXTURE_DIR) + "/MenuCredits.xml"));
    }

    // The cutscene of the file, opened as the continuation opens it.
    std::shared_ptr<TMenuCutscene> Play(const std::string& file, int mode = 2) {
        // One profile lets the application start. SELECT_LEVEL is set as the game screen, and it
        // is where every ending below lands. The shown flag is cleared so that the first test can
        // see the cutscene set it.
        Start(Players(1));
        app->SetGameScreenId(EMenuId::ID_SELECT_LEVEL);
        app->SetCutsceneShown(false);
        menus->SwitchTo(EMenuId::ID_CUTSCENE);
        // The script and mode are set on the screen the switch created, before any frame runs.
        if (const auto screen = menus->GetCurrentCutscene())
            screen->SetScript("properties/cutscene/" + file, mode);
        Frames();
        return Top<TMenuCutscene>();
    }

    // The buttons shown, e.g. "Next Skip".
    std::string Shown(const TMenuCutscene& cutscene) const {
        // Buttons are listed in this fixed order, and only the ones that exist and are visible.
        std::string out;
        for (const char* name : {"Next", "Previous", "Skip", "Play", "Continue"}) {
            const auto control = cutscene.GetControl(std::string(name) + "Button");
            if (control && control->IsVisible()) out += (out.empty() ? "" : " ") + std::string(name);
        }
        return out;
    }
    static std::shared_ptr<Engine::TTimeAnimation> Animation(const TMenuCutscene& cutscene,
                                                             int slide) {
        // The slide clip's content as a time animation, so its frame and playing state can be
        // read.
        return Engine::GetClipContentAs<Engine::TTimeAnimation>(
            cutscene.GetScene()->GetRootClip()->FindChild("Slides.Slide" + std::to_string(slide)));
    }
    // The slide clip is looked up without a null check, so it must exist in the fixture scene.
    static bool SlideShown(const TMenuCutscene& cutscene, int slide) {
        return cutscene.GetScene()
            ->GetRootClip()
            ->FindChild("Slides.Slide" + std::to_string(slide))
            ->IsVisible();
    }
    void Press(TMenuCutscene& cutscene, const std::string& name) {
        cutscene.OnControlClick(cutscene.GetControl(name));
    }
};

// The first slide has no Previous, and the last shows Play instead of Next and Skip. Each
// ShowSlide leaves only its own slide clip visible.
TEST_F(CutsceneTest, EachSlideShowsItsButtonsAndPlayReportsASkip) {
    const auto cutscene = Play("CutsceneThree.xml");
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(log.back(), "group Cutscene");
    EXPECT_TRUE(app->IsCutsceneShown());
    EXPECT_EQ(cutscene->GetSlideCount(), 3);
    const std::string expected[] = {"Next Skip", "Next Previous Skip", "Previous Play"};
    for (int slide = 0; slide < 3; ++slide) {
        cutscene->ShowSlide(slide);
        EXPECT_EQ(Shown(*cutscene), expected[slide]) << slide;
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(SlideShown(*cutscene, other), other == slide);
    }
    const EventTrace trace;
    Press(*cutscene, "PlayButton");
    // Play reports itself as a skip, and the screen switch takes effect on the next frame.
    EXPECT_EQ(trace.Lines(), Log{"CUTSCENE action=skip"});
    Frames();
    EXPECT_EQ(Stack(), "MAIN SELECT_LEVEL");
}

// At 1/60 s per tick, 35 ticks pass slide 0's finish at frame 30. The next 45 pass slide 1's
// finish at 40, and 25 more pass slide 2's at 20, which ends the cutscene.
TEST_F(CutsceneTest, ASlideReachingFinishMovesOnAndTheLastOneEnds) {
    const auto cutscene = Play("CutsceneThree.xml");
    ASSERT_NE(cutscene, nullptr);
    // Slide 0 finishes at frame 30, slide 1 at 40, slide 2 at 20.
    for (int frame = 0; frame < 35; ++frame) cutscene->TickTimed(1.0f / 60.0f);
    EXPECT_EQ(cutscene->GetCurrentSlide(), 1);
    for (int frame = 0; frame < 45; ++frame) cutscene->TickTimed(1.0f / 60.0f);
    EXPECT_EQ(cutscene->GetCurrentSlide(), 2);
    EXPECT_EQ(Stack(), "MAIN CUTSCENE");
    for (int frame = 0; frame < 25; ++frame) cutscene->TickTimed(1.0f / 60.0f);
    Frames();
    EXPECT_EQ(Stack(), "MAIN SELECT_LEVEL");
}

TEST_F(CutsceneTest, NextWindsTheSlideToItsEndFirstAndMovesOnWithTheSecondPress) {
    const auto cutscene = Play("CutsceneThree.xml");
    ASSERT_NE(cutscene, nullptr);
    const EventTrace trace;
    // The opening frames have already advanced the animation, so the wind below can be seen to
    // move it.
    ASSERT_GT(Animation(*cutscene, 0)->GetCurrentFrame(), 0) << "the caption has not started";
    Press(*cutscene, "NextButton");
    EXPECT_EQ(cutscene->GetCurrentSlide(), 0);
    EXPECT_GE(Animation(*cutscene, 0)->GetCurrentFrame(), 30);
    // Winding a slide is not reported as an event.
    EXPECT_TRUE(trace.Lines().empty());
    // Wound past its end, the caption rests where it ends, as it would have
    // played; and the slide waits there.
    const auto caption =
        cutscene->GetScene()->GetRootClip()->FindChild("Slides.Slide0.PIVOT_Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_FLOAT_EQ(caption->GetPositionV().y, 60.0f);
    // Forty more frames do not advance the wound slide, so it waits for a second press.
    for (int frame = 0; frame < 40; ++frame) cutscene->TickTimed(1.0f / 60.0f);
    EXPECT_EQ(cutscene->GetCurrentSlide(), 0);
    Press(*cutscene, "NextButton");
    EXPECT_EQ(cutscene->GetCurrentSlide(), 1);
    EXPECT_EQ(trace.Lines(), Log{"CUTSCENE action=forward"});
    // Leaving slide 0 forward only stops it.
    EXPECT_FALSE(Animation(*cutscene, 0)->IsPlaying());

    // A jump goes to the next "next" frame, then on past the last one.
    Press(*cutscene, "Slide1JumpButton");
    EXPECT_EQ(cutscene->GetCurrentSlide(), 1);
    EXPECT_GE(Animation(*cutscene, 1)->GetCurrentFrame(), 10);
    Press(*cutscene, "Slide1JumpButton");
    Press(*cutscene, "Slide1JumpButton");
    EXPECT_EQ(cutscene->GetCurrentSlide(), 2);
    // Leaving slide 1 forward wound it to its "finish".
    EXPECT_GE(Animation(*cutscene, 1)->GetCurrentFrame(), 40);
    EXPECT_FALSE(Animation(*cutscene, 1)->IsPlaying());

    // Previous reports a rewind and restarts slide 1 near its first frame.
    Press(*cutscene, "PreviousButton");
    EXPECT_EQ(cutscene->GetCurrentSlide(), 1);
    EXPECT_EQ(trace.Lines().back(), "CUTSCENE action=rewind");
    // Shown again from its start.
    EXPECT_LT(Animation(*cutscene, 1)->GetCurrentFrame(), 5);
}

TEST_F(CutsceneTest, SpaceStepsOnAndEndsPastTheLastSlideEscapeEndsAtOnce) {
    const auto cutscene = Play("CutsceneThree.xml");
    ASSERT_NE(cutscene, nullptr);
    // 32 is space. Two presses step from slide 0 to slide 2, and a third press at the last slide
    // ends the cutscene.
    cutscene->OnKeyDown(32);
    cutscene->OnKeyDown(32);
    EXPECT_EQ(cutscene->GetCurrentSlide(), 2);
    EXPECT_EQ(Stack(), "MAIN CUTSCENE");
    cutscene->OnKeyDown(32);
    Frames();
    EXPECT_EQ(Stack(), "MAIN SELECT_LEVEL");

    // Escape ends whatever the escape flag says.
    const auto again = Play("CutsceneThree.xml");
    ASSERT_NE(again, nullptr);
    menus->SetEscapeEnabled(false);
    // 27 is escape, which ends the cutscene even with the menus' escape flag off.
    again->OnKeyDown(27);
    Frames();
    EXPECT_EQ(Stack(), "MAIN SELECT_LEVEL");
}

// Both files give zero slides and a current slide of -1. The missing script shows no buttons,
// while the empty one still shows Play. Space ends both.
TEST_F(CutsceneTest, AScriptWithoutSlidesOrThatDoesNotLoadEndsOnSpace) {
    for (const char* file : {"CutsceneNoSlides.xml", "Missing.xml"}) {
        const auto cutscene = Play(file);
        ASSERT_NE(cutscene, nullptr) << file;
        EXPECT_EQ(cutscene->GetSlideCount(), 0);
        EXPECT_EQ(cutscene->GetCurrentSlide(), -1);
        EXPECT_EQ(Shown(*cutscene), std::string(file) == "Missing.xml" ? "" : "Play");
        if (const auto next = cutscene->GetControl("NextButton"))
            Press(*cutscene, "NextButton");
        cutscene->OnKeyDown(32);
        Frames();
        EXPECT_EQ(Stack(), "MAIN SELECT_LEVEL") << file;
        // The application is stopped and dropped, so that the next Play starts a fresh one.
        app->StopApplication();
        app.reset();
    }
}

// The credits open over SELECT_LEVEL only for mode 2 at level 4, stage 9. Mode 1, or stage 8, ends
// without them.
TEST_F(CutsceneTest, TheCreditsFollowOnlyThePostStageCutsceneOfTheLastStage) {
    struct Case {
        int mode;
        int level;
        int stage;
        const char* stack;
    };
    const Case cases[] = {
        {2, 4, 9, "MAIN SELECT_LEVEL [CREDITS]"},
        {1, 4, 9, "MAIN SELECT_LEVEL"},
        {2, 4, 8, "MAIN SELECT_LEVEL"},
    };
    for (const Case& c : cases) {
        const auto cutscene = Play("CutsceneThree.xml", c.mode);
        ASSERT_NE(cutscene, nullptr);
        app->SetCurrentLevel(c.level);
        app->SetCurrentStage(c.stage);
        cutscene->OnKeyDown(27);
        Frames();
        EXPECT_EQ(Stack(), c.stack) << c.mode << " " << c.stage;
        app->StopApplication();
        app.reset();
    }
}

// Each mode adds its own groups to "Cutscene", and the atlas list matches the group list. The
// screen is built bare, with no application.
TEST_F(CutsceneTest, ResourceGroupsByMode) {
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {"Cutscene"}},
        {1, {"Cutscene", "CutsceneIntro", "CutsceneIntroHQ", "MainMenuBackgroundForCutscene"}},
        {2, {"Cutscene", "CutsceneOutro"}},
    };
    for (const auto& c : cases) {
        TMenuCutscene cutscene;
        cutscene.SetScript("x.xml", c.first);
        Engine::ResourceNameList groups;
        Engine::ResourceNameList atlases;
        cutscene.GetResourceGroups(groups, atlases);
        EXPECT_EQ(std::vector<std::string>(groups.begin(), groups.end()), c.second) << c.first;
        EXPECT_EQ(std::vector<std::string>(atlases.begin(), atlases.end()), c.second);
    }
}

}  // namespace
}  // namespace MenuScreensTest
