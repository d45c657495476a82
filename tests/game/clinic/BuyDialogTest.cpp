// The buy dialog: prices, sold marks and enabled choices for the selected
// item, the number of choices by the item's looks, Escape, and a dialog
// opened without a Clinic.
#include "ClinicTestSupport.h"

namespace ClinicTest {
namespace {

// Per choice, "+" for yes and "-" for no.
struct DialogCase {
    const char* name;
    const char* entry;
    int owned;  // the look owned of the item, 0 for none
    // Passed to Returning before the clinic opens.
    int hearts;
    // The dialog's C.D keeps only its first four looks.
    bool fourLooks;
    // For shown, enabled and costShown, the i-th character belongs to Upgrade{i+1}Button and
    // Cost{i+1}.
    const char* shown;
    const char* enabled;
    const char* sold;  // the two sold marks
    const char* costShown;
    // Expected text of Cost1 to Cost3, compared after widening.
    const char* costs[3];
};

class BuyDialogTest : public ClinicFixture, public ::testing::WithParamInterface<DialogCase> {
protected:
    // Looks a dot-separated path up from the root clip of the dialog's scene, as in
    // "Panel.UpgradeButtons.Cost1".
    std::shared_ptr<Engine::Clip> DialogClip(const std::shared_ptr<TMenuBase>& dialog,
                                             const std::string& path) {
        return dialog->GetScene()->GetRootClip()->FindChild(path);
    }
};

TEST_P(BuyDialogTest, ChoicesFollowTheOwnedLookAndTheHearts) {
    // Worked cases for D priced 40/60/90: 50 hearts enable only the first choice, and 60 enable
    // two, so a price equal to the hearts is affordable. With look 2 or 3 owned, only the third
    // choice is shown and both sold marks appear.
    const DialogCase& c = GetParam();
    if (c.fourLooks)
        WriteScenes(
            ReadFixture("ClinicScene.xml"),
            Replace(ReadFixture("BuyDialog.xml"), "<clip name=\"D_5\"/><clip name=\"D_6\"/>", ""));
    Returning(c.hearts);
    // Entry D opens item C.D, and the only other entry used, B, opens A.B.
    const std::string item = std::string(c.entry) == "D" ? "C.D" : "A.B";
    if (c.owned > 0) Own(c.entry, item, c.owned);
    Open();
    Click(clinic, c.entry);
    const auto dialog = TopDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetItemClip(), item);
    EXPECT_TRUE(DialogClip(dialog, item)->IsVisible());
    EXPECT_EQ(TextOf(DialogClip(dialog, "HeartCount")), std::to_wstring(c.hearts));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const auto choice = dialog->GetControl("Upgrade" + std::to_string(i + 1) + "Button");
        EXPECT_EQ(choice->IsVisible(), c.shown[i] == '+');
        EXPECT_EQ(choice->IsEnabled(), c.enabled[i] == '+');
        const auto cost = DialogClip(dialog, "Panel.UpgradeButtons.Cost" + std::to_string(i + 1));
        EXPECT_EQ(cost->IsVisible(), c.costShown[i] == '+');
        EXPECT_EQ(TextOf(cost), Engine::WidenString(c.costs[i]));
    }
    EXPECT_EQ(DialogClip(dialog, "Sold1")->IsVisible(), c.sold[0] == '+');
    EXPECT_EQ(DialogClip(dialog, "Sold2")->IsVisible(), c.sold[1] == '+');
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Items, BuyDialogTest,
    ::testing::Values(
        //         name                          entry owned hearts four  shown  enabled sold costs shown  costs
        DialogCase{"SecondLookOwned",            "D", 2, 100, false, "--+", "--+", "++", "+++", {"40", "60", "90"}},
        DialogCase{"ThirdLookOwnedStaysOnOffer", "D", 3, 100, false, "--+", "--+", "++", "+++", {"40", "60", "90"}},
        DialogCase{"NothingOwned",               "D", 0, 50,  false, "+++", "+--", "--", "+++", {"40", "60", "90"}},
        DialogCase{"HeartsEqualToAPrice",        "D", 0, 60,  false, "+++", "++-", "--", "+++", {"40", "60", "90"}},
        DialogCase{"TwoLooksOneChoice",          "B", 0, 100, false, "+--", "+--", "--", "+--", {"30", "50", "80"}},
        DialogCase{"FourLooksTwoChoices",        "D", 0, 100, true,  "++-", "++-", "--", "++-", {"40", "60", "90"}}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });
// clang-format on

using BuyDialogEdgeTest = ClinicFixture;

TEST_F(BuyDialogEdgeTest, EscapeCancelsThroughTheClinicAndClosesOnlyWhenAllowed) {
    Returning(100);
    Own("D", "C.D", 1);
    Open();
    Click(clinic, "D");
    const auto dialog = TopDialog();
    ASSERT_TRUE(dialog);
    menus->SetEscapeEnabled(false);
    // 27 is the Escape key code. While escape is disabled, the dialog stays on top and the upgrade
    // level stays -1.
    dialog->OnKeyDown(27);
    EXPECT_EQ(TopId(), EModuleScreen::ID_BUY_DIALOG);
    EXPECT_EQ(Upgrade("D")->GetLevel(), -1);

    menus->SetEscapeEnabled(true);
    dialog->OnKeyDown(27);
    // Cancelling sets the level to 0, returns to the clinic screen and spends no hearts.
    EXPECT_EQ(Upgrade("D")->GetLevel(), 0);
    EXPECT_EQ(TopId(), EModuleScreen::ID_CLINIC_GAME);
    EXPECT_EQ(clinic->GetHearts(), 100);
}

// Shown straight from the main menu, the dialog has no item and an empty heart count. All three
// choices are enabled, and clicking them or Cancel plays no sound.
TEST_F(BuyDialogEdgeTest, WithoutAClinicTheDialogShowsItsSceneAsLoaded) {
    Returning(100);
    menus->SwitchTo(EMenuId::ID_MAIN);
    menus->ShowDialog(EModuleScreen::ID_BUY_DIALOG);
    const auto dialog = TopDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->GetItemClip(), "");
    EXPECT_EQ(TextOf(dialog->GetScene()->GetRootClip()->FindChild("HeartCount")), L"");
    for (const char* name : {"Upgrade1Button", "Upgrade2Button", "Upgrade3Button"}) {
        EXPECT_TRUE(dialog->GetControl(name)->IsEnabled()) << name;
        Click(dialog, name);
    }
    Click(dialog, "CancelButton");
    EXPECT_TRUE(app->sounds.empty());
}

TEST_F(BuyDialogEdgeTest, AnItemTheDialogLacksIsOfferedWithAllChoices) {
    WriteScenes(ReadFixture("ClinicScene.xml"),
                Replace(ReadFixture("BuyDialog.xml"), "<clip name=\"D\"", "<clip name=\"Gone\""));
    Returning(100);
    Open();
    Click(clinic, "D");
    const auto dialog = TopDialog();
    ASSERT_TRUE(dialog);
    for (const char* name : {"Upgrade1Button", "Upgrade2Button", "Upgrade3Button"})
        EXPECT_TRUE(dialog->GetControl(name)->IsEnabled()) << name;
    Click(dialog, "Upgrade2Button");
    // Buying the second choice stores look 2 and spends 60 of 100 hearts, leaving 40.
    EXPECT_EQ(Player()->GetInt("Clinic.C.D", -1), 2);
    EXPECT_EQ(clinic->GetHearts(), 40);
}

}  // namespace
}  // namespace ClinicTest
