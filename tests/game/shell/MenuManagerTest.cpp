// The screen registry: switches, dialogs, the history, cutscenes before game
// screens, targets by name, "MENU" events and the visibility pass, with both
// stacks checked after every call and frame step.
#include <algorithm>
#include <functional>

#include "MenuTestSupport.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuControl.h"

namespace MenuTest {
namespace {

using Run = std::function<void(TMenuManager&, ShellTest::FakeGameApplication&)>;

// Each helper wraps one registry call as a Run, so a Step can hold any call; the application
// argument lets a step change the fake application first, as the cutscene scenario does.
Run Switch(int32_t id) {
    return [id](TMenuManager& menus, ShellTest::FakeGameApplication&) { menus.SwitchTo(id); };
}
Run Dialog(int32_t id) {
    return [id](TMenuManager& menus, ShellTest::FakeGameApplication&) { menus.ShowDialog(id); };
}
Run GoTo(const std::string& name) {
    return [name](TMenuManager& menus, ShellTest::FakeGameApplication&) { menus.GoToTarget(name); };
}
Run DialogTarget(const std::string& name) {
    return [name](TMenuManager& menus, ShellTest::FakeGameApplication&) {
        menus.ShowDialogTarget(name);
    };
}

// Build the texts the fixture's event reporter records: Enter("ID_MAIN") is "MENU
// id=ID_MAIN;action=enter", and the dialog forms add ";kind=dialog".
std::string Enter(const std::string& name) { return "MENU id=" + name + ";action=enter"; }
std::string Leave(const std::string& name) { return "MENU id=" + name + ";action=leave"; }
std::string EnterDialog(const std::string& name) { return Enter(name) + ";kind=dialog"; }
std::string LeaveDialog(const std::string& name) { return Leave(name) + ";kind=dialog"; }

constexpr int32_t kGame = EModuleScreen::ID_CURAVEL_GAME;
// The cutscene file the first scenarios give the fake application; the cutscene screen records it
// as this path plus " mode 1".
const char* const kCutscene = "properties\\cutscene\\Cutscene_01_01.xml";

// The framework does not know which screens are dialogs.
std::string Unbracketed(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '[' || c == ']'; }),
               text.end());
    return text;
}

struct Step {
    Run run;
    // The registry's stack right after the call, and the framework's after
    // the next frame step (the same unless given).
    std::string stack;
    // Exactly the events reported during the call, in order; an empty list means the call reported
    // nothing.
    std::vector<std::string> events;
    // When null, the expected framework stack is derived from stack by Unbracketed.
    const char* framework = nullptr;
};

struct Scenario {
    const char* name;
    // Runs on the fresh fixture before the first step, to set up the fake application.
    std::function<void(ShellTest::FakeGameApplication&)> setUp;
    std::vector<Step> steps;
    // Checked after the last frame step.
    int exitRequests = 0;
    int quitRequests = 0;
    // The game screen id the application holds at the end: a switch to a cutscene-first game
    // screen stores it there, and ID_NEXT later opens the screen it names.
    int gameScreenId = 0;
    // The cutscene scripts given, in order.
    std::vector<std::string> scripts;
};

void NoSetUp(ShellTest::FakeGameApplication&) {}

// From an empty stack a switch reports only the enter.
const Step kMain{Switch(EMenuId::ID_MAIN), "MAIN#1", {Enter("ID_MAIN")}};
// A switch pushes the new screen over a lasting top screen and replaces a transient one, so MAIN
// stays below.
const Step kSelect{Switch(EMenuId::ID_SELECT_LEVEL),
                   "MAIN#1 SELECT_LEVEL#1",
                   {Leave("ID_MAIN"), Enter("ID_SELECT_LEVEL")}};

// Each scenario starts on an empty registry. Some cases worth tracing: an unknown id (10) or a
// name in the wrong case changes nothing; ID_CLOSE by either call leaves the stack as it is and
// adds one exit request, hence 2; ID_NEXT opens the application's game screen id; back on the last
// screen empties both stacks and asks the framework to quit once; and back reports events only for
// the dialogs it closes, none for screens.
const Scenario kScenarios[] = {
    {"the stage's cutscene plays before the game screen",
     [](ShellTest::FakeGameApplication& app) { app.cutsceneFile = kCutscene; },
     {kMain,
      kSelect,
      {Switch(kGame),
       "MAIN#1 SELECT_LEVEL#1 CUTSCENE#1",
       {Leave("ID_SELECT_LEVEL"), Enter("ID_CUTSCENE")}},
      {[](TMenuManager& menus, ShellTest::FakeGameApplication& app) {
           // Marked shown before ID_NEXT, which replaces the transient cutscene with the game
           // screen whose id the earlier switch stored.
           app.cutsceneShown = true;
           menus.SwitchTo(EMenuId::ID_NEXT);
       },
       "MAIN#1 SELECT_LEVEL#1 CURAVEL_GAME#1",
       {Leave("ID_CUTSCENE"), Enter("ID_CURAVEL_GAME")}}},
     0, 0, kGame, {std::string(kCutscene) + " mode 1"}},
    {"a shown cutscene is not played again",
     [](ShellTest::FakeGameApplication& app) {
         // With the cutscene already shown, the switch goes straight to the game, gives no script,
         // and gameScreenId stays 0.
         app.cutsceneFile = kCutscene;
         app.cutsceneShown = true;
     },
     {kMain, {Switch(kGame), "MAIN#1 CURAVEL_GAME#1", {Leave("ID_MAIN"), Enter("ID_CURAVEL_GAME")}}},
     0, 0, 0, {}},
    {"a stage without a cutscene file goes straight to the game",
     NoSetUp,
     {kMain, {Switch(kGame), "MAIN#1 CURAVEL_GAME#1", {Leave("ID_MAIN"), Enter("ID_CURAVEL_GAME")}}},
     0, 0, 0, {}},
    {"switching to the main menu reuses it",
     NoSetUp,
     {kMain,
      kSelect,
      {Switch(kGame),
       "MAIN#1 SELECT_LEVEL#1 CURAVEL_GAME#1",
       {Leave("ID_SELECT_LEVEL"), Enter("ID_CURAVEL_GAME")}},
      {Switch(EMenuId::ID_MAIN), "MAIN#1", {Leave("ID_CURAVEL_GAME"), Enter("ID_MAIN")}}},
     0, 0, 0, {}},
    {"the game screen is made anew for the next stage",
     NoSetUp,
     {kMain,
      kSelect,
      {Switch(kGame),
       "MAIN#1 SELECT_LEVEL#1 CURAVEL_GAME#1",
       {Leave("ID_SELECT_LEVEL"), Enter("ID_CURAVEL_GAME")}},
      {Switch(kGame),
       "MAIN#1 SELECT_LEVEL#1 CURAVEL_GAME#2",
       {Leave("ID_CURAVEL_GAME"), Enter("ID_CURAVEL_GAME")}}},
     0, 0, 0, {}},
    {"switching to the top screen only reports leave and enter",
     NoSetUp,
     {kMain,
      kSelect,
      {Switch(EMenuId::ID_SELECT_LEVEL),
       "MAIN#1 SELECT_LEVEL#1",
       {Leave("ID_SELECT_LEVEL"), Enter("ID_SELECT_LEVEL")}}},
     0, 0, 0, {}},
    {"open dialogs are closed one by one before a switch",
     NoSetUp,
     {kMain,
      kSelect,
      {Dialog(EMenuId::ID_SETTINGS_DIALOG),
       "MAIN#1 SELECT_LEVEL#1 [SETTINGS_DIALOG#1]",
       {EnterDialog("ID_SETTINGS_DIALOG")}},
      {Dialog(EMenuId::ID_EXIT_DIALOG),
       "MAIN#1 SELECT_LEVEL#1 [SETTINGS_DIALOG#1] [EXIT_DIALOG#1]",
       {EnterDialog("ID_EXIT_DIALOG")}},
      {Switch(EMenuId::ID_MAIN),
       "MAIN#1",
       {LeaveDialog("ID_EXIT_DIALOG"), LeaveDialog("ID_SETTINGS_DIALOG"), Leave("ID_SELECT_LEVEL"),
        Enter("ID_MAIN")}}},
     0, 0, 0, {}},
    {"back closes only the dialog on top",
     NoSetUp,
     {kMain,
      {Dialog(EMenuId::ID_SETTINGS_DIALOG), "MAIN#1 [SETTINGS_DIALOG#1]",
       {EnterDialog("ID_SETTINGS_DIALOG")}},
      {Switch(EMenuId::ID_BACK), "MAIN#1", {LeaveDialog("ID_SETTINGS_DIALOG")}}},
     0, 0, 0, {}},
    {"back leaves the top screen and the transient ones below it",
     NoSetUp,
     {kMain,
      {Switch(EMenuId::ID_SKIP_TUTORIAL_DIALOG),
       "MAIN#1 SKIP_TUTORIAL_DIALOG#1",
       {Leave("ID_MAIN"), Enter("ID_SKIP_TUTORIAL_DIALOG")}},
      {Switch(EMenuId::ID_SELECT_LEVEL),
       "MAIN#1 SELECT_LEVEL#1",
       {Leave("ID_SKIP_TUTORIAL_DIALOG"), Enter("ID_SELECT_LEVEL")}},
      {Switch(EMenuId::ID_BACK), "MAIN#1", {}}},
     0, 0, 0, {}},
    {"back on the last screen empties both stacks and the program quits",
     NoSetUp,
     {kMain, {Switch(EMenuId::ID_BACK), "", {}}},
     0, 1, 0, {}},
    {"a dialog is never opened twice on itself",
     NoSetUp,
     {kMain,
      {Dialog(EMenuId::ID_LOADING), "MAIN#1 [LOADING#1]", {EnterDialog("ID_LOADING")}},
      {Dialog(EMenuId::ID_LOADING), "MAIN#1 [LOADING#1]", {}}},
     0, 0, 0, {}},
    {"back as a dialog over a screen is a switch back",
     NoSetUp,
     {kMain, kSelect, {Dialog(EMenuId::ID_BACK), "MAIN#1", {}}},
     0, 0, 0, {}},
    {"no screen closes the dialogs and drops the transient screens on top",
     NoSetUp,
     {kMain,
      kSelect,
      {Switch(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG),
       "MAIN#1 SELECT_LEVEL#1 CHOOSE_DIFFICULTY_DIALOG#1",
       {Leave("ID_SELECT_LEVEL"), Enter("ID_CHOOSE_DIFFICULTY_DIALOG")}},
      {Dialog(EMenuId::ID_SETTINGS_DIALOG),
       "MAIN#1 SELECT_LEVEL#1 CHOOSE_DIFFICULTY_DIALOG#1 [SETTINGS_DIALOG#1]",
       {EnterDialog("ID_SETTINGS_DIALOG")}},
      {Dialog(EMenuId::ID_NONE),
       "MAIN#1 SELECT_LEVEL#1 CHOOSE_DIFFICULTY_DIALOG#1 [SETTINGS_DIALOG#1]",
       {}},
      {Switch(EMenuId::ID_NONE), "MAIN#1 SELECT_LEVEL#1", {LeaveDialog("ID_SETTINGS_DIALOG")}}},
     0, 0, 0, {}},
    {"a lone dialog gives way to a screen within one frame step",
     NoSetUp,
     {{Dialog(EMenuId::ID_INTRO), "[INTRO#1]", {EnterDialog("ID_INTRO")}},
      {Switch(EMenuId::ID_MAIN), "MAIN#1", {LeaveDialog("ID_INTRO"), Enter("ID_MAIN")}}},
     0, 0, 0, {}},
    {"targets by name: registered, special and unknown",
     [](ShellTest::FakeGameApplication& app) { app.gameScreenId = EModuleScreen::ID_CLINIC_GAME; },
     {{GoTo("ID_MAIN"), "MAIN#1", {Enter("ID_MAIN")}},
      {GoTo("NOT_A_SCREEN"), "MAIN#1", {}},
      {GoTo("id_main"), "MAIN#1", {}},
      {Switch(10), "MAIN#1", {}},
      {Dialog(10), "MAIN#1", {}},
      {DialogTarget("ID_SETTINGS_DIALOG"), "MAIN#1 [SETTINGS_DIALOG#1]",
       {EnterDialog("ID_SETTINGS_DIALOG")}},
      {DialogTarget("ID_BACK"), "MAIN#1", {LeaveDialog("ID_SETTINGS_DIALOG")}},
      {GoTo("ID_NEXT"), "MAIN#1 CLINIC_GAME#1", {Leave("ID_MAIN"), Enter("ID_CLINIC_GAME")}},
      {GoTo("ID_CLOSE"), "MAIN#1 CLINIC_GAME#1", {}},
      {DialogTarget("ID_CLOSE"), "MAIN#1 CLINIC_GAME#1", {}},
      {GoTo("ID_BUY_DIALOG"), "MAIN#1 BUY_DIALOG#1",
       {Leave("ID_CLINIC_GAME"), Enter("ID_BUY_DIALOG")}}},
     2, 0, EModuleScreen::ID_CLINIC_GAME, {}},
};

class MenuScenarioTest : public MenuFixture {};

// One test walks every scenario, each on a rebuilt fixture, with SCOPED_TRACE naming the scenario
// and step of any failure.
TEST_F(MenuScenarioTest, BothStacksAndTheEventsFollowEveryCall) {
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        // TearDown and SetUp rebuild the registry and application by hand; the label maps, held
        // screens, scripts and the framework's quit count outlive them as members, so they are
        // cleared here, which restarts every label at #1.
        TearDown();
        labels.clear();
        made.clear();
        held.clear();
        scripts.clear();
        screens.quitRequests = 0;
        SetUp();
        scenario.setUp(*app);
        int index = 0;
        for (const Step& step : scenario.steps) {
            SCOPED_TRACE("step " + std::to_string(++index));
            // Cleared so each step checks only the events of its own call.
            events.clear();
            step.run(*menus, *app);
            // The registry stack is checked right after the call and the framework stack only
            // after Frame, since the framework applies the changes on its frame step.
            EXPECT_EQ(ManagerStack(), step.stack);
            EXPECT_EQ(events, step.events);
            Frame();
            EXPECT_EQ(FrameworkStack(), step.framework ? step.framework : Unbracketed(step.stack));
        }
        EXPECT_EQ(app->exitRequests, scenario.exitRequests);
        EXPECT_EQ(screens.quitRequests, scenario.quitRequests);
        EXPECT_EQ(app->gameScreenId, scenario.gameScreenId);
        EXPECT_EQ(scripts, scenario.scripts);
    }
}

TEST_F(MenuFixture, TheCallbackRunsWithTheScreenJustMade) {
    std::vector<std::shared_ptr<TMenuBase>> made;
    const auto record = [&](const std::shared_ptr<TMenuBase>& screen) {
        made.push_back(screen);
        // The callback runs once the new screen is already the top screen.
        EXPECT_EQ(menus->GetTopScreen(), screen);
    };
    menus->SwitchTo(EMenuId::ID_MAIN, record);
    menus->ShowDialog(EMenuId::ID_SETTINGS_DIALOG, record);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetSceneFile(), "properties/menu/MenuMain.xml");
    EXPECT_EQ(made[1]->GetSceneFile(), "properties/menu/MenuSettingsDialog.xml");
    // A refused dialog and a reused screen make nothing, so nothing runs.
    menus->ShowDialog(EMenuId::ID_SETTINGS_DIALOG, record);
    menus->SwitchTo(EMenuId::ID_MAIN, record);
    EXPECT_EQ(made.size(), 2u);
    // OpenDialog takes its file from the caller rather than from the registry row, and runs the
    // callback on the new dialog.
    menus->OpenDialog(EMenuId::ID_CONFIRM_DIALOG, "properties/menu/Other.xml", record);
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(made[2]->GetSceneFile(), "properties/menu/Other.xml");
}

TEST_F(MenuFixture, TheTopScreenIdIsTheLowestActiveEntry) {
    // An empty stack gives -1.
    EXPECT_EQ(menus->GetTopScreenId(), -1);
    menus->SwitchTo(EMenuId::ID_MAIN);
    menus->SwitchTo(EMenuId::ID_SELECT_LEVEL);
    // Before the frame step nothing is inactive yet.
    EXPECT_EQ(menus->GetTopScreenId(), EMenuId::ID_MAIN);
    Frame();
    EXPECT_EQ(menus->GetTopScreenId(), EMenuId::ID_SELECT_LEVEL);
}

TEST_F(MenuFixture, ScreensBelowDialogsStayShownUnlessAnOpaqueOneCovers) {
    menus->SwitchTo(EMenuId::ID_MAIN);
    menus->ShowDialog(EMenuId::ID_SETTINGS_DIALOG);
    Frame();
    // A reference to the registry's stack, so the later checks read it as changed by each call.
    const auto& stack = menus->GetStack();
    EXPECT_TRUE(stack[0].mScreen->IsShown());
    EXPECT_TRUE(stack[1].mScreen->IsShown());

    menus->SwitchTo(EMenuId::ID_BACK);
    // ID_LOADING is an opaque row, so MAIN below it is hidden while LOADING and SETTINGS over it
    // stay shown.
    menus->ShowDialog(EMenuId::ID_LOADING);
    menus->ShowDialog(EMenuId::ID_SETTINGS_DIALOG);
    Frame();
    EXPECT_FALSE(stack[0].mScreen->IsShown());
    EXPECT_TRUE(stack[1].mScreen->IsShown());
    EXPECT_TRUE(stack[2].mScreen->IsShown());

    // The walk ends at the first screen below a non-dialog entry.
    menus->SwitchTo(EMenuId::ID_NONE);
    menus->SwitchTo(EMenuId::ID_SELECT_LEVEL);
    menus->SwitchTo(EMenuId::ID_IN_GAME);
    Frame();
    EXPECT_FALSE(stack[0].mScreen->IsShown());
    EXPECT_FALSE(stack[1].mScreen->IsShown());
    EXPECT_TRUE(stack[2].mScreen->IsShown());
}

TEST_F(MenuFixture, UnregisteredClassesMakePlainScreensOnTheRowsFile) {
    // Removes the fixture's cutscene factory, so the cutscene row makes its screen the way other
    // unregistered rows do.
    RegisterGameScreenFactory(EMenuId::ID_CUTSCENE, nullptr);
    const MenuRegistry& registry = TMenuManager::RegisterMenus();
    // 23 rows; RegisterMenus returns the same table object on each call.
    ASSERT_EQ(registry.size(), 23u);
    EXPECT_EQ(&registry, &TMenuManager::RegisterMenus());
    for (const MenuEntry& entry : registry) {
        SCOPED_TRACE(entry.mName);
        const std::shared_ptr<TMenuBase> screen = entry.mFactory(app, entry.mScreenFile);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->GetSceneFile(), entry.mScreenFile);
        // Each screen knows its own shared pointer and the application it was made for.
        EXPECT_EQ(screen->GetSelf(), screen);
        EXPECT_EQ(screen->GetApplication(), app);
        // The re-creation function makes another screen on the same file.
        ASSERT_TRUE(screen->GetRecreateFunction());
        const std::shared_ptr<TMenuBase> again = screen->GetRecreateFunction()(app);
        ASSERT_TRUE(again);
        EXPECT_NE(again, screen);
        EXPECT_EQ(again->GetSceneFile(), entry.mScreenFile);
    }
    const MenuEntry* game = TMenuManager::FindEntryById(kGame);
    ASSERT_NE(game, nullptr);
    // The game row plays a cutscene first, is replaced by the next switch, and does not hide the
    // screens below it.
    EXPECT_TRUE(game->mCutsceneFirst && game->mTransient && !game->mOpaque);
    EXPECT_TRUE(TMenuManager::FindEntryByName("ID_LOADING")->mOpaque);
    EXPECT_FALSE(TMenuManager::IsTransient(EMenuId::ID_MAIN));
    EXPECT_TRUE(TMenuManager::IsTransient(EMenuId::ID_CUTSCENE));
    // An id with no row is not transient.
    EXPECT_FALSE(TMenuManager::IsTransient(10));
    EXPECT_TRUE(TMenuManager::IsGameScreenId(EModuleScreen::ID_CLINIC_GAME));
    EXPECT_FALSE(TMenuManager::IsGameScreenId(EModuleScreen::ID_BUY_DIALOG));
}

// A screen that leaves in its own click handler and then keeps working.
class LeavingScreen : public TMenuBase {
public:
    // Switching back pops this screen from the registry's stack, yet the method then writes a
    // member, so the screen must outlive the call.
    void OnControlClick(const ControlPtr& control) override {
        GetApplication()->GetMenuManager()->SwitchTo(EMenuId::ID_BACK);
        clicked = control->mName;
    }
    std::string clicked;
};

TEST_F(MenuFixture, AScreenClosedInItsClickHandlerLivesUntilTheFrameStep) {
    RegisterGameScreenFactory(
        EMenuId::ID_SELECT_LEVEL,
        [](const std::shared_ptr<IGameApplication>& application, const std::string&) {
            auto screen = std::make_shared<LeavingScreen>();
            screen->Init(screen, application, "", nullptr);
            return std::static_pointer_cast<TMenuBase>(screen);
        });
    menus->SwitchTo(EMenuId::ID_MAIN);
    menus->SwitchTo(EMenuId::ID_SELECT_LEVEL);
    Frame();
    std::weak_ptr<TMenuBase> weak = menus->GetTopScreen();
    auto screen = std::static_pointer_cast<LeavingScreen>(weak.lock());
    // Drops the fixture's own references, so once screen and control are reset only the registry
    // and the framework keep the screen alive.
    held.clear();
    // A control built by hand, since the screen has no file.
    auto control = std::make_shared<TMenuControl>();
    control->mId = 7;
    control->mName = "BackButton";
    // The widget's id 7 matches mId, which is how OnButtonClick(7, 0) reaches this control.
    control->mWidget = std::make_shared<TButtonEx>(7, screen.get());
    screen->GetControls().push_back(control);
    screen.reset();
    control.reset();

    weak.lock()->OnButtonClick(7, 0);
    // The screen is off the registry's stack yet still alive until the next frame step releases
    // it.
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(std::static_pointer_cast<LeavingScreen>(weak.lock())->clicked, "BackButton");
    EXPECT_EQ(menus->GetStack().size(), 1u);
    Frame();
    EXPECT_TRUE(weak.expired());
    // Unregistered so later tests get the registry's own factory for the row.
    RegisterGameScreenFactory(EMenuId::ID_SELECT_LEVEL, nullptr);
}

}  // namespace
}  // namespace MenuTest
