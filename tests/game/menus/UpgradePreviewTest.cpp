// What the shop shows of an upgrade before it is bought: the preview in the
// level behind it, the price tooltip and its placement, and the touch flow
// of tap, buy and cancel.
#include "UpgradeShopTestSupport.h"

namespace ShopTest {
namespace {

class UpgradePreviewTest : public ShopFixture {
protected:
    void TearDown() override {
        Engine::SetGameSize(1024, 768);
        ShopFixture::TearDown();
    }

    // Where the shown template sits.
    Engine::Vector2 TooltipAt(const std::string& name) const {
        return DialogClip(name)->GetWorldPositionV();
    }
    // A text clip's key, or its text when it has no key.
    std::string TooltipText(const std::string& path) const {
        const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(DialogClip(path));
        if (!text) return "<no text>";
        return text->GetTextKey().empty() ? Engine::NarrowString(text->GetText()) : text->GetTextKey();
    }
};

TEST_F(UpgradePreviewTest, ANeverBoughtUpgradeIsOpaqueWhileHoveredAndAGhostAfterwards) {
    ASSERT_NE(OpenShop(250), nullptr);
    Hover(Entry("Bed"), true);
    EXPECT_EQ(Look("Shop.Bed1"), "shown/255");
    EXPECT_EQ(ShownTooltip(), "UpgradeEnabled");
    EXPECT_EQ(dialog->GetTooltipControl(), Entry("Bed"));
    EXPECT_EQ(TooltipText("UpgradeEnabled.Title"), "BED_1");
    EXPECT_EQ(TooltipText("UpgradeEnabled.Cost.Value"), "100");
    EXPECT_EQ(TooltipText("UpgradeEnabled.Hint"), "BED_1_HINT");

    Hover(Entry("Bed"), false);
    EXPECT_EQ(Look("Shop.Bed1"), "shown/160");
    EXPECT_EQ(Look("Shop.Bed2"), "-");
    EXPECT_EQ(ShownTooltip(), "none");
    EXPECT_EQ(dialog->GetTooltipControl(), nullptr);
    // Nothing was bought.
    EXPECT_EQ(Upgrade("Bed")->GetLevel(), -1);
    EXPECT_EQ(Bank(), 250);
}

TEST_F(UpgradePreviewTest, ABoughtLevelGivesWayToTheNextWhileHovered) {
    ASSERT_NE(OpenShop(1000), nullptr);
    Click("Bed");
    Hover(Entry("Bed"), true);
    EXPECT_EQ(Look("Shop.Bed1"), "-");
    EXPECT_EQ(Look("Shop.Bed2"), "shown/255");
    EXPECT_EQ(TooltipText("UpgradeEnabled.Title"), "BED_2");
    Hover(Entry("Bed"), false);
    EXPECT_EQ(Look("Shop.Bed1"), "shown/255");
    EXPECT_EQ(Look("Shop.Bed2"), "-");
    EXPECT_EQ(Upgrade("Bed")->GetLevel(), 0);
}

TEST_F(UpgradePreviewTest, AFullyBoughtUpgradeShowsNoPreviewAndNoTooltip) {
    ASSERT_NE(OpenShop(1000), nullptr);
    Upgrade("Bed")->SetLevel(2);
    dialog->RefreshEntries();
    ASSERT_NE(Entry("Bed"), nullptr);
    dialog->PreviewUpgrade(Entry("Bed"), Upgrade("Bed"), true);
    EXPECT_EQ(ShownTooltip(), "none");
    EXPECT_EQ(Look("Shop.Bed3"), "shown/255");
    EXPECT_EQ(Look("Shop.Bed2"), "-");
}

TEST_F(UpgradePreviewTest, TheTemplateFollowsTheInputModeAndThePrice) {
    struct Case {
        bool touch;
        int bank;  // Bed's first level costs 100
        const char* shown;
    };
    const Case cases[] = {{false, 100, "UpgradeEnabled"},
                          {false, 99, "UpgradeDisabled"},
                          {true, 100, "UpgradeTapEnabled"},
                          {true, 99, "UpgradeTapDisabled"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.touch) + " " + std::to_string(c.bank));
        input->SetTouchMode(c.touch ? 1 : 0);
        ASSERT_NE(OpenShop(c.bank), nullptr);
        EXPECT_EQ(dialog->IsTouchMode(), c.touch);
        dialog->ShowTooltip(true, Entry("Bed"), Upgrade("Bed")->GetNextUpgrade());
        EXPECT_EQ(ShownTooltip(), c.shown);
        EXPECT_EQ(dialog->IsTapTooltipShown(), c.touch);
        dialog->ShowTooltip(false, nullptr, nullptr);
        EXPECT_EQ(ShownTooltip(), "none");
        menus->ShowDialog(EMenuId::ID_BACK);
        Frame();
    }
}

TEST_F(UpgradePreviewTest, ATemplateWithoutAFrameImageStaysHidden) {
    dialogScene = SessionTest::Replace(
        dialogScene, "<clip name=\"UpgradeEnabled\">\n      <Image name=\"Frame\" Path=\"IMAGE_TIP\"/>",
        "<clip name=\"UpgradeEnabled\">\n      <clip name=\"Frame\"/>");
    ASSERT_NE(OpenShop(250), nullptr);
    Hover(Entry("Bed"), true);
    EXPECT_EQ(ShownTooltip(), "none");
    // The preview itself still shows.
    EXPECT_EQ(Look("Shop.Bed1"), "shown/255");
}

// The entry is 40 x 20 and the tooltip 200 x 60: it sits 5 pixels right of
// and below the entry, flips to touch the entry's left or top side within
// 5 pixels of the right or bottom edge, and is clamped at 0.
TEST_F(UpgradePreviewTest, TheTooltipSitsBesideTheEntryAndFlipsAtTheEdges) {
    struct Case {
        const char* name;
        int screenWidth;
        int x, y;
        float tipX, tipY;
    };
    const Case cases[] = {
        {"room on both sides", 1024, 100, 100, 145.0f, 125.0f},
        {"just fits on the right", 1024, 773, 100, 818.0f, 125.0f},
        {"near the right edge", 1024, 774, 100, 574.0f, 125.0f},
        {"near the bottom edge", 1024, 100, 680, 145.0f, 620.0f},
        {"near both edges", 1024, 900, 700, 700.0f, 640.0f},
        {"wider than both sides", 300, 50, 100, 0.0f, 125.0f},
        {"above the top", 1024, 100, -30, 145.0f, 0.0f},
    };
    ASSERT_NE(OpenShop(250), nullptr);
    const auto bed = Entry("Bed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SetGameSize(c.screenWidth, 768);
        Place(bed, c.x, c.y);
        dialog->ShowTooltip(true, bed, Upgrade("Bed")->GetNextUpgrade());
        ASSERT_EQ(ShownTooltip(), "UpgradeEnabled");
        EXPECT_FLOAT_EQ(TooltipAt("UpgradeEnabled").x, c.tipX);
        EXPECT_FLOAT_EQ(TooltipAt("UpgradeEnabled").y, c.tipY);
    }
    // The shown template is brought to the front.
    const auto root = dialog->GetScene()->GetRootClip();
    EXPECT_EQ(root->GetChildAt(root->GetChildCount() - 1), DialogClip("UpgradeEnabled"));
}

TEST_F(UpgradePreviewTest, AStepTargetingAnotherControlWithdrawsThePreview) {
    AddTutorialStep("Sofa");
    ASSERT_NE(OpenShop(250), nullptr);
    ASSERT_TRUE(dialog->GetTutorial()->HasCurrentStep());
    Hover(Entry("Bed"), true);
    EXPECT_EQ(Look("Shop.Bed1"), "shown/160");
    EXPECT_EQ(ShownTooltip(), "none");
    Hover(Entry("Sofa"), true);
    EXPECT_EQ(Look("Shop.Sofa"), "shown/255");
    EXPECT_EQ(ShownTooltip(), "UpgradeEnabled");
}

class TouchFlowTest : public UpgradePreviewTest {
protected:
    void SetUp() override {
        UpgradePreviewTest::SetUp();
        input->SetTouchMode(1);
    }
};

TEST_F(TouchFlowTest, ATapPreviewsAndBuyButtonBuysTheTappedEntry) {
    ASSERT_NE(OpenShop(250), nullptr);
    ASSERT_TRUE(dialog->IsTouchMode());
    // Ticks leave the tap preview alone.
    dialog->TickTimed(0.016f);
    Click("Bed");
    EXPECT_EQ(Bank(), 250);
    EXPECT_TRUE(dialog->IsTapTooltipShown());
    EXPECT_EQ(ShownTooltip(), "UpgradeTapEnabled");
    EXPECT_EQ(Look("Shop.Bed1"), "shown/255");
    dialog->TickTimed(0.016f);
    EXPECT_EQ(ShownTooltip(), "UpgradeTapEnabled");

    // Other entries do nothing while the tooltip shows.
    Click("Sofa");
    EXPECT_EQ(dialog->GetTooltipControl(), Entry("Bed"));
    EXPECT_EQ(Look("Shop.Sofa"), "-");
    EXPECT_EQ(Bank(), 250);

    Click("BuyButton");
    EXPECT_EQ(Bank(), 150);
    EXPECT_EQ(Upgrade("Bed")->GetLevel(), 0);
    EXPECT_EQ(Upgrade("Sofa")->GetLevel(), -1);
    EXPECT_FALSE(dialog->IsTapTooltipShown());
    EXPECT_EQ(ShownTooltip(), "none");
    EXPECT_EQ(Entry("Bed")->GetDisplayText(), L"UPGRADE_BED (1/3)");
}

TEST_F(TouchFlowTest, ACancelButtonRebuildsTheListAndUndoesThePreview) {
    for (const char* cancel : {"Cancel00Button", "Cancel01Button"}) {
        SCOPED_TRACE(cancel);
        ASSERT_NE(OpenShop(250), nullptr);
        Click("Bed");
        ASSERT_EQ(Look("Shop.Bed1"), "shown/255");
        Click(cancel);
        EXPECT_FALSE(dialog->IsTapTooltipShown());
        EXPECT_EQ(ShownTooltip(), "none");
        EXPECT_EQ(Look("Shop.Bed1"), "-");
        EXPECT_EQ(Bank(), 250);
        // A new tap opens the tooltip again.
        Click("Sofa");
        EXPECT_EQ(dialog->GetTooltipControl(), Entry("Sofa"));
        menus->ShowDialog(EMenuId::ID_BACK);
        Frame();
    }
}

TEST_F(TouchFlowTest, BuyButtonWithoutATooltipBuysNothingAndAnUnaffordableTapIsRefused) {
    ASSERT_NE(OpenShop(90), nullptr);
    // Without a tap tooltip the buy button is one more control.
    Click("BuyButton");
    EXPECT_EQ(Bank(), 90);
    // Bed costs 100 of 90: its tooltip shows, "BuyButton" refuses it.
    Click("Bed");
    EXPECT_EQ(ShownTooltip(), "UpgradeTapDisabled");
    Click("BuyButton");
    EXPECT_EQ(Bank(), 90);
    EXPECT_EQ(Upgrade("Bed")->GetLevel(), -1);
    EXPECT_FALSE(dialog->IsTapTooltipShown());
}

}  // namespace
}  // namespace ShopTest
