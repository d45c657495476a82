// Clinic purchases: selecting an entry, look prices, buying a look through
// the buy dialog, cancelling, and the refusal of a look the hearts do not
// cover.
#include "ClinicTestSupport.h"

namespace ClinicTest {
namespace {

using ClinicPurchaseTest = ClinicFixture;

TEST_F(ClinicPurchaseTest, LookPricesFollowTheLevelPrice) {
    struct Case {
        const char* id;
        int price;
    };
    const Case cases[] = {{"C.D.D_1", 40}, {"C.D.D_2", 60}, {"C.D.D_3", 90},
                          {"C.D.D_x", 40}, {"C.D.D_", 40},  {"X.Y.Y_2", -1}};
    for (const bool owned : {true, false}) {
        Returning(0);
        if (owned) Own("D", "C.D", 1);
        Open();
        const int level = owned ? 0 : -1;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + (owned ? " owned" : " not owned"));
            EXPECT_EQ(clinic->GetUpgradePrice(c.id), c.price);
            EXPECT_EQ(Upgrade("D")->GetLevel(), level);
        }
        Leave();
        Player()->SetInt("Level_01.D", -1);
    }
}

TEST_F(ClinicPurchaseTest, PricesAsLargeAsAnIntStopThere) {
    WriteScenes(Replace(ReadFixture("ClinicScene.xml"), "Upgrades=\"40,(clip=C.D)\"",
                        "Upgrades=\"2147483647,(clip=C.D)\""),
                ReadFixture("BuyDialog.xml"));
    Returning(INT32_MAX);
    Own("D", "C.D", 2);
    Player()->SetInt("Clinic.C.D", INT32_MAX);
    Open();
    for (const char* id : {"C.D.D_1", "C.D.D_2", "C.D.D_3"})
        EXPECT_EQ(clinic->GetUpgradePrice(id), INT32_MAX) << id;
    Click(clinic, "D");
    clinic->BuyUpgrade("C.D.D_3", {"C.D.D_1", "C.D.D_2"});
    EXPECT_EQ(clinic->GetHearts(), 0);
    EXPECT_EQ(Player()->GetInt("Clinic.C.D", -1), 3);
}

TEST_F(ClinicPurchaseTest, AClickSelectsTheItemAndOpensTheDialog) {
    Returning(100);
    Own("D", "C.D", 2);
    Open();
    Click(clinic, "D");
    EXPECT_EQ(clinic->GetSelectedClip(), "C.D");
    EXPECT_EQ(clinic->GetSelectedVariant(), 2);
    EXPECT_EQ(Upgrade("D")->GetLevel(), -1);
    EXPECT_FALSE(Entry("D")->IsVisible());
    ASSERT_TRUE(TopDialog());
    EXPECT_EQ(TopId(), EModuleScreen::ID_BUY_DIALOG);
}

TEST_F(ClinicPurchaseTest, ClicksDuringATutorialStepChangeNothing) {
    Player()->SetSpecialPointCount(100);
    Open();
    ASSERT_TRUE(clinic->GetTutorial()->HasCurrentStep());
    const bool checked = Entry("B")->mChecked;
    Click(clinic, "B");
    EXPECT_EQ(Entry("B")->mChecked, checked);
    EXPECT_TRUE(Entry("B")->IsVisible());
    EXPECT_EQ(clinic->GetSelectedClip(), "");
    EXPECT_EQ(Upgrade("B")->GetLevel(), -1);
    screens.AdvanceFrame(0.0f);
    EXPECT_EQ(TopId(), EModuleScreen::ID_CLINIC_GAME);
}

TEST_F(ClinicPurchaseTest, BuyingTheThirdLookTakesItsPriceAndSwitchesTheLooks) {
    Returning(100);
    Own("D", "C.D", 1);
    Open();
    Click(clinic, "D");
    const auto dialog = TopDialog();
    ASSERT_TRUE(dialog);
    Click(dialog, "Upgrade3Button");
    EXPECT_EQ(clinic->GetHearts(), 10);
    EXPECT_EQ(Player()->GetSpecialPointCount(), 10);
    EXPECT_EQ(Player()->GetInt("Clinic.C.D", -1), 3);
    EXPECT_TRUE(LookShown("C.D.D_3"));
    EXPECT_FALSE(LookShown("C.D.D_1"));
    EXPECT_FALSE(LookShown("C.D.D_2"));
    EXPECT_EQ(Upgrade("D")->GetLevel(), 0);
    EXPECT_NE(GameplayLog().find(" \tCLINIC: Buy: C.D.D_3"), std::string::npos);
    EXPECT_NE(std::find(app->sounds.begin(), app->sounds.end(), "SOUND_H_BUY_UPGRADE"),
              app->sounds.end());
    // The rebuilt board: the top look is owned.
    ASSERT_TRUE(Entry("D"));
    EXPECT_FALSE(Entry("D")->IsEnabled());
    screens.AdvanceFrame(0.0f);
    EXPECT_EQ(TopId(), EModuleScreen::ID_CLINIC_GAME);
}

TEST_F(ClinicPurchaseTest, BuyingTheFirstLookOwnsTheItem) {
    Returning(50);
    Open();
    Click(clinic, "B");
    EXPECT_EQ(clinic->GetSelectedVariant(), -1);
    const auto dialog = TopDialog();
    ASSERT_TRUE(dialog);
    Click(dialog, "Upgrade1Button");
    EXPECT_EQ(Upgrade("B")->GetLevel(), 0);
    EXPECT_EQ(Player()->GetInt("Clinic.A.B", -1), 1);
    EXPECT_EQ(clinic->GetHearts(), 20);
    EXPECT_TRUE(LookShown("A.B.B_1"));
    EXPECT_EQ(Entry("B")->GetDisplayText(), L"UPG_B (1/1)");
}

// Whether the item is owned after a cancel is what it was before the click,
// whatever look key the profile holds: an item owned from the start has none,
// and a reset takes levels away but leaves the keys.
TEST_F(ClinicPurchaseTest, CancellingLeavesOwnershipAsItWas) {
    struct Case {
        const char* name;
        const char* entry;
        const char* item;
        int level;  // stored before the visit; -1: not owned
        int look;   // stored look key; 0: none
    };
    const Case cases[] = {
        {"OwnedWithALook", "D", "C.D", 0, 1},
        {"NotOwned", "B", "A.B", -1, 0},
        {"OwnedFromTheStart", "D", "C.D", 0, 0},
        {"LookKeptAfterAReset", "D", "C.D", -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Returning(100);
        Player()->SetInt(std::string("Level_01.") + c.entry, c.level);
        if (c.look > 0) Player()->SetInt(std::string("Clinic.") + c.item, c.look);
        Open();
        Click(clinic, c.entry);
        const auto dialog = TopDialog();
        ASSERT_TRUE(dialog);
        Click(dialog, "CancelButton");
        EXPECT_EQ(Upgrade(c.entry)->GetLevel(), c.level);
        EXPECT_EQ(clinic->GetHearts(), 100);
        ASSERT_TRUE(Entry(c.entry));
        EXPECT_TRUE(Entry(c.entry)->IsVisible());
        screens.AdvanceFrame(0.0f);
        EXPECT_EQ(TopId(), EModuleScreen::ID_CLINIC_GAME);
        Leave();
        EXPECT_EQ(Player()->GetInt(std::string("Level_01.") + c.entry, -99), c.level);
        EXPECT_EQ(Player()->GetInt(std::string("Clinic.") + c.item, -1), c.look > 0 ? c.look : -1);
        Player()->SetInt("Level_01.D", -1);
        Player()->SetInt("Level_01.B", -1);
        Player()->SetInt("Clinic.C.D", -1);
        Player()->SetInt("Clinic.A.B", -1);
    }
}

// The price is checked before anything changes: no look for free.
TEST_F(ClinicPurchaseTest, ALookTheHeartsDoNotCoverIsNotBought) {
    struct Case {
        const char* name;
        const char* entry;
        bool owned;
        const char* id;
        std::vector<std::string> others;
        const char* shown;
        const char* hidden;
    };
    const Case cases[] = {
        {"OwnedItem", "D", true, "C.D.D_3", {"C.D.D_1", "C.D.D_2"}, "C.D.D_1", "C.D.D_3"},
        {"ItemNotOwned", "B", false, "A.B.B_3", {"A.B.B_1", "A.B.B_2"}, "A.B.B_1", "A.B.B_3"},
        {"UnknownUpgrade", "D", true, "C.X.X_1", {"C.D.D_1"}, "C.D.D_1", "C.D.D_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Returning(50);
        if (c.owned) Own("D", "C.D", 1);
        Open();
        Click(clinic, c.entry);
        const std::string log = GameplayLog();
        clinic->BuyUpgrade(c.id, c.others);
        EXPECT_EQ(clinic->GetHearts(), 50);
        EXPECT_EQ(Player()->GetSpecialPointCount(), 50);
        EXPECT_TRUE(LookShown(c.shown));
        EXPECT_FALSE(LookShown(c.hidden));
        EXPECT_EQ(Player()->GetInt("Clinic.C.D", -1), c.owned ? 1 : -1);
        EXPECT_EQ(Player()->GetInt("Clinic.A.B", -1), -1);
        EXPECT_EQ(Upgrade(c.entry)->GetLevel(), c.owned ? 0 : -1);
        EXPECT_EQ(GameplayLog(), log);
        ASSERT_TRUE(Entry(c.entry));
        EXPECT_TRUE(Entry(c.entry)->IsVisible());
        Leave("BackButton");
        Player()->SetInt("Level_01.D", -1);
        Player()->SetInt("Clinic.C.D", -1);
    }
}

// The Clinic can go while the buy dialog is open: a screen switch, or the
// program quitting. The dialog then ends as a cancel, so the profile file
// keeps the owned item's level and look, and the next visit shows it owned.
class ClinicGoesWithTheDialogOpenTest : public ClinicFixture {
protected:
    // look 0: owned from the start, with no look key.
    void OpenDialogOverAnOwnedItem(int look = 2) {
        Returning(100);
        if (look > 0)
            Own("D", "C.D", look);
        else
            Player()->SetInt("Level_01.D", 0);
        profiles->SaveCurrentProfile();
        Open();
        Click(clinic, "D");
        ASSERT_TRUE(TopDialog());
        ASSERT_EQ(Upgrade("D")->GetLevel(), -1);
    }

    // The level and the look in the player's file.
    void ExpectStoredAsOwned(int expectedLook = 2) {
        std::shared_ptr<Engine::PlayerProfile> stored;
        ASSERT_TRUE(store->LoadProfile(stored, "Profile_01"));
        int level = -99;
        int look = -99;
        stored->GetInt("Level_01.D", &level, -99);
        stored->GetInt("Clinic.C.D", &look, -99);
        EXPECT_EQ(level, 0);
        EXPECT_EQ(look, expectedLook);
    }
};

TEST_F(ClinicGoesWithTheDialogOpenTest, AScreenSwitchKeepsTheItemOwned) {
    OpenDialogOverAnOwnedItem();
    menus->SwitchTo(EMenuId::ID_MAIN);
    clinic.reset();
    screens.AdvanceFrame(0.0f);
    screens.AdvanceFrame(0.0f);
    ASSERT_EQ(TopId(), EMenuId::ID_MAIN);
    ExpectStoredAsOwned();

    // The next visit shows the look owned and the dialog marks it sold.
    Open();
    EXPECT_EQ(Upgrade("D")->GetLevel(), 0);
    EXPECT_TRUE(LookShown("C.D.D_2"));
    Click(clinic, "D");
    const auto dialog = TopDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->GetControl("Upgrade2Button")->IsVisible());
}

TEST_F(ClinicGoesWithTheDialogOpenTest, AnItemOwnedFromTheStartStaysOwned) {
    OpenDialogOverAnOwnedItem(0);
    menus->SwitchTo(EMenuId::ID_MAIN);
    clinic.reset();
    screens.AdvanceFrame(0.0f);
    screens.AdvanceFrame(0.0f);
    ASSERT_EQ(TopId(), EMenuId::ID_MAIN);
    ExpectStoredAsOwned(-99);
}

TEST_F(ClinicGoesWithTheDialogOpenTest, QuittingKeepsTheItemOwned) {
    OpenDialogOverAnOwnedItem();
    // The application's order when the program quits: the screen registry,
    // then the screens, then the player's last save.
    app->menus.reset();
    menus.reset();
    clinic.reset();
    screens.StopApplication();
    profiles->Shutdown();
    ExpectStoredAsOwned();
}

// Closed from outside while the Clinic stays, the dialog ends as a cancel
// too: the item is owned again and its entry is back on the board.
TEST_F(ClinicGoesWithTheDialogOpenTest, ADialogClosedFromOutsideIsACancel) {
    OpenDialogOverAnOwnedItem();
    menus->ShowDialog(EMenuId::ID_BACK);
    screens.AdvanceFrame(0.0f);
    screens.AdvanceFrame(0.0f);
    ASSERT_EQ(TopId(), EModuleScreen::ID_CLINIC_GAME);
    EXPECT_EQ(Upgrade("D")->GetLevel(), 0);
    ASSERT_TRUE(Entry("D"));
    EXPECT_TRUE(Entry("D")->IsVisible());
    Leave();
    ExpectStoredAsOwned();
}

}  // namespace
}  // namespace ClinicTest
