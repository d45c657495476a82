// The level build over the session fixture: what a stage is made of, and
// the levels that cannot be played.
#include <algorithm>

#include "SessionTestSupport.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TPatience.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraphNode.h"

namespace SessionTest {
namespace {

// Each case pins one mapping: in career play stage n sets bit n for 0 to 31, so stage 2 gives 4u;
// a stage outside that range, such as -1 or 1000, falls onto bit 31; endless play always gives
// 1024u (bit 10), whatever stage is passed.
TEST(StageGroupMaskTest, BitOfTheStageOrOfEndlessPlay) {
    struct Case {
        bool endless;
        int stage;
        uint32_t mask;
    };
    const Case cases[] = {
        {false, 0, 1u},         {false, 2, 4u},           {false, 30, 1u << 30},
        {false, 31, 1u << 31},  {false, -1, 1u << 31},    {false, 1000, 1u << 31},
        {true, 2, 1024u},       {true, -5, 1024u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCuravelGame::GetStageGroupMask(c.endless, c.stage), c.mask)
            << c.endless << " " << c.stage;
}

using SessionBuildTest = SessionFixture;

// Room numbers in the order the session's room container yields them; the expected lists below are
// written in that order.
std::vector<int> RoomNumbers(const TCuravelImpl& session) {
    std::vector<int> numbers;
    for (const auto& entry : session.GetRooms()) numbers.push_back(entry.first);
    return numbers;
}

// Control names in the order the session's control container yields them, so the expected name
// lists must keep that order.
std::vector<std::wstring> ControlNames(const TCuravelImpl& session) {
    std::vector<std::wstring> names;
    for (const auto& entry : session.GetSessionControls()) names.push_back(entry.first);
    return names;
}

// Each case sets the level, stage and endless flag on the application before opening. It then
// checks the scene's group mask, the rooms, the pairing, the control names, the time, the music
// group and the level name.
TEST_F(SessionBuildTest, StagesEndlessPlayAndLevelNumbers) {
    struct Case {
        const char* name;
        int level;
        int stage;
        bool endless;
        uint32_t mask;
        std::vector<int> rooms;
        bool roomsPaired;
        std::vector<std::wstring> controls;
        float time;
        const char* music;
    };
    // Stage 2 adds "LaundryDef" to the career set. It sits between "EmptyDef" and "MedicineDef" to
    // keep the listed order.
    const std::vector<std::wstring> career = {L"Def", L"EmptyDef", L"MedicineDef", L"Room01Def",
                                              L"Room03Def"};
    const std::vector<std::wstring> withLaundry = {L"Def",         L"EmptyDef",  L"LaundryDef",
                                                   L"MedicineDef", L"Room01Def", L"Room03Def"};
    // The music group is "Level_0" followed by the number, so level 12 expects "Level_012". The
    // level name uses %02d and gives "Level_12"; for level 3 both read "Level_03".
    const Case cases[] = {
        {"stage 1: room 2 is of stage 2 only", 3, 1, false, 2u, {1}, false, career, 120.0f,
         "Level_03"},
        {"stage 2: both rooms, paired; \"0101\" has bit 2", 3, 2, false, 4u, {1, 2}, true,
         withLaundry, 90.0f, "Level_03"},
        {"endless play is stage 10", 3, 10, true, 1024u, {1}, false, career, 600.0f, "Level_03"},
        {"level 12", 12, 1, false, 2u, {1}, false, career, 120.0f, "Level_012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_->level = c.level;
        app_->stage = c.stage;
        app_->endless = c.endless;
        // Cleared so that only the group requested by this case's opening is compared.
        music->groups.clear();
        Open();
        ASSERT_NE(session, nullptr) << screen->GetFailure();
        EXPECT_EQ(screen->GetScene()->GetGroupMask(), c.mask);
        EXPECT_EQ(session->GetState(), ECuravelState::StageStart);
        EXPECT_EQ(app_->GetGame(), session);
        EXPECT_EQ(RoomNumbers(*session), c.rooms);
        const auto room1 = session->FindRoom(1);
        ASSERT_NE(room1, nullptr);
        // Only the stage 2 case pairs room 1 with room 2; in every other case the pairing must be
        // null.
        EXPECT_EQ(room1->GetPairedRoom(), c.roomsPaired ? session->FindRoom(2) : nullptr);
        EXPECT_EQ(ControlNames(*session), c.controls);
        EXPECT_FLOAT_EQ(session->GetTimeLeft(), c.time);
        EXPECT_EQ(music->groups, std::vector<std::string>{c.music});
        EXPECT_EQ(screen->GetLevelName(), Engine::StringPrintf("Level_%02d", c.level));
        // Only endless play has the health bar; career play hides its clip.
        EXPECT_EQ(session->GetHealth() != nullptr, c.endless);
        EXPECT_EQ(screen->GetScene()->GetRootClip()->FindChild("HUD.Health")->IsVisible(),
                  c.endless);
        // The main menu is switched to and a frame run before the pointers are dropped, so the
        // next case opens a fresh game screen and session.
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frame();
        screen.reset();
        session.reset();
    }
}

// One opening of the default level, checked piece by piece: arrivals, nurse, characters,
// receptions, room buttons, supply controls and the cart upgrade.
TEST_F(SessionBuildTest, WhatTheStageIsMadeOf) {
    Open();
    ASSERT_NE(session, nullptr) << screen->GetFailure();

    // Arrivals in list order: the parenthesised number is the reception.
    const auto& arrivals = session->GetPatientsToCome();
    // Only the first arrival's full record is compared. For the second, only its index, customer
    // name and reception index (2) are checked.
    ASSERT_EQ(arrivals.size(), 2u);
    const auto& first = *arrivals.front();
    const auto& second = *arrivals.back();
    EXPECT_EQ(std::make_tuple(first.mIndex, first.mDelay, first.mCustomerName,
                              first.mTemplateName, first.mReceptionIndex, first.mStarted),
              std::make_tuple(0, 10.0f, std::string("PatientOldMan"), std::string("PatientA"), 0,
                              false));
    EXPECT_EQ(std::make_tuple(second.mIndex, second.mCustomerName, second.mReceptionIndex),
              std::make_tuple(1, std::string("PatientGirl"), 2));

    // The nurse on the node whose id (not name) is "ChartDef".
    const auto nurse = session->GetCuravelNurse();
    ASSERT_NE(nurse, nullptr);
    // The nurse's clip is placed at x = 100 from the start node. The next line shows that the node
    // is found by its id while its name differs.
    EXPECT_EQ(nurse->GetClip()->GetWorldPositionV().x, 100.0f);
    EXPECT_EQ(session->FindGraphNode("ChartDef")->mName, "Floor00Chart");

    // Characters by the start of their names; others are skipped.
    EXPECT_EQ(session->GetParamedics().size(), 1u);
    EXPECT_EQ(session->GetDoctors().size(), 1u);
    EXPECT_EQ(session->GetVisitors().size(), 2u);
    EXPECT_EQ(session->GetDepartments().size(), 1u);
    // Reception 1 is missing, so reception 2 is never tried.
    ASSERT_EQ(session->GetReceptions().size(), 1u);
    EXPECT_EQ(session->GetReceptions()[0]->GetIndex(), 0);
    EXPECT_NE(session->GetSurgeryRoom(), nullptr);
    EXPECT_FALSE(session->GetEndOfShiftClip()->IsVisible());
    EXPECT_NE(session->GetDragLayer(), nullptr);

    // The room's button: named by its node, at the room clip's place, its
    // size from the record, its background flag from the record. The
    // variable "Room01Def" (5 x 5) leaves it in place.
    const auto button = screen->GetControl("Room01Def");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->mBackground);
    EXPECT_EQ(button->mWidget->GetWidth(), 100);
    EXPECT_EQ(button->mWidget->GetHeight(), 80);
    EXPECT_EQ(button->GetClip()->GetPositionV().x, 300.0f);
    // A room outside the stage has no button, and "Room03Def" is a supply
    // control of its own name.
    EXPECT_EQ(screen->GetControl("Room02Def"), nullptr);
    EXPECT_NE(screen->GetControl("Room03Def"), nullptr);
    // "Room01ExtraDef" queues the room's order.
    EXPECT_EQ(session->GetSessionControls().at(L"Room01Def"),
              screen->GetControl("Room01ExtraDef"));

    // The cart upgrade applied: its owned level shows the small cart.
    const auto root = screen->GetScene()->GetRootClip();
    EXPECT_TRUE(root->FindChild("Cart.Small")->IsVisible());
    EXPECT_FALSE(root->FindChild("Cart.Big")->IsVisible());
}

// Endless play zeroes the profile's level points (50 here) and special points (7 here) and clears
// the application's cutscene flag. The health object is bound to the HUD.Health clip.
TEST_F(SessionBuildTest, EndlessPlayStartsFromNothingAndTheCutsceneFlagIsCleared) {
    auto profile = std::dynamic_pointer_cast<TGameProfile>(profiles_->GetCurrentProfile());
    ASSERT_NE(profile, nullptr);
    app_->endless = true;
    app_->stage = 10;
    app_->cutsceneShown = true;
    profile->SetCurrentLevelPoints(50);
    profile->SetSpecialPointCount(7);
    Open();
    ASSERT_NE(session, nullptr) << screen->GetFailure();
    EXPECT_EQ(profile->GetCurrentLevelPoints(), 0);
    EXPECT_EQ(profile->GetSpecialPointCount(), 0);
    EXPECT_FALSE(app_->cutsceneShown);
    EXPECT_EQ(session->GetHealth()->GetClip(),
              screen->GetScene()->GetRootClip()->FindChild("HUD.Health"));
}

// Every broken level leaves the screen without a session. It records a failure that names the
// missing item and the level path, writes that failure to the gameplay log, and leaves the
// application with no game.
TEST_F(SessionBuildTest, ALevelThatCannotBePlayedReturnsToTheMainMenu) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        int stage;
        const char* item;
    };
    // Most cases rename one item in the default level. "no record of the stage" keeps the level
    // but asks for stage 3, which has no configuration record.
    const Case cases[] = {
        {"no characters", Replace(level, "name=\"Characters\"", "name=\"People\""), 1,
         "\"Characters\""},
        {"no nurse", Replace(level, "name=\"Nurse\"", "name=\"Nurses\""), 1,
         "\"Characters.Nurse\""},
        {"no start node", Replace(level, "id=\"ChartDef\"", "id=\"Start\""), 1, "\"ChartDef\""},
        {"no record of the stage", level, 3, "no level configuration for stage 3"},
        {"a customer without a record",
         Replace(level, "PatientGirl(2)", "PatientNobody(2)"), 1, "\"PatientNobody\""},
        {"a supply control that cannot be built",
         Replace(level, "<struct name=\"EmptyDef\"/>",
                 "<struct name=\"BrokenDef\" debug=\"1\" width=\"4\"/>"),
         1, "\"BrokenDef\""},
        {"a damaged file", "<scene><root><clip name=\"Characters\" transx=></clip></root>", 1,
         "does not load"},
        {"no file", "", 1, "does not load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_->stage = c.stage;
        // An empty text writes no file: level 9 is chosen and the screen is reached through the
        // menu switch, since Open would supply a level text.
        if (c.text.empty()) {
            app_->level = 9;
            menus->SwitchTo(EModuleScreen::ID_CURAVEL_GAME);
            Frame();
            screen = std::dynamic_pointer_cast<TCuravelGame>(menus->GetTopScreen());
            ASSERT_NE(screen, nullptr);
        } else {
            app_->level = 1;
            Open(c.text);
        }
        EXPECT_EQ(screen->GetSession(), nullptr);
        const std::string& failure = screen->GetFailure();
        EXPECT_NE(failure.find(c.item), std::string::npos) << failure;
        // The failure names the path with backslashes, and a one-digit level is spelled "Level_0"
        // plus the number.
        EXPECT_NE(failure.find("properties\\level\\Level_0"), std::string::npos) << failure;
        EXPECT_NE(GameplayLog().find(failure), std::string::npos);
        EXPECT_EQ(app_->GetGame(), nullptr);
        // Input reaches no session and the stage stays up until the
        // application's next commands, which leave for the main menu.
        screen->OnPointerDown(300, 480, 0, 1);
        screen->OnPointerUp(300, 480, 0, 1);
        Frame();
        EXPECT_EQ(menus->GetTopEntry()->mId, EModuleScreen::ID_CURAVEL_GAME);
        app_->commands->Update(0.016f);
        Frame();
        EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_MAIN);
        screen.reset();
    }
}

}  // namespace
}  // namespace SessionTest
