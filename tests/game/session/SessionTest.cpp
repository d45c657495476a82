// The session's game interface and operations over the fixture level.
#include "SessionTestSupport.h"
#include "game/characters/TCuravelNurse.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelRoom.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace SessionTest {
namespace {

// Opens the game screen in SetUp. A null session stops the test with the screen's failure text.
class SessionOpsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // An ASSERT in the base SetUp only returns from that call, so the failure is checked
        // before opening.
        if (HasFatalFailure()) return;
        Open();
        ASSERT_NE(session, nullptr) << screen->GetFailure();
    }

    // Leaves the game screen, which releases the session.
    void LeaveScreen() {
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frame();
        // Drops the test's own handle too, so the next Open starts a new session.
        session.reset();
    }
};

TEST_F(SessionOpsTest, RequestPointsAreWholeDecimalNumbers) {
    struct Case {
        const char* kind;
        int points;
    };
    // "RequestPoints" holds Medicine="25" Chart="" Laundry="2x"
    // Flowers="99999999999" Pills=" 7".
    const Case cases[] = {{"Medicine", 25}, {"Chart", 0},  {"Laundry", 0},
                          {"Flowers", 0},   {"Pills", 0},  {"Syringe", 0}};
    for (const Case& c : cases) EXPECT_EQ(session->GetRequestPoints(c.kind), c.points) << c.kind;

    // A level without the struct gives 0 for every kind.
    LeaveScreen();
    // Renaming the struct leaves the level without "RequestPoints".
    Open(Replace(level, "name=\"RequestPoints\"", "name=\"OtherPoints\""));
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetRequestPoints("Medicine"), 0);
}

// OpenShop and FinishStage only post the change; the state moves on at the next Update.
TEST_F(SessionOpsTest, ShopAndStageEndArePostedNotEntered) {
    session->OpenShop();
    EXPECT_EQ(session->GetState(), ECuravelState::StageStart);
    session->Update(0.0f);
    EXPECT_EQ(session->GetState(), ECuravelState::Shop);
    session->FinishStage();
    EXPECT_EQ(session->GetState(), ECuravelState::Shop);
    session->Update(0.0f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageEnd);
}

TEST_F(SessionOpsTest, TheShopBanksTheNursesPointsAndTeardownShowsTheControlsAgain) {
    auto profile = std::dynamic_pointer_cast<TGameProfile>(profiles_->GetCurrentProfile());
    // Banking moves the nurse's 40 points to the profile: 10 + 40 = 50. The nurse drops to 0,
    // while the score stays 40.
    profile->SetCurrentLevelPoints(10);
    session->AddPoints(40);
    EXPECT_EQ(session->GetScore(), 40);

    // The "ShopButton" press switches at once.
    screen->GetControl("ShopButton")->mWidget->OnPointerDown(0, 0, 0, 1);
    EXPECT_EQ(session->GetState(), ECuravelState::Shop);
    EXPECT_EQ(session->GetScore(), 40);
    EXPECT_EQ(session->GetBankedPoints(), 40);
    EXPECT_EQ(session->GetCuravelNurse()->GetPoints(), 0);
    EXPECT_EQ(profile->GetCurrentLevelPoints(), 50);
    // The upgrade dialog sits on top of the game screen.
    EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_UPGRADE_DIALOG);

    const auto retry = screen->GetControl("RetryButton");
    const auto pause = screen->GetControl("PauseButton");
    const auto hud = screen->GetScene()->GetRootClip()->FindChild("HUD");
    // While in the shop, the retry and pause buttons and the HUD are hidden.
    EXPECT_FALSE(retry->IsVisible());
    EXPECT_FALSE(pause->IsVisible());
    EXPECT_FALSE(hud->IsVisible());

    // Destroyed in Shop: the exit runs first, then the session's controls go
    // while the screen's own stay.
    const std::shared_ptr<TCuravelGame> held = screen;
    std::weak_ptr<TCuravelImpl> gone = session;
    session.reset();
    // Detaching runs the screen's teardown; `held` keeps the screen alive to inspect afterwards.
    held->OnDetachedFromManager(nullptr);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(retry->IsVisible());
    EXPECT_TRUE(pause->IsVisible());
    EXPECT_TRUE(hud->IsVisible());
    // The per-session controls are gone while "Room01Def" stays, and the application no longer
    // reports a game.
    EXPECT_EQ(held->GetControl("MedicineDef"), nullptr);
    EXPECT_EQ(held->GetControl("Room01ExtraDef"), nullptr);
    EXPECT_NE(held->GetControl("Room01Def"), nullptr);
    EXPECT_EQ(app_->GetGame(), nullptr);
}

// The test passes if the presses and the change callback after the session is released do nothing
// harmful.
TEST_F(SessionOpsTest, CallbacksBoundToTheSessionOutliveItHarmlessly) {
    const auto shop = screen->GetControl("ShopButton");
    const auto room = screen->GetControl("Room01Def");
    const auto supply = screen->GetControl("Room01ExtraDef");
    const auto department = session->GetDepartments().at(0);
    std::weak_ptr<TCuravelImpl> gone = session;
    session.reset();
    screen->OnDetachedFromManager(nullptr);
    ASSERT_TRUE(gone.expired());
    shop->mWidget->OnPointerDown(0, 0, 0, 1);
    room->mWidget->OnPointerDown(0, 0, 0, 1);
    supply->mWidget->OnPointerDown(0, 0, 0, 1);
    // The change callback may be empty, so it is only called when set.
    if (const auto changed = department->GetOnChanged()) changed(department);
}

TEST_F(SessionOpsTest, RestartPreparesTheSameStageAgain) {
    // Cleared first, so the checks show that Restart sets them.
    app_->gameScreenId = 0;
    app_->cutsceneShown = false;
    session->Restart();
    EXPECT_TRUE(app_->cutsceneShown);
    EXPECT_EQ(app_->gameScreenId, EModuleScreen::ID_CURAVEL_GAME);
    EXPECT_TRUE(session->CanRestart());
}

TEST_F(SessionOpsTest, AClipMoveLandsOnItsEndPoint) {
    const auto clip = screen->GetScene()->GetRootClip()->FindChild("EndOfShift");
    const Engine::Vector2 start(10.0f, 20.0f);
    const Engine::Vector2 end(110.0f, -30.0f);
    // The clip moves to the start point at once.
    session->StartClipMove(clip, start, end, 1.0f);
    EXPECT_EQ(clip->GetWorldPositionV().x, 10.0f);
    // Uneven steps that overshoot the duration.
    for (const float dt : {0.3f, 0.45f, 0.1f, 0.4f, 0.2f}) session->Update(dt);
    EXPECT_NEAR(clip->GetWorldPositionV().x, 110.0f, 1e-3f);
    EXPECT_NEAR(clip->GetWorldPositionV().y, -30.0f, 1e-3f);

    // No duration: at the end at once, nothing divided by zero.
    for (const float duration : {0.0f, -1.0f}) {
        session->StartClipMove(clip, start, Engine::Vector2(5.0f, 6.0f), duration);
        EXPECT_EQ(clip->GetWorldPositionV().x, 5.0f);
        EXPECT_EQ(clip->GetWorldPositionV().y, 6.0f);
    }
}

// The level has one doctor and one room of index 0. Indexes past either end, including -1, give
// null or empty.
TEST_F(SessionOpsTest, LookUpsOutOfRangeAnswerEmpty) {
    EXPECT_EQ(session->GetDoctor(0), session->GetDoctors().at(0));
    EXPECT_EQ(session->GetDoctor(1), nullptr);
    EXPECT_EQ(session->GetDoctor(-1), nullptr);
    EXPECT_EQ(session->GetObjectAt(0), nullptr);
    EXPECT_EQ(session->FindRoom(2), nullptr);
    EXPECT_EQ(session->GetRoomsWithIndex(0).size(), 1u);
    EXPECT_TRUE(session->GetRoomsWithIndex(5).empty());
    // A patient without a room looks for room -1, which no department serves.
    EXPECT_EQ(session->FindDepartmentOfPatient(nullptr), nullptr);
    EXPECT_EQ(session->GetTutorial(), nullptr);
}

TEST_F(SessionOpsTest, RequestsQueueUnderTheirHoldersName) {
    // Null entries still queue; a repeated name appends to its queue, and the empty name gets
    // none.
    session->StoreObject("OldManA", nullptr);
    session->StoreObject("GirlA", nullptr);
    session->StoreObject("OldManA", nullptr);
    ASSERT_NE(session->GetRequestQueue("OldManA"), nullptr);
    EXPECT_EQ(session->GetRequestQueue("OldManA")->size(), 2u);
    EXPECT_EQ(session->GetRequestQueue("GirlA")->size(), 1u);
    EXPECT_EQ(session->GetRequestQueue(""), nullptr);
}

TEST_F(SessionOpsTest, TheStageStartWaitsSevenUpdatesAndTheUncoveredScreen) {
    // The counter runs six updates; the seventh tests the screen.
    for (int i = 0; i < 6; ++i) session->Update(0.016f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageStart);
    // On the seventh update, an inactive screen holds the stage in StageStart. With the screen
    // active again, the next update enters Play.
    screen->SetInactive(true);
    session->Update(0.016f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageStart);
    screen->SetInactive(false);
    session->Update(0.016f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
}

}  // namespace
}  // namespace SessionTest
