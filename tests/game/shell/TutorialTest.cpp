// The tutorial on a screen file read by the real loader, with the real
// screen registry, profile list and timed commands, a game double and a
// skip-tutorial dialog double.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "app/TestApplication.h"
#include "foundation/CurrentProfile.h"
#include "foundation/IProfileServices.h"
#include "foundation/Paths.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "game/shell/GameModules.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/MenuScreenInterfaces.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TTutorial.h"
#include "game/support/NullGame.h"
#include "scene/TCommandManager.h"

namespace {

namespace fs = std::filesystem;
using StepList = std::vector<std::string>;

// The running game as the tutorial sees it.
class FakeGame : public NullGame {
public:
    // Locks a weak reference, so the fake never keeps a screen alive; it returns empty once the
    // screen is gone.
    std::shared_ptr<TMenuBase> GetScreen() override { return screen.lock(); }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override { return commands; }

    std::weak_ptr<TMenuBase> screen;
    // Each fake game owns its command manager, and Wait drives it, so step timers run only when a
    // test advances time.
    std::shared_ptr<Engine::TCommandManager> commands = std::make_shared<Engine::TCommandManager>();
};

// The skip-tutorial dialog as its menu specifies it: the answer is stored,
// then "Yes" runs the action and "No" skips only a tutorial already showing.
class FakeSkipDialog : public TMenuBase, public ISkipTutorialDialog {
public:
    // The initial "<unset>" lets a test tell the empty id of SetAllTutorials apart from no call at
    // all.
    void SetTutorial(const std::string& id, const std::shared_ptr<TTutorial>& tutorial) override {
        mId = id;
        mTutorial = tutorial;
    }
    void SetAllTutorials(const std::shared_ptr<TTutorial>& tutorial) override {
        SetTutorial(std::string(), tutorial);
    }
    void SetCallback(std::function<void()> callback) override { mYes = std::move(callback); }

    // The profile flags are written first, with the first flag the inverse of play and the second
    // true, so whatever the callback or Skip does already sees the answer. On "No", Skip runs only
    // if a step is current; before the first step, the index stays -1.
    void Answer(bool play) {
        auto profile = std::dynamic_pointer_cast<TGameProfile>(
            GetApplication()->GetProfileManager()->GetCurrentProfile());
        if (mId.empty())
            profile->SetAllTutorialsFlags(!play, true);
        else
            profile->SetTutorialFlags(mId, !play, true);
        GetApplication()->GetMenuManager()->ShowDialog(EMenuId::ID_BACK);
        if (play && mYes) mYes();
        if (!play && mTutorial && mTutorial->HasCurrentStep()) mTutorial->Skip();
    }

    std::string mId = "<unset>";
    std::shared_ptr<TTutorial> mTutorial;
    std::function<void()> mYes;
};

// The framework's profile store over a fresh user folder.
class ProfileStore : public Engine::IProfileServices {
public:
    // Uses a random folder name under the canonical temp path. The user data folder is set and
    // this store registered before the global profile is loaded, so the load reads from the new
    // folder.
    ProfileStore() {
        root = fs::canonical(fs::temp_directory_path()) /
               ("tutorial_test_" + std::to_string(std::random_device()()));
        fs::create_directories(root);
        Engine::SetUserDataFolder(Engine::WidenString(root.string()) + L"/");
        Engine::SetProfileServices(this);
        manager->LoadGlobalProfile();
    }
    // Clears the current profile and unregisters before the folder goes. The error_code form keeps
    // a failed delete from throwing out of the destructor.
    ~ProfileStore() {
        Engine::SetCurrentProfile(nullptr);
        Engine::SetProfileServices(nullptr);
        Engine::SetUserDataFolder(L"");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::shared_ptr<Engine::ProfileManager> GetProfileManager() override { return manager; }
    void ProfileChanged(const std::shared_ptr<Engine::PlayerProfile>&) override {}
    float MusicVolume() override { return 1.0f; }
    float SfxVolume() override { return 1.0f; }
    bool UsesCustomCursors() override { return true; }

    // Returns the whole log as raw bytes; if the file does not exist, the stream yields an empty
    // string.
    std::string GameplayLog() const {
        std::ifstream in(root / "GameplayLog.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path root;
    std::shared_ptr<Engine::ProfileManager> manager = std::make_shared<Engine::ProfileManager>(1);
};

// The two button controls, each placed on its own host clip from kHosts.
const std::string kButtons =
    "<struct name='TutorialNextButton' normal='IMAGE_BORDER' clip='NextHost'/>"
    "<struct name='TutorialSkipButton' normal='IMAGE_CORNER' clip='SkipHost'/>";

// Steps: "Intro" (next button at 50, 60 inside a panel at 10, 10), "Timed"
// (2.5 s), "Plain" (nothing: dropped), "Act" (an action only), "Zero" (0 s).
const std::string kTutorial =
    "<clip name='Tutorial' transx='10' transy='10'>"
    "<clip name='Intro'><clip name='Next' transx='50' transy='60'/></clip>"
    "<clip name='Timed'><clip name='AutoNext'><clip name='2.5'/></clip></clip>"
    "<clip name='Plain'><clip name='Text'/></clip>"
    "<clip name='Act'><clip name='Action'><clip name='PatientToRoom1'/></clip></clip>"
    "<clip name='Zero'><clip name='AutoNext'><clip name='0'/></clip>"
    "<clip name='Next'/></clip>"
    "</clip>";
const std::string kHosts = "<clip name='NextHost'/><clip name='SkipHost'/>";

class TutorialTest : public ScreenTest::ScreenFixture {
protected:
    // The game module is selected before anything reads module screens. The skip dialog factory
    // keeps every dialog it builds in dialogs, so a test can answer it. The menu manager is
    // created after the factory is registered.
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_NE(SelectGameModule("Caradune"), nullptr);
        store = std::make_unique<ProfileStore>();
        profiles = TProfileManager::Create(app, &TCuravelProfile::Create);
        app->profiles = profiles;
        app->screens = &screens;
        RegisterGameScreenFactory(
            EMenuId::ID_SKIP_TUTORIAL_DIALOG,
            [this](const std::shared_ptr<IGameApplication>& application, const std::string& file) {
                auto dialog = std::make_shared<FakeSkipDialog>();
                dialog->Init(dialog, application, file, nullptr);
                dialogs.push_back(dialog);
                return std::static_pointer_cast<TMenuBase>(dialog);
            });
        menus = TMenuManager::Create(app, EMenuId::ID_NONE);
        app->menus = menus;
        game = std::make_shared<FakeGame>();
    }

    // Releases in roughly the reverse order of SetUp. The dialog factory is unregistered, so later
    // tests in the process get the plain screen. The application is stopped before the profile
    // list and the store are released.
    void TearDown() override {
        tutorial.reset();
        dialogs.clear();
        RegisterGameScreenFactory(EMenuId::ID_SKIP_TUTORIAL_DIALOG, nullptr);
        app->menus.reset();
        menus.reset();
        screens.StopApplication();
        app->profiles.reset();
        profiles.reset();
        store.reset();
        ScreenFixture::TearDown();
    }

    // The game screen on these clips with both buttons; the tutorial on it.
    std::shared_ptr<TTutorial> Make(const std::string& clips = kTutorial,
                                    const std::string& variables = kButtons) {
        Open(kHosts + clips, variables);
        game->screen = screen;
        tutorial = TTutorial::Create(game, "", nullptr, nullptr);
        return tutorial;
    }

    void NewPlayer() { ASSERT_TRUE(profiles->CreateProfile(L"Ann")); }
    std::shared_ptr<TGameProfile> Player() {
        return std::dynamic_pointer_cast<TGameProfile>(profiles->GetCurrentProfile());
    }

    // The names of the visible step clips.
    StepList Shown() const {
        StepList names;
        for (const auto& step : tutorial->GetSteps())
            if (step->mClip->IsVisible()) names.push_back(step->mName);
        return names;
    }
    bool NextShown() const { return screen->GetControl("TutorialNextButton")->IsVisible(); }
    bool SkipShown() const { return screen->GetControl("TutorialSkipButton")->IsVisible(); }
    // Presses a control by sending a pointer-down straight to its widget.
    void Press(const std::string& control) {
        screen->GetControl(control)->mWidget->OnPointerDown(1, 1, 0, 1);
    }
    void Wait(float seconds) { game->commands->Update(seconds); }

    std::unique_ptr<ProfileStore> store;
    std::shared_ptr<TProfileManager> profiles;
    EngineTest::TestApplication screens;
    std::shared_ptr<TMenuManager> menus;
    std::shared_ptr<FakeGame> game;
    std::shared_ptr<TTutorial> tutorial;
    std::vector<std::shared_ptr<FakeSkipDialog>> dialogs;
};

// "Plain" holds only a text clip, so it is not a step. -1 marks a step with no timer.
TEST_F(TutorialTest, LoadKeepsStepsWithANextClipATimerOrAnAction) {
    ASSERT_TRUE(Make());
    struct Row {
        std::string name;
        std::string action;
        bool next;
        float autoNext;
    };
    const Row expected[] = {{"Intro", "", true, -1.0f},
                            {"Timed", "", false, 2.5f},
                            {"Act", "PatientToRoom1", false, -1.0f},
                            {"Zero", "", true, 0.0f}};
    ASSERT_EQ(tutorial->GetSteps().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& step = *tutorial->GetSteps()[i];
        EXPECT_EQ(step.mName, expected[i].name);
        EXPECT_EQ(step.mAction, expected[i].action) << step.mName;
        EXPECT_EQ(step.mNext != nullptr, expected[i].next) << step.mName;
        EXPECT_FLOAT_EQ(step.mAutoNext, expected[i].autoNext) << step.mName;
    }
    // Nothing shows before the first step.
    EXPECT_EQ(tutorial->GetCurrentIndex(), -1);
    EXPECT_FALSE(tutorial->HasCurrentStep());
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(SkipShown());
    // The dropped clip is not managed by the tutorial, so it keeps its own visibility.
    EXPECT_TRUE(screen->GetScene()->FindClip("_root.Tutorial.Plain")->IsVisible());
}

TEST_F(TutorialTest, LoadFailsWithoutClipButtonsOrSteps) {
    const std::string nextOnly =
        "<struct name='TutorialNextButton' normal='IMAGE_BORDER' clip='NextHost'/>";
    const std::string skipOnly =
        "<struct name='TutorialSkipButton' normal='IMAGE_CORNER' clip='SkipHost'/>";
    const struct {
        const char* what;
        std::string clips;
        std::string variables;
    } cases[] = {
        {"no tutorial clip", "<clip name='Other'/>", kButtons},
        {"tutorial below the root's child", "<clip name='Panel'>" + kTutorial + "</clip>",
         kButtons},
        {"no next button", kTutorial, skipOnly},
        {"no skip button", kTutorial, nextOnly},
        {"no qualifying step", "<clip name='Tutorial'><clip name='Plain'/></clip>", kButtons},
        {"no steps", "<clip name='Tutorial'/>", kButtons},
    };
    // Each Make replaces the screen and the tutorial, so every case starts from scratch.
    for (const auto& c : cases) EXPECT_FALSE(Make(c.clips, c.variables)) << c.what;
    // Without a screen at all.
    game->screen.reset();
    // Both a game whose screen is gone and a missing game give no tutorial.
    EXPECT_FALSE(TTutorial::Create(game, "", nullptr, nullptr));
    EXPECT_FALSE(TTutorial::Create(nullptr, "", nullptr, nullptr));
}

TEST_F(TutorialTest, TheButtonsStayHiddenOnAScreenWithoutATutorialToRun) {
    // The screen builds both buttons shown; nothing but a step shows them.
    const struct {
        const char* what;
        std::string clips;
    } cases[] = {
        {"no tutorial clip", "<clip name='Other'/>"},
        {"a tutorial for other stages only", "<clip name='Tutorial' group='10'>"
                                             "<clip name='A'><clip name='Next'/></clip></clip>"},
        {"no qualifying step", "<clip name='Tutorial'><clip name='Plain'/></clip>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(kHosts + c.clips, kButtons);
        // Mask 1 puts the group='10' tutorial outside the scene's groups.
        screen->GetScene()->SetGroupMask(1);
        ASSERT_TRUE(NextShown());
        ASSERT_TRUE(SkipShown());
        game->screen = screen;
        // A failed Create still hides both buttons, which the screen built as shown.
        EXPECT_FALSE(TTutorial::Create(game, "", nullptr, nullptr));
        EXPECT_FALSE(NextShown());
        EXPECT_FALSE(SkipShown());
        for (const char* name : {"TutorialNextButton", "TutorialSkipButton"})
            EXPECT_FALSE(screen->GetControl(name)->mWidget->IsVisible()) << name;
    }
}

// The timer text is parsed strictly, so "abc", "2.5s" and " 3" become -1, while "-4" parses. Only
// a positive delay moves on by itself. With 2.5, the only step ends during the waits and no step
// remains; with -1 or -4 the step stays.
TEST_F(TutorialTest, AutoNextThatIsNotANumberCountsAsAbsent) {
    const struct {
        std::string value;
        float expected;
    } cases[] = {{"2.5", 2.5f}, {"abc", -1.0f}, {"2.5s", -1.0f}, {" 3", -1.0f}, {"-4", -4.0f}};
    for (const auto& c : cases) {
        // With a next clip, so the step is kept whatever its timer.
        const std::string clips =
            "<clip name='Tutorial'><clip name='Step'><clip name='Next'/>"
            "<clip name='AutoNext'><clip name='" +
            c.value + "'/></clip></clip></clip>";
        ASSERT_TRUE(Make(clips)) << c.value;
        EXPECT_FLOAT_EQ(tutorial->GetSteps()[0]->mAutoNext, c.expected) << c.value;
        tutorial->NextStep(nullptr);
        Wait(1000.0f);
        Wait(1000.0f);
        // Only the good delay moves on by itself.
        EXPECT_EQ(tutorial->HasCurrentStep(), c.expected <= 0.0f) << c.value;
    }
}

TEST_F(TutorialTest, WithoutAProfileStepsRunInOrderToTheEnd) {
    ASSERT_TRUE(Make());
    tutorial->NextStep(nullptr);
    EXPECT_EQ(Shown(), StepList{"Intro"});
    // With no profile, no skip dialog is pushed.
    EXPECT_TRUE(menus->GetStack().empty());
    // The next button stands on the step's next clip, over its siblings.
    ASSERT_TRUE(NextShown());
    EXPECT_TRUE(SkipShown());
    // The panel is at (10, 10) and the next clip at (50, 60) inside it, so the button stands at
    // (60, 70).
    const Engine::Vector2 at =
        screen->GetControl("TutorialNextButton")->GetClip()->GetWorldPositionV();
    EXPECT_FLOAT_EQ(at.x, 60.0f);
    EXPECT_FLOAT_EQ(at.y, 70.0f);
    EXPECT_EQ(tutorial->GetActiveStepAction(), "");

    Press("TutorialNextButton");
    EXPECT_EQ(Shown(), StepList{"Timed"});
    EXPECT_FALSE(NextShown());
    // 2.4 seconds is short of 2.5; the extra 0.2 makes 2.6, past the timer.
    Wait(2.4f);
    EXPECT_EQ(Shown(), StepList{"Timed"});
    Wait(0.2f);
    // An action step: no button, no timer; the game advances it.
    EXPECT_EQ(Shown(), StepList{"Act"});
    EXPECT_FALSE(NextShown());
    EXPECT_TRUE(SkipShown());
    EXPECT_EQ(tutorial->GetActiveStepAction(), "PatientToRoom1");
    // Hidden, the step reports no action.
    tutorial->HideAll();
    EXPECT_TRUE(tutorial->IsCurrentStepHidden());
    EXPECT_EQ(tutorial->GetActiveStepAction(), "");
    // Next pressed on a hidden step does nothing.
    tutorial->OnNextPressed();
    // "Act" is the third kept step, at index 2, and the hidden step ignores the press.
    EXPECT_EQ(tutorial->GetCurrentIndex(), 2);
    tutorial->NextStep(nullptr);

    // "0" never moves on by itself; next on the last step finishes.
    EXPECT_EQ(Shown(), StepList{"Zero"});
    Wait(100.0f);
    EXPECT_EQ(Shown(), StepList{"Zero"});
    Press("TutorialNextButton");
    EXPECT_FALSE(tutorial->HasCurrentStep());
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(NextShown());
    EXPECT_FALSE(SkipShown());
    tutorial->NextStep(nullptr);
    // Past the last step, the index stays at the step count, 4, and further calls do not move it.
    EXPECT_EQ(tutorial->GetCurrentIndex(), 4);
}

// The first step starts a 1 s timer. After leaving it in each of three ways, a 1.5 s wait must not
// advance anything, and the pending timer must not keep a released tutorial alive.
TEST_F(TutorialTest, AStaleTimerDoesNothing) {
    // Shown the timed step, then: next pressed, skipped, or the tutorial gone.
    const std::function<void()> leave[] = {
        [this] { Press("TutorialNextButton"); },
        [this] { tutorial->Skip(); },
        [this] { tutorial.reset(); },
    };
    const std::string clips =
        "<clip name='Tutorial'>"
        "<clip name='Timed'><clip name='Next'/><clip name='AutoNext'><clip name='1'/></clip></clip>"
        "<clip name='Second'><clip name='Next'/></clip>"
        "<clip name='Third'><clip name='Next'/></clip></clip>";
    for (size_t i = 0; i < std::size(leave); ++i) {
        ASSERT_TRUE(Make(clips));
        tutorial->NextStep(nullptr);
        const std::weak_ptr<TTutorial> weak = tutorial;
        leave[i]();
        // Recorded after leaving, so the check below compares against the state the timer would
        // disturb.
        const int index = tutorial ? tutorial->GetCurrentIndex() : -1;
        Wait(1.5f);
        if (tutorial) {
            EXPECT_EQ(tutorial->GetCurrentIndex(), index) << i;
        }
        EXPECT_EQ(weak.expired(), !tutorial) << "the timer keeps no tutorial alive " << i;
        // Presses on a gone tutorial's buttons do nothing either.
        Press("TutorialNextButton");
        Press("TutorialSkipButton");
    }
}

// Hiding twice runs the callback once. Starting a step with no callback drops the +10 callback
// unrun, so the total stays 1.
TEST_F(TutorialTest, TheStepFinishedCallbackRunsAtMostOnce) {
    ASSERT_TRUE(Make());
    int finished = 0;
    tutorial->NextStep([&finished] { ++finished; });
    tutorial->HideAll();
    tutorial->HideAll();
    EXPECT_EQ(finished, 1);
    // Replaced without running when the next step starts.
    tutorial->NextStep([&finished] { finished += 10; });
    tutorial->NextStep(nullptr);
    Press("TutorialSkipButton");
    EXPECT_EQ(finished, 1);
}

// A profile set to skip jumps straight to index 4, asks nothing and writes the skip line to the
// gameplay log.
TEST_F(TutorialTest, AProfileThatSkipsTutorialsSkipsAtOnce) {
    NewPlayer();
    Player()->SetAllTutorialsFlags(true, true);
    ASSERT_TRUE(Make());
    tutorial->NextStep(nullptr);
    EXPECT_FALSE(tutorial->HasCurrentStep());
    EXPECT_EQ(tutorial->GetCurrentIndex(), 4);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_NE(store->GameplayLog().find("\tTUTORIAL SKIPPED!\n"), std::string::npos)
        << store->GameplayLog();
}

// Asked is false, so the first NextStep opens one dialog for all tutorials (empty id) and waits at
// -1 for the answer.
TEST_F(TutorialTest, ANewPlayerIsAskedOnceAndTheAnswerHoldsForEveryTutorial) {
    for (const bool play : {true, false}) {
        SCOPED_TRACE(play ? "Yes" : "No");
        NewPlayer();
        Player()->SetAllTutorialsFlags(false, false);
        dialogs.clear();
        ASSERT_TRUE(Make());
        int finished = 0;
        tutorial->NextStep([&finished] { ++finished; });
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]->mId, "");
        EXPECT_EQ(dialogs[0]->mTutorial, tutorial);
        EXPECT_EQ(tutorial->GetCurrentIndex(), -1);
        EXPECT_TRUE(Shown().empty());

        dialogs[0]->Answer(play);
        // Drops the dialog's reference, so the tutorial replaced by the next Make is not kept
        // alive by it.
        dialogs[0]->mTutorial.reset();
        EXPECT_TRUE(Player()->GetAllTutorialsAsked());
        if (play) {
            EXPECT_EQ(Shown(), StepList{"Intro"});
            // The callback given at the start belongs to the first step.
            Press("TutorialNextButton");
            EXPECT_EQ(finished, 1);
        } else {
            // Answering "No" before any step skips nothing yet. The next NextStep reads the stored
            // answer, jumps to index 4 and only then logs the skip.
            EXPECT_EQ(tutorial->GetCurrentIndex(), -1);
            EXPECT_EQ(store->GameplayLog().find("SKIPPED"), std::string::npos);
            tutorial->NextStep(nullptr);
            EXPECT_EQ(tutorial->GetCurrentIndex(), 4);
            EXPECT_NE(store->GameplayLog().find("\tTUTORIAL SKIPPED!"), std::string::npos);
        }
        // Another tutorial asks nothing and follows the answer.
        ASSERT_TRUE(Make());
        tutorial->NextStep(nullptr);
        EXPECT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(tutorial->HasCurrentStep(), play);
        // Removes the player, so the next round starts with a fresh "Ann".
        profiles->DeleteCurrentProfile();
    }
}

// With mask 1, step "A" (group '10') is left out and "B" (group '01') kept. When the tutorial clip
// itself is outside the groups, no tutorial loads.
TEST_F(TutorialTest, ClipsOutsideTheScenesGroupsAreLeftOut) {
    const std::string steps =
        "<clip name='A' group='10'><clip name='Next'/></clip>"
        "<clip name='B' group='01'><clip name='Next'/></clip>";
    Open(kHosts + "<clip name='Tutorial'>" + steps + "</clip>", kButtons);
    game->screen = screen;
    screen->GetScene()->SetGroupMask(1);
    tutorial = TTutorial::Create(game, "", nullptr, nullptr);
    ASSERT_TRUE(tutorial);
    ASSERT_EQ(tutorial->GetSteps().size(), 1u);
    EXPECT_EQ(tutorial->GetSteps()[0]->mName, "B");

    Open(kHosts + "<clip name='Tutorial' group='10'>" + steps + "</clip>", kButtons);
    game->screen = screen;
    screen->GetScene()->SetGroupMask(1);
    EXPECT_FALSE(TTutorial::Create(game, "", nullptr, nullptr));
}

// An extra widget is attached before the first step, so the buttons must be moved above it: skip
// last, next just below.
TEST_F(TutorialTest, ButtonsAreRaisedOverTheirSiblings) {
    ASSERT_TRUE(Make());
    Engine::Widget other;
    widgets->AttachChild(&other);
    tutorial->NextStep(nullptr);
    const auto& children = widgets->GetChildren();
    ASSERT_GE(children.size(), 3u);
    const auto top = std::prev(children.end());
    EXPECT_EQ(&**top, screen->GetControl("TutorialSkipButton")->mWidget.get());
    EXPECT_EQ(&**std::prev(top), screen->GetControl("TutorialNextButton")->mWidget.get());
    // The extra widget is a local, so it is detached before it goes out of scope.
    widgets->DetachChild(&other);
}

// The dialog gets the tutorial's name, and the answer is recorded under that name only. A second
// "Clinic" asks nothing. "Shop" opens its own dialog, and with no answer yet it has no current
// step.
TEST_F(TutorialTest, ANamedTutorialIsAskedAboutByItsName) {
    NewPlayer();
    Player()->SetAllTutorialsFlags(false, false);
    Open(kHosts + kTutorial, kButtons);
    game->screen = screen;
    tutorial = TTutorial::Create(game, "Clinic", nullptr, nullptr);
    ASSERT_TRUE(tutorial);
    tutorial->NextStep(nullptr);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->mId, "Clinic");
    dialogs[0]->Answer(true);
    dialogs[0]->mTutorial.reset();
    EXPECT_EQ(Shown(), StepList{"Intro"});
    EXPECT_TRUE(Player()->GetTutorialAsked("Clinic"));

    // Answered once: the next start of that tutorial asks nothing.
    tutorial = TTutorial::Create(game, "Clinic", nullptr, nullptr);
    tutorial->NextStep(nullptr);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(Shown(), StepList{"Intro"});
    // Another name is asked about on its own.
    tutorial = TTutorial::Create(game, "Shop", nullptr, nullptr);
    tutorial->NextStep(nullptr);
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_FALSE(tutorial->HasCurrentStep());
}

}  // namespace
