// The Play update: clocks, the end-of-shift sign, the end of the stage, the
// spot emitters, the figures' drawing order and the room hover.
#include <algorithm>

#include "PlayTestSupport.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TPatience.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelRoom.h"
#include "resources/particles/ParticleSystem.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TParticleControler.h"

namespace SessionTest {
namespace {

// Each case opens its own session through PlayFixture; the tests that loop over cases close it
// after each one and put the app's endless flag and stage back to false and 1, so the next case
// starts from a career stage again.
class PlayUpdateTest : public PlayFixture {
protected:
    // Endless play is the endless flag together with stage 10, the same pair the looping tests
    // set; both are set before OpenInPlay opens the session.
    void OpenEndless() {
        app_->endless = true;
        app_->stage = 10;
        OpenInPlay();
    }

    // The level with a two-step tutorial the profile has already been
    // asked about, so entering play shows its first step; `group` limits
    // the tutorial to those stages.
    void OpenWithTutorial(const std::string& group = std::string()) {
        Profile()->SetAllTutorialsFlags(false, true);
        // The two button structs go at the start of the variables block; Shown looks the controls
        // up by these names.
        std::string text = Replace(level, "<variables>",
                                   "<variables>"
                                   "<struct name=\"TutorialNextButton\" x=\"0\" y=\"0\" "
                                   "width=\"9\" height=\"9\"/>"
                                   "<struct name=\"TutorialSkipButton\" x=\"9\" y=\"0\" "
                                   "width=\"9\" height=\"9\"/>");
        // An empty group adds no attribute, which gives a tutorial for every stage; the endless
        // case that uses it still expects no step.
        const std::string groups = group.empty() ? "" : " group=\"" + group + "\"";
        // The Tutorial clip, with an Intro and an Outro step that each hold a Next child, is
        // inserted just before the Rooms clip, so it loads with the rest of the level.
        text = Replace(text, "<clip name=\"Rooms\">",
                       "<clip name=\"Tutorial\"" + groups +
                           "><clip name=\"Intro\"><clip name=\"Next\"/></clip>"
                           "<clip name=\"Outro\"><clip name=\"Next\"/></clip></clip>"
                           "<clip name=\"Rooms\">");
        OpenInPlay(text);
    }

    // Whether the control's clip and its widget are both shown.
    bool Shown(const char* control) const {
        // A missing control or widget fails the test and reads as hidden; when both exist, the
        // clip's and the widget's visibility must agree, so true means both are shown.
        const auto found = screen->GetControl(control);
        EXPECT_TRUE(found && found->mWidget) << control;
        if (!found || !found->mWidget) return false;
        EXPECT_EQ(found->IsVisible(), found->mWidget->IsVisible()) << control;
        return found->IsVisible();
    }

    Engine::Clip::ClipPtr Root() const { return screen->GetScene()->GetRootClip(); }
};

TEST_F(PlayUpdateTest, TheClocksRunOutsideTutorialStepsAndTheTimeLeftStandsInEndlessPlay) {
    struct Case {
        const char* name;
        bool endless;
        int tutorial;  // 0 none, 1 step shown, 2 step hidden
        float left;
        float elapsed;
    };
    // The stage lasts 2 s, so one 0.5 s frame leaves 1.5 s in a career stage; endless play keeps
    // 600 s left while its elapsed time still grows to 0.5; with a tutorial step, shown or hidden,
    // neither clock moves from 2.0 and 0.
    const Case cases[] = {{"career", false, 0, 1.5f, 0.5f},
                          {"endless", true, 0, 600.0f, 0.5f},
                          {"tutorial step shown", false, 1, 2.0f, 0.0f},
                          {"tutorial step hidden", false, 2, 2.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.endless) {
            OpenEndless();
        } else if (c.tutorial != 0) {
            OpenWithTutorial();
            const auto tutorial = session->GetTutorial();
            ASSERT_TRUE(tutorial && tutorial->HasCurrentStep());
            // Hiding the step's clip leaves the tutorial with a current step, and the clocks stay
            // stopped, so it is the current step and not its visibility that holds them.
            if (c.tutorial == 2) tutorial->GetSteps()[0]->mClip->Show(false);
        } else {
            OpenInPlay();
        }
        // An ASSERT inside a helper only leaves that helper, so the loop stops here rather than
        // updating a session that failed to open or reach Play.
        if (HasFatalFailure()) return;
        session->Update(0.5f);
        EXPECT_EQ(session->GetTimeLeft(), c.left);
        EXPECT_EQ(session->GetTimeElapsed(), c.elapsed);
        // The session is closed and the app's flags restored before the next case opens.
        Close();
        app_->endless = false;
        app_->stage = 1;
    }
}

TEST_F(PlayUpdateTest, TheTutorialButtonsShowOnlyWhileAStepShows) {
    struct Case {
        const char* name;
        bool endless;
        const char* group;  // the tutorial's stages; stage 1 is played
        bool stepShown;
    };
    const Case cases[] = {{"a stage the tutorial is not for", false, "1", false},
                          {"endless play, the tutorial of stage 0", true, "1", false},
                          {"endless play, a tutorial of every stage", true, "", false},
                          {"the tutorial's own stage", false, "10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_->endless = c.endless;
        // Endless cases play stage 10 and career cases stage 1; the case names say which stages
        // each group covers.
        app_->stage = c.endless ? 10 : 1;
        OpenWithTutorial(c.group);
        if (HasFatalFailure()) return;
        // One 0.1 s Play frame runs before the step and both buttons are read.
        session->Update(0.1f);
        const auto tutorial = session->GetTutorial();
        EXPECT_EQ(tutorial && tutorial->HasCurrentStep(), c.stepShown);
        EXPECT_EQ(Shown("TutorialNextButton"), c.stepShown);
        EXPECT_EQ(Shown("TutorialSkipButton"), c.stepShown);
        if (c.stepShown) {
            // Through both steps: once the last is done both buttons go.
            tutorial->OnNextPressed();
            EXPECT_TRUE(Shown("TutorialNextButton"));
            EXPECT_TRUE(Shown("TutorialSkipButton"));
            tutorial->OnNextPressed();
            EXPECT_FALSE(tutorial->HasCurrentStep());
            EXPECT_FALSE(Shown("TutorialNextButton"));
            EXPECT_FALSE(Shown("TutorialSkipButton"));
        }
        Close();
        app_->endless = false;
        app_->stage = 1;
    }
}

TEST_F(PlayUpdateTest, EnteringPlayAdvancesTheTutorialButResumingDoesNot) {
    OpenWithTutorial();
    const auto tutorial = session->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    // Index 0 right after entering Play means the first step was shown on that entry.
    EXPECT_EQ(tutorial->GetCurrentIndex(), 0);
    // Going inactive and back returns to Play without moving the tutorial on, so only the first
    // entry into Play, inside OpenInPlay, advances it.
    screen->SetInactive(true);
    session->Update(0.1f);
    screen->SetInactive(false);
    session->Update(0.1f);
    ASSERT_EQ(session->GetState(), ECuravelState::Play);
    EXPECT_EQ(tutorial->GetCurrentIndex(), 0);
}

TEST_F(PlayUpdateTest, TheEndOfShiftSignShowsWhenTheTimeLeftCrossesBelowZero) {
    OpenInPlay();
    const auto sign = session->GetEndOfShiftClip();
    ASSERT_NE(sign, nullptr);
    struct Step {
        bool shownBefore;
        float dt;
        float left;
        bool shownAfter;
    };
    // The stage lasts 2 s.
    const Step steps[] = {
        {true, 1.0f, 1.0f, false},    // above 0: hidden
        {true, 1.0f, 0.0f, true},     // exactly 0: kept shown
        {false, 0.0f, 0.0f, false},   // exactly 0: kept hidden
        {false, 0.5f, -0.5f, true},   // crosses from 0: shown
        {false, 0.5f, -1.0f, false},  // already below: kept
    };
    // Each step forces the sign's visibility first, so the check shows only what the update does:
    // above zero it hides the sign, on the frame that takes the time from 0 or above to below 0 it
    // shows it, and otherwise it leaves it as it was.
    for (const Step& s : steps) {
        sign->Show(s.shownBefore);
        session->Update(s.dt);
        EXPECT_EQ(session->GetTimeLeft(), s.left);
        EXPECT_EQ(sign->IsVisible(), s.shownAfter) << s.left;
    }
}

TEST_F(PlayUpdateTest, TheEndOfShiftSignStaysHiddenInEndlessPlay) {
    OpenEndless();
    const auto sign = session->GetEndOfShiftClip();
    ASSERT_NE(sign, nullptr);
    // Even a sign shown by hand is hidden again by the first endless Play frame.
    sign->Show(true);
    session->Update(0.5f);
    EXPECT_FALSE(sign->IsVisible());
}

TEST_F(PlayUpdateTest, OvertimeEndsTheStageOnceTwoAndAHalfSecondsLater) {
    OpenInPlay();
    // A patient is still to come: only the time-out ending applies.
    ASSERT_FALSE(session->GetPatientsToCome().empty());
    // Time left goes from 2 s to 0, then -2.5 and -2.9 s, and the stage stays in Play.
    session->Update(2.0f);
    session->Update(2.5f);
    session->Update(0.4f);  // -2.9 s: not yet
    EXPECT_EQ(session->GetState(), ECuravelState::Play);

    // The laundry on the cart keeps the stage going past -3 s.
    ASSERT_TRUE(session->GetCuravelNurse()->PickUpItem(3));
    session->Update(1.0f);
    session->Update(3.0f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);

    // Delivered: the end is scheduled in this frame, the stage runs on.
    session->GetCuravelNurse()->DropItem(3);
    // This frame, the first after the drop, schedules the end; the next 2.4 s keep Play and the
    // elapsed clock still runs, and 0.2 s more reaches 2.6 s, past 2.5, so StageEnd follows.
    session->Update(1.0f);
    const float elapsed = session->GetTimeElapsed();
    session->Update(2.0f);
    session->Update(0.4f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
    EXPECT_GT(session->GetTimeElapsed(), elapsed);
    session->Update(0.2f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageEnd);
    // Further frames keep StageEnd, and the end-of-stage line is logged exactly once.
    for (int i = 0; i < 5; ++i) session->Update(1.0f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageEnd);
    EXPECT_EQ(Count(" END STAGE Level: 1, Stage: 1"), 1);
}

TEST_F(PlayUpdateTest, EndlessPlayEndsWhenTheHealthIsGone) {
    OpenEndless();
    const auto health = session->GetHealth();
    ASSERT_NE(health, nullptr);
    // With one heart of health left, 20 s of endless play keeps the stage in Play.
    health->SetValueQuietly(1);
    session->Update(10.0f);
    session->Update(10.0f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
    health->SetValueQuietly(0);
    // The first frame at zero health schedules the end; 1.0 and 1.4 s more make 2.4 s, still Play,
    // and another 0.2 s makes 2.6 s, past 2.5, so the stage ends.
    session->Update(1.0f);
    session->Update(1.0f);
    session->Update(1.4f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
    session->Update(0.2f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageEnd);
}

TEST_F(PlayUpdateTest, SpotEmittersAreReleasedOnceHalfASecondAfterTheFirstPlay) {
    struct Case {
        const char* name;
        bool endless;
    };
    for (const Case& c : {Case{"career", false}, Case{"endless", true}}) {
        SCOPED_TRACE(c.name);
        app_->endless = c.endless;
        app_->stage = c.endless ? 10 : 1;
        Open();
        ASSERT_NE(session, nullptr);
        auto released = std::make_shared<Particles::ParticleSystem>();
        auto longer = std::make_shared<Particles::ParticleSystem>();
        const auto root = screen->GetScene()->GetRootClip();
        // Both controllers are added to the root and paused while the session is still at its
        // stage start, before the seven frames that enter Play.
        root->AddChildForward(std::make_shared<Engine::TParticleControler>(released, false),
                              "Room01SpotParticle");
        root->AddChildForward(std::make_shared<Engine::TParticleControler>(longer, false),
                              "SpotParticle2");
        released->SetPaused(true);
        longer->SetPaused(true);
        for (int i = 0; i < 7; ++i) session->Update(0.0f);
        ASSERT_EQ(session->GetState(), ECuravelState::Play);
        session->Update(0.4f);
        EXPECT_TRUE(released->IsPaused());
        session->Update(0.2f);
        // Between 0.4 and 0.6 s of Play the Room01 emitter is unpaused in a career stage and stays
        // paused in endless play; SpotParticle2 stays paused in both.
        EXPECT_EQ(released->IsPaused(), c.endless);
        EXPECT_TRUE(longer->IsPaused());

        // Resuming after a pause releases nothing again.
        released->SetPaused(true);
        // Pausing it again and going inactive and back, then 1.1 s more, leaves it paused, so the
        // release happens only after the first entry into Play.
        screen->SetInactive(true);
        session->Update(0.1f);
        screen->SetInactive(false);
        session->Update(0.1f);
        session->Update(1.0f);
        EXPECT_TRUE(released->IsPaused());
        Close();
    }
}

TEST_F(PlayUpdateTest, FiguresAreDrawnInDepthOrderKeepingTiesInPlace) {
    OpenInPlay();
    const auto characters = Root()->FindChild("Characters");
    ASSERT_NE(characters, nullptr);
    // Reads the Characters children in their current order, which is the drawing order under test.
    const auto names = [&] {
        std::vector<std::string> out;
        for (int32_t i = 0; i < characters->GetChildCount(); ++i)
            out.push_back(characters->GetChildAt(i)->GetName());
        return out;
    };
    // The figures' positions come from PlayLevel.xml; a second frame gives the same order as the
    // first.
    session->Update(0.0f);
    const std::vector<std::string> sorted = {"FigureB", "FigureD", "FigureA", "FigureC", "Nurse"};
    EXPECT_EQ(names(), sorted);
    session->Update(0.0f);
    EXPECT_EQ(names(), sorted);

    // Moved to FigureB's height, C now follows B: ties keep the last order.
    characters->FindChild("FigureC")->SetWorldPositionV(Engine::Vector2(0.0f, 100.0f));
    // FigureC now has FigureB's height and moves ahead of FigureA, while B and D keep their
    // places.
    session->Update(0.0f);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"FigureB", "FigureD", "FigureC", "FigureA", "Nurse"}));
}

TEST_F(PlayUpdateTest, TheHoveredRoomIsFoundInGameUnitsWhateverTheWindow) {
    struct Case {
        const char* name;
        int width, height;
        float windowX, windowY;  // the pointer, window pixels
        int room;                // the room under it
    };
    // Room01 covers x 300..399, Room02 x 420..479, both y 480..559. Full
    // screen: 1280 x 768 shows the game with bars of 128 pixels at the
    // sides. The raw pixels would find no room for the first case and
    // Room02 for the second.
    const Case cases[] = {{"doubled", 2048, 1536, 700.0f, 1000.0f, 1},
                          {"letterboxed", 1280, 768, 478.0f, 500.0f, 1},
                          {"letterboxed, right room", 1280, 768, 578.0f, 500.0f, 2}};
    OpenInPlay();
    auto input = std::make_shared<Engine::InputManager>();
    auto zoom = std::make_shared<Engine::WinZoomManager>();
    // The locator is the current System until it is destroyed at the end of the test, so the hover
    // reads the pointer and window mapping given here.
    PointerLocator locator(music, input, zoom);
    const auto dragged = std::make_shared<PlacedPatient>();
    for (const bool dragging : {false, true}) {
        session->SetDraggedPatient(dragging ? dragged : nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The zoom manager is set up again for each case, with the window size set before
            // ResetView, so no mapping carries over from the previous case.
            zoom->SetGameArea(1024, 768);
            zoom->SetViewCentre(512.0f, 384.0f);
            zoom->SetZoom(0.0);
            zoom->SetWindowSize(c.width, c.height, true);
            zoom->ResetView();
            // Doubled: 2048 x 1536 is twice 1024 x 768, so (700, 1000) maps to (350, 500), inside
            // Room01. Letterboxed: x 478 minus the 128 pixel bar is 350, Room01; x 578 minus 128
            // is 450, Room02.
            input->OnMouseMove(c.windowX, c.windowY);
            session->Update(0.0f);
            for (const auto& entry : session->GetRooms()) {
                // Hover is set only on the room under the pointer; highlighting also needs a
                // dragged patient, so no room is highlighted on the first pass.
                EXPECT_EQ(entry.second->IsHover(), entry.first == c.room) << entry.first;
                EXPECT_EQ(entry.second->IsHighlighted(), dragging && entry.first == c.room)
                    << entry.first;
            }
        }
    }
    // The dragged patient is cleared before the locator is destroyed and the old System is current
    // again.
    session->SetDraggedPatient(nullptr);
}

}  // namespace
}  // namespace SessionTest
