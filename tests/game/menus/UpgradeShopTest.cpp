// The upgrade shop over a running stage: its entries, purchases, reset,
// tutorial, and the stage going on under it.
#include "UpgradeShopTestSupport.h"

namespace ShopTest {
namespace {

using Names = std::vector<std::string>;

// Adds one reader to the shop fixture: the text the dialog shows in its point counter, to be
// compared with the bank after each purchase.
class UpgradeShopTest : public ShopFixture {
protected:
    // Narrows the "PointCount" clip's shown text to a byte string. A clip without a string
    // renderable yields "<no text>", so a missing counter fails the comparison rather than
    // dereferencing null.
    std::string PointCount() const {
        const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(DialogClip("PointCount"));
        return text ? Engine::NarrowString(text->GetText()) : "<no text>";
    }
};

TEST_F(UpgradeShopTest, APurchaseTakesThePriceAppliesTheLevelAndLogsIt) {
    ASSERT_NE(OpenShop(250), nullptr);
    // "Lamp" waits for "Bed"; every count starts at 0.
    EXPECT_EQ(Entries(), (Names{"Bed UPGRADE_BED (0/3)", "Sofa UPGRADE_SOFA (0/1)"}));
    EXPECT_EQ(PointCount(), "250");
    EXPECT_EQ(Look("Shop.Bed1"), "-");

    // Bed's first level costs 100, so 250 leaves 150. Buying it makes Lamp available, and the list
    // grows from two entries to three, in this order.
    Click("Bed");
    EXPECT_EQ(Bank(), 150);
    EXPECT_EQ(Upgrade("Bed")->GetLevel(), 0);
    EXPECT_EQ(Look("Shop.Bed1"), "shown/255");
    EXPECT_EQ(Entries(), (Names{"Bed UPGRADE_BED (1/3)", "Lamp UPGRADE_LAMP (0/1)",
                                "Sofa UPGRADE_SOFA (0/1)"}));
    EXPECT_EQ(PointCount(), "150");
    // The purchase is logged under the level's key. The whole log is printed when the line is
    // missing.
    EXPECT_NE(GameplayLog().find(" \tUPGRADE: BED_1"), std::string::npos) << GameplayLog();

    // Level 2 costs 200 of 150: shown checked, a click only refreshes.
    EXPECT_TRUE(Entry("Bed")->mChecked);
    Click("Bed");
    EXPECT_EQ(Bank(), 150);
    EXPECT_EQ(Upgrade("Bed")->GetLevel(), 0);
    // The refused click leaves the entry checked as before. Only the refresh ran, and neither bank
    // nor level moved.
    EXPECT_TRUE(Entry("Bed")->mChecked);
    EXPECT_EQ(Look("Shop.Bed2"), "-");
}

// The price test is inclusive: a bank of exactly 100 meets Bed's price of 100. The entry is
// therefore not checked, and the purchase leaves 0.
TEST_F(UpgradeShopTest, ThePriceEqualToTheBankIsAffordableAndLeavesNothing) {
    ASSERT_NE(OpenShop(100), nullptr);
    EXPECT_FALSE(Entry("Bed")->mChecked);
    Click("Bed");
    EXPECT_EQ(Bank(), 0);
    EXPECT_EQ(Upgrade("Bed")->GetLevel(), 0);
}

// The player list shows the career's points, all levels' banks together.
TEST_F(UpgradeShopTest, WhatIsSpentLowersThePointsThePlayerListShows) {
    // 40 points stay banked in level 0 apart from the current level's 250. After Bed's 100 the
    // current level holds 150, so the saved total read back is 40 + 150 = 190.
    Profile()->SetLevelPoints(40, 0);
    ASSERT_NE(OpenShop(250), nullptr);
    Click("Bed");
    // Leaving the stage closes the game screen, which saves the profile.
    menus->SwitchTo(EMenuId::ID_MAIN);
    Frame();
    // The fixture's references to the dialog, session and screen are released before the saved
    // profile value is read.
    dialog.reset();
    session.reset();
    screen.reset();
    EXPECT_EQ(Profile()->GetInt("PointCount", -1), 40 + 150);
}

TEST_F(UpgradeShopTest, TheLastLevelRemovesAPlainEntryAndDisablesACheckBox) {
    ASSERT_NE(OpenShop(1000), nullptr);
    Click("Sofa");
    Click("Bed");
    Click("Lamp");
    // Sofa 80, Bed's first level 100 and Lamp 50 leave 1000 - 230 = 770.
    EXPECT_EQ(Bank(), 1000 - 80 - 100 - 50);
    // Sofa's only level is bought, so its entry is gone from three places: the entry list, the
    // control lookup and the dialog's "Buttons" clip.
    EXPECT_EQ(Entry("Sofa"), nullptr);
    EXPECT_EQ(dialog->GetControl("Sofa"), nullptr);
    EXPECT_FALSE(DialogClip("Buttons.Sofa"));
    // Lamp stays listed instead, disabled and showing its full count of 1/1.
    ASSERT_NE(Entry("Lamp"), nullptr);
    EXPECT_FALSE(Entry("Lamp")->IsEnabled());
    EXPECT_EQ(Entry("Lamp")->GetDisplayText(), L"UPGRADE_LAMP (1/1)");
    // A disabled entry sells nothing.
    Click("Lamp");
    EXPECT_EQ(Bank(), 1000 - 80 - 100 - 50);
    // Both bought items stay shown at full alpha in the level, even though Sofa's entry was
    // removed.
    EXPECT_EQ(Look("Shop.Sofa"), "shown/255");
    EXPECT_EQ(Look("Shop.Lamp"), "shown/255");
}

TEST_F(UpgradeShopTest, AnUnavailableUpgradeHasNoEntryButIsStillApplied) {
    ASSERT_NE(OpenShop(250), nullptr);
    // Bought, but its dependency is not.
    Upgrade("Lamp")->SetLevel(0);
    // Lamp's level is set directly while Bed is unbought, so the refresh lists no Lamp entry. The
    // level image still follows the level: shown at 0, hidden again at -1.
    dialog->RefreshEntries();
    EXPECT_EQ(Entry("Lamp"), nullptr);
    EXPECT_EQ(Look("Shop.Lamp"), "shown/255");
    Upgrade("Lamp")->SetLevel(-1);
    dialog->RefreshEntries();
    EXPECT_EQ(Look("Shop.Lamp"), "-");
}

TEST_F(UpgradeShopTest, ResetTakesEveryUpgradeBackAndKeepsTheBank) {
    ASSERT_NE(OpenShop(400), nullptr);
    Click("Bed");
    Click("Bed");
    Click("Sofa");
    // 400 - 100 - 200 - 80 = 20: Bed's first two levels and Sofa.
    EXPECT_EQ(Bank(), 400 - 100 - 200 - 80);
    Click("ResetButton");
    // Reset takes levels back to -1 but refunds nothing; the bank stays at 20.
    EXPECT_EQ(Bank(), 20);
    for (const char* name : {"Bed", "Lamp", "Sofa"}) EXPECT_EQ(Upgrade(name)->GetLevel(), -1) << name;
    for (const char* clip : {"Shop.Bed1", "Shop.Bed2", "Shop.Sofa"}) EXPECT_EQ(Look(clip), "-") << clip;
    // With Bed back at -1, Lamp's dependency is unmet again and its entry drops out.
    EXPECT_EQ(Entries(), (Names{"Bed UPGRADE_BED (0/3)", "Sofa UPGRADE_SOFA (0/1)"}));
}

// An entry whose images cannot show the checked look is not refused by its
// look; the price test at purchase time keeps the bank from going below 0.
TEST_F(UpgradeShopTest, AnEntryWithoutACheckedLookIsNotSoldOnCredit) {
    // Without its normal image, Sofa's entry cannot take the checked look. With 50 banked against
    // a price of 80, mChecked stays false, yet the click is still refused and the entry remains.
    level = SessionTest::Replace(level, "text=\"UPGRADE_SOFA\" normal=\"IMAGE_ENTRY\"",
                                 "text=\"UPGRADE_SOFA\"");
    ASSERT_NE(OpenShop(50), nullptr);
    ASSERT_NE(Entry("Sofa"), nullptr);
    EXPECT_FALSE(Entry("Sofa")->mChecked);
    Click("Sofa");
    EXPECT_EQ(Bank(), 50);
    EXPECT_EQ(Upgrade("Sofa")->GetLevel(), -1);
    EXPECT_EQ(Look("Shop.Sofa"), "-");
    EXPECT_NE(Entry("Sofa"), nullptr);
}

TEST_F(UpgradeShopTest, DetachClearsTheEntriesAndReactivationRebuildsThem) {
    ASSERT_NE(OpenShop(250), nullptr);
    // Kept to prove that reactivation builds new entry objects.
    const auto bed = Entry("Bed");
    // Bought behind the shop's back: the next activation shows it.
    Upgrade("Bed")->SetLevel(0);
    // Deactivating and then activating the dialog rebuilds its entries from the current levels.
    // The direct SetLevel(0) therefore shows as 1/3, and the control lookup finds the new entry.
    dialog->SetInactive(true);
    dialog->SetInactive(false);
    EXPECT_EQ(Entry("Bed")->GetDisplayText(), L"UPGRADE_BED (1/3)");
    EXPECT_EQ(dialog->GetControl("Bed"), Entry("Bed"));
    EXPECT_NE(Entry("Bed"), bed);

    // A copy of the dialog pointer, so the dialog can be inspected after the back button has
    // closed it. Closing must leave no entries, no controls and no children under "Buttons".
    const std::shared_ptr<TMenuUpgradeDialog> held = dialog;
    Click("BackButton");
    Frame();
    EXPECT_TRUE(held->GetEntries().empty());
    EXPECT_EQ(held->GetControl("Bed"), nullptr);
    EXPECT_EQ(held->GetScene()->GetRootClip()->FindChild("Buttons")->GetChildCount(), 0);
}

TEST_F(UpgradeShopTest, TheStageRunsItsShopUnderTheDialogAndPlayResumesWhenItCloses) {
    ASSERT_NE(OpenShop(250), nullptr);
    const float before = screen->GetElapsedTime();
    // Ticking the dialog forwards the time to the game screen: 0.5 s is added to its elapsed time,
    // while the session stays in its shop state.
    dialog->TickTimed(0.5f);
    EXPECT_FLOAT_EQ(screen->GetElapsedTime(), before + 0.5f);
    EXPECT_EQ(session->GetState(), ECuravelState::Shop);

    Click("Bed");
    EXPECT_EQ(Look("Shop.Bed1"), "shown/255");
    Click("BackButton");
    Frame();
    // The game screen ticks by itself again.
    for (int i = 0; i < 10; ++i) screen->TickTimed(0.016f);
    EXPECT_NE(menus->GetTopScreenId(), EMenuId::ID_UPGRADE_DIALOG);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
    // After play resumes, the bought bed stays shown and the bank stays at 250 - 100 = 150.
    EXPECT_EQ(Look("Shop.Bed1"), "shown/255");
    EXPECT_EQ(Bank(), 150);
}

TEST_F(UpgradeShopTest, WithoutARunningGameTheShopIsEmptyAndItsTickDoesNothing) {
    ASSERT_NE(OpenShop(250), nullptr);
    // With no game set on the app, a refresh yields no entries, a tick leaves the screen's time
    // unchanged, and reset has nothing to act on.
    app_->SetGame(nullptr);
    dialog->RefreshEntries();
    EXPECT_TRUE(dialog->GetEntries().empty());
    const float before = screen->GetElapsedTime();
    dialog->TickTimed(0.5f);
    EXPECT_FLOAT_EQ(screen->GetElapsedTime(), before);
    Click("ResetButton");
    EXPECT_EQ(Bank(), 250);
}

TEST_F(UpgradeShopTest, EscapeOpensTheInGameMenuOnlyWithTheEscapeFlag) {
    ASSERT_NE(OpenShop(250), nullptr);
    menus->SetEscapeEnabled(false);
    // Key code 27 is Escape and 13 is Enter. Escape is ignored while escape is disabled, Enter
    // never opens the menu, and Escape with the flag set puts the in-game menu on top.
    dialog->OnKeyDown(27);
    Frame();
    EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_UPGRADE_DIALOG);
    menus->SetEscapeEnabled(true);
    dialog->OnKeyDown(13);
    Frame();
    EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_UPGRADE_DIALOG);
    dialog->OnKeyDown(27);
    Frame();
    EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_IN_GAME);
}

// The first career visit runs the tutorial: clicks on anything but the
// step's target are ignored, and the target's click acts and advances.
TEST_F(UpgradeShopTest, TheTutorialGatesClicksUntilItsTargetIsClicked) {
    // The one-step tutorial targets Bed, so only Bed's click may act.
    AddTutorialStep("Bed");
    ASSERT_NE(OpenShop(250), nullptr);
    ASSERT_NE(dialog->GetTutorial(), nullptr);
    EXPECT_TRUE(dialog->GetTutorial()->HasCurrentStep());
    // Opening the tutorial writes the enable flag as false for later visits. The default of true
    // makes an unset key fail this check.
    EXPECT_FALSE(Profile()->GetBool("UpgradeDialog.Tutorial.Enable", true));
    // A tick applies the tutorial's gating to the controls: the back button stays hidden while a
    // step is current.
    dialog->TickTimed(0.0f);
    EXPECT_FALSE(dialog->GetControl("BackButton")->IsVisible());

    // Neither click acts: Sofa is not bought and reset changes nothing.
    Click("Sofa");
    Click("ResetButton");
    EXPECT_EQ(Bank(), 250);
    EXPECT_EQ(Upgrade("Sofa")->GetLevel(), -1);

    // The target's click buys Bed (250 - 100 = 150) and ends the only step. After the next tick
    // the back button shows, and Sofa sells normally for 80, leaving 70.
    Click("Bed");
    EXPECT_EQ(Bank(), 150);
    EXPECT_FALSE(dialog->GetTutorial()->HasCurrentStep());
    dialog->TickTimed(0.0f);
    EXPECT_TRUE(dialog->GetControl("BackButton")->IsVisible());
    Click("Sofa");
    EXPECT_EQ(Bank(), 70);
}

TEST_F(UpgradeShopTest, TheTutorialIsSkippedWhenSeenOrInEndlessPlay) {
    struct Case {
        const char* name;
        bool endless;
        const char* stored;  // "UpgradeDialog.Tutorial.Enable" before; "" unset
        const char* after;   // and after; "" unset
    };
    // In this order: the first row needs the value unset.
    const Case cases[] = {
        {"endless, never seen", true, "", ""},
        {"endless, enabled", true, "1", "1"},
        {"already seen", false, "0", "0"},
    };
    // The same one-step tutorial is used in every row. All rows share one profile, so each row
    // starts with whatever the previous row left stored.
    AddTutorialStep("Bed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app_->endless = c.endless;
        // An empty stored value leaves the key untouched; "1" or "0" is written as true or false.
        if (*c.stored) Profile()->SetBool("UpgradeDialog.Tutorial.Enable", c.stored[0] == '1');
        ASSERT_NE(OpenShop(250), nullptr);
        ASSERT_NE(dialog->GetTutorial(), nullptr);
        // The tutorial object exists but has no current step. In these rows the flag is not
        // rewritten, so an unset key stays unset and a stored value is kept.
        EXPECT_FALSE(dialog->GetTutorial()->HasCurrentStep());
        const bool set = Profile()->HasKey("UpgradeDialog.Tutorial.Enable");
        EXPECT_EQ(set, *c.after != 0);
        if (set) {
            EXPECT_EQ(Profile()->GetBool("UpgradeDialog.Tutorial.Enable", false), c.after[0] == '1');
        }
        // Nothing gates the clicks.
        Profile()->SetCurrentLevelPoints(250);
        dialog->RefreshEntries();
        Click("Sofa");
        EXPECT_EQ(Upgrade("Sofa")->GetLevel(), 0);
        EXPECT_EQ(Bank(), 170);
        // Closing the dialog lets the next row open the shop afresh.
        menus->ShowDialog(EMenuId::ID_BACK);
        Frame();
    }
}

}  // namespace
}  // namespace ShopTest
