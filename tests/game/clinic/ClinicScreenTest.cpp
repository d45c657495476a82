// The Clinic screen: set-up order, the running game, hearts, the first-visit
// tutorial, where it leads, reset and Escape.
#include "ClinicTestSupport.h"

namespace ClinicTest {
namespace {

using ClinicScreenTest = ClinicFixture;

// Open runs one tick after the switch, so the game registration, the config's three upgrades, the
// heart label and the ENTER line in the gameplay log are all in place by the time these checks
// run.
TEST_F(ClinicScreenTest, SetUpMakesTheScreenTheRunningGameOverItsOwnScene) {
    Returning(12);
    Open();
    ASSERT_TRUE(clinic);
    EXPECT_EQ(clinic->GetLevelName(), "Clinic");
    // The Clinic is both the application's running IGame and its own TMenuBase screen; the casts
    // let one object be compared under each role.
    EXPECT_EQ(app->GetGame(), std::static_pointer_cast<IGame>(clinic));
    EXPECT_EQ(clinic->GetScreen(), std::static_pointer_cast<TMenuBase>(clinic));
    ASSERT_TRUE(clinic->GetConfig());
    EXPECT_EQ(clinic->GetConfig()->GetUpgrades().size(), 3u);
    EXPECT_TRUE(clinic->GetCommandManager());
    EXPECT_FALSE(clinic->GetNurse());
    EXPECT_FALSE(clinic->CanRestart());
    EXPECT_TRUE(clinic->GetControl("BackButton"));
    EXPECT_TRUE(clinic->GetControl("ResetButton"));
    EXPECT_EQ(clinic->GetHearts(), 12);
    EXPECT_EQ(TextOf(ClinicClip("HeartCount")), L"12");
    EXPECT_EQ(clinic->GetSelectedVariant(), -1);
    EXPECT_EQ(clinic->GetSelectedClip(), "");

    Engine::ResourceNameList groups, atlases;
    clinic->GetResourceGroups(groups, atlases);
    // Groups and atlases are both expected to name the same two resource groups.
    const Engine::ResourceNameList expected = {"Clinic", "ClinicLocalized"};
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(atlases, expected);
    EXPECT_NE(GameplayLog().find(" CLINIC: ENTER"), std::string::npos);
}

TEST_F(ClinicScreenTest, HeartsAreShownAndStoredAndNeverNegative) {
    Returning(12);
    Open();
    clinic->AddHearts(5);
    EXPECT_EQ(clinic->GetHearts(), 17);
    EXPECT_EQ(TextOf(ClinicClip("HeartCount")), L"17");
    EXPECT_EQ(Player()->GetSpecialPointCount(), 17);

    // From 17, a -1 set would make the count negative, -18 would end at -1, and INT32_MAX would
    // overflow an int. Each call is expected to be refused, leaving the count, the label and the
    // profile at 17.
    clinic->SetHearts(-1);
    clinic->AddHearts(-18);
    clinic->AddHearts(INT32_MAX);
    EXPECT_EQ(clinic->GetHearts(), 17);
    EXPECT_EQ(TextOf(ClinicClip("HeartCount")), L"17");
    EXPECT_EQ(Player()->GetSpecialPointCount(), 17);
}

// The tutorial step shows only while "Clinic.TutorialDone" is unset. Leaving stores 1, so the
// second visit still builds a tutorial object but gives it no current step.
TEST_F(ClinicScreenTest, AFreshPlayerGetsTheTutorialUntilLeavingOnce) {
    Player()->SetSpecialPointCount(50);
    Open();
    ASSERT_TRUE(clinic->GetTutorial());
    EXPECT_TRUE(clinic->GetTutorial()->HasCurrentStep());
    EXPECT_EQ(Player()->GetInt("Clinic.TutorialDone", -1), -1);
    Leave();
    EXPECT_EQ(Player()->GetInt("Clinic.TutorialDone", -1), 1);

    Open();
    ASSERT_TRUE(clinic->GetTutorial());
    EXPECT_FALSE(clinic->GetTutorial()->HasCurrentStep());
}

TEST_F(ClinicScreenTest, BackLeadsToTheLevelAfterAStartedGameElseToTheMainMenu) {
    struct Case {
        bool started;
        int32_t next;
    };
    for (const Case c :
         {Case{true, EModuleScreen::ID_CURAVEL_GAME}, Case{false, EMenuId::ID_MAIN}}) {
        SCOPED_TRACE(c.started);
        // gameStarted picks where Back leads. gameScreenId is preset to -100, so the check after
        // Open proves the Clinic wrote the destination itself.
        app->gameStarted = c.started;
        app->gameScreenId = -100;
        Returning(0);
        Open();
        EXPECT_EQ(app->gameScreenId, c.next);
        Leave();
        EXPECT_EQ(TopId(), c.next);
        // Once gone, "ID_NEXT" stands for the level game screen again.
        EXPECT_EQ(app->gameScreenId, EModuleScreen::ID_CURAVEL_GAME);
        EXPECT_FALSE(app->GetGame());
    }
    EXPECT_NE(GameplayLog().find(" CLINIC: EXIT"), std::string::npos);
}

TEST_F(ClinicScreenTest, ResetTakesTheUpgradesBackWithoutRefundingHearts) {
    Returning(70);
    Own("D", "C.D", 2);
    Open();
    EXPECT_EQ(Upgrade("D")->GetLevel(), 0);
    EXPECT_TRUE(ClinicClip("C.D")->IsVisible());
    // Reset puts the level back to -1 but keeps the 70 hearts and the stored look key 2. So the
    // look is kept in the profile while the item is sold again.
    Click(clinic, "ResetButton");
    EXPECT_EQ(Upgrade("D")->GetLevel(), -1);
    EXPECT_EQ(clinic->GetHearts(), 70);
    EXPECT_EQ(Player()->GetSpecialPointCount(), 70);
    EXPECT_EQ(Player()->GetInt("Clinic.C.D", -1), 2);
    // The rebuilt board sells the item again.
    ASSERT_TRUE(Entry("D"));
    EXPECT_EQ(Entry("D")->GetText(), "");
    EXPECT_FALSE(Entry("D")->mChecked);
}

TEST_F(ClinicScreenTest, EscapeSkipsAShownTutorialStepThenLeaves) {
    Player()->SetSpecialPointCount(5);
    Open();
    // With Escape disabled, key 27 must leave the tutorial step in place.
    menus->SetEscapeEnabled(false);
    clinic->OnKeyDown(27);
    EXPECT_TRUE(clinic->GetTutorial()->HasCurrentStep());

    menus->SetEscapeEnabled(true);
    clinic->OnKeyDown(13);
    // While a step is shown, this Escape only skips it: the screen stays and TutorialDone stays
    // unset. Only the next Escape leaves and stores 1.
    clinic->OnKeyDown(27);
    EXPECT_FALSE(clinic->GetTutorial()->HasCurrentStep());
    EXPECT_EQ(TopId(), EModuleScreen::ID_CLINIC_GAME);
    EXPECT_EQ(Player()->GetInt("Clinic.TutorialDone", -1), -1);

    clinic->OnKeyDown(27);
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
    EXPECT_EQ(Player()->GetInt("Clinic.TutorialDone", -1), 1);
}

// With no current profile, hearts start at 0 and the label is empty. AddHearts still moves the
// in-memory count, and Back still leads to the main menu.
TEST_F(ClinicScreenTest, WithoutAPlayerNothingIsReadOrStored) {
    profiles->DeleteCurrentProfile();
    Open();
    ASSERT_TRUE(clinic);
    EXPECT_EQ(clinic->GetHearts(), 0);
    EXPECT_EQ(TextOf(ClinicClip("HeartCount")), L"");
    EXPECT_EQ(clinic->GetEntries().size(), 3u);
    clinic->AddHearts(4);
    EXPECT_EQ(clinic->GetHearts(), 4);
    Leave();
    EXPECT_EQ(TopId(), EMenuId::ID_MAIN);
}

TEST_F(ClinicScreenTest, AMissingOrBrokenSceneLeavesAnEmptyClinic) {
    // An empty file and a truncated XML must each give a Clinic with no entries and no tutorial.
    // Ticking, adding a heart (10 + 1 = 11 stored), Escape and release must still run.
    for (const std::string& scene : {std::string(), std::string("<scene><root><clip")}) {
        WriteScenes(scene, ReadFixture("BuyDialog.xml"));
        Returning(10);
        Open();
        ASSERT_TRUE(clinic);
        EXPECT_TRUE(clinic->GetEntries().empty());
        EXPECT_FALSE(clinic->GetTutorial());
        clinic->TickTimed(0.1f);
        clinic->AddHearts(1);
        EXPECT_EQ(Player()->GetSpecialPointCount(), 11);
        clinic->OnKeyDown(27);
        clinic.reset();
        // The frame releases this Clinic before the next pass writes the next scene.
        screens.AdvanceFrame(0.0f);
    }
}

}  // namespace
}  // namespace ClinicTest
