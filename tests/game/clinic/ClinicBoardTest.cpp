// The Clinic's board: entry looks by hearts and owned looks, the progress
// suffix, the cheapest next price kept for the summary, the ghost preview
// of items not owned and the tooltip beside the hovered entry.
#include <climits>

#include "ClinicTestSupport.h"
#include "game/shell/TButtonEx.h"

namespace ClinicTest {
namespace {

// The arguments of one Own call: the upgrade entry, the item's clip path and the look number.
struct Owned {
    const char* upgrade;
    const char* item;
    int variant;
};

struct LookCase {
    const char* name;
    int hearts;
    std::vector<Owned> owned;
    const char* entry;
    // Whether the entry exists on the board. When false, the control must be missing too.
    bool present;
    // True exactly in the cases named as locked.
    bool checked;
    bool enabled;
};

class ClinicBoardLookTest : public ClinicFixture, public ::testing::WithParamInterface<LookCase> {};

// Worked cases: B costs 30, so 25 hearts lock it and 30 do not. With D's look 1 owned, the next
// look costs 60, so 59 locks and 60 opens. With look 2 owned, the next costs 90. Owning the top
// look disables the check-box entry D but removes the plain entry F.
TEST_P(ClinicBoardLookTest, EntryShowsWhatTheHeartsAfford) {
    const LookCase& c = GetParam();
    Returning(c.hearts);
    for (const Owned& owned : c.owned) Own(owned.upgrade, owned.item, owned.variant);
    Open();
    const auto entry = Entry(c.entry);
    ASSERT_EQ(entry != nullptr, c.present);
    EXPECT_EQ(clinic->GetControl(c.entry) != nullptr, c.present);
    // A removed entry has nothing further to check.
    if (!entry) return;
    EXPECT_EQ(entry->mChecked, c.checked);
    EXPECT_EQ(entry->IsEnabled(), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ClinicBoardLookTest,
    ::testing::Values(
        LookCase{"PriceAboveHeartsLocks", 25, {}, "B", true, true, true},
        LookCase{"PriceEqualToHeartsIsAffordable", 30, {}, "B", true, false, true},
        LookCase{"TopLookOwnedDisablesACheckBox", 500, {{"D", "C.D", 3}}, "D", true, false, false},
        LookCase{"TopLookOwnedRemovesAPlainEntry", 500, {{"F", "E.F", 3}}, "F", false, false, true},
        LookCase{"NextLookAbovePriceLocks", 59, {{"D", "C.D", 1}}, "D", true, true, true},
        LookCase{"NextLookAtHeartsIsOpen", 60, {{"D", "C.D", 1}}, "D", true, false, true},
        LookCase{"SecondLookOwnedNextCosts90", 89, {{"D", "C.D", 2}}, "D", true, true, true},
        LookCase{"PlainEntryLocksWithItsDisabledLook", 39, {}, "F", true, true, true},
        LookCase{"PlainEntryAffordableStaysAsParsed", 40, {}, "F", true, false, true}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

using ClinicBoardTest = ClinicFixture;

TEST_F(ClinicBoardTest, CaptionsShowProgressAndTheCheapestNextPriceIsKept) {
    Returning(25);
    Open();
    // The suffix is owned looks over the looks available, so "(0/1)" before B is owned.
    EXPECT_EQ(Entry("B")->GetDisplayText(), L"UPG_B (0/1)");
    // Opening stores the cheapest next price, 30 for B, and marks the stage visited.
    EXPECT_EQ(Player()->GetSpecialStageMinimumPoints(), 30);
    EXPECT_TRUE(Player()->GetSpecialStageVisited());
    Leave();

    // With every item owned no next level is left anywhere.
    Own("B", "A.B", 1);
    Own("D", "C.D", 1);
    Own("F", "E.F", 1);
    // Cleared so the second opening must set the flag again.
    Player()->SetSpecialStageVisited(false);
    Open();
    EXPECT_EQ(Entry("B")->GetDisplayText(), L"UPG_B (1/1)");
    // INT_MAX stands for "no next level".
    EXPECT_EQ(Player()->GetSpecialStageMinimumPoints(), INT_MAX);
    EXPECT_TRUE(Player()->GetSpecialStageVisited());
}

TEST_F(ClinicBoardTest, OwnedLooksShowAtSetUp) {
    Returning(0);
    Own("D", "C.D", 2);
    // Look 7 lies past F's three looks.
    Own("F", "E.F", 7);
    Open();
    EXPECT_TRUE(ClinicClip("C.D")->IsVisible());
    EXPECT_FALSE(LookShown("C.D.D_1"));
    // Only the owned look is switched on, not the lower ones.
    EXPECT_TRUE(LookShown("C.D.D_2"));
    // A look the item lacks switches nothing on.
    EXPECT_TRUE(ClinicClip("E.F")->IsVisible());
    for (const char* look : {"E.F.F_1", "E.F.F_2", "E.F.F_3"})
        EXPECT_FALSE(LookShown(look)) << look;
}

// The alpha of the look's image, as the preview coloured it.
int Alpha(const std::shared_ptr<Engine::Clip>& look) {
    // -1 tells a clip without image content apart from a real alpha of 0.
    const auto image = Engine::GetClipContentAs<Engine::TImageExRenderable>(look);
    return image ? image->GetClipColor().a : -1;
}

TEST_F(ClinicBoardTest, AnItemNotOwnedIsAGhostUnlessHovered) {
    Returning(100);
    Own("F", "E.F", 1);
    // Set directly rather than through Own, so the look is shown but the item counts as not owned.
    Player()->SetInt("Clinic.A.B", 2);  // a look kept from an earlier purchase
    Open();
    EXPECT_TRUE(ClinicClip("A.B")->IsVisible());
    EXPECT_TRUE(LookShown("A.B.B_2"));
    EXPECT_FALSE(LookShown("A.B.B_1"));
    // Items not owned show as a ghost with alpha 80.
    EXPECT_EQ(Alpha(ClinicClip("A.B.B_2")), 80);
    EXPECT_TRUE(LookShown("C.D.D_1"));
    EXPECT_EQ(Alpha(ClinicClip("C.D.D_1")), 80);
    EXPECT_FALSE(ClinicClip("UpgradeEnabled")->IsVisible());

    Hover(Entry("B"));
    // A zero-length tick applies the hover. Only the hovered entry's item turns opaque and gains
    // the tooltip.
    clinic->TickTimed(0.0f);
    EXPECT_EQ(Alpha(ClinicClip("A.B.B_2")), 255);
    EXPECT_EQ(Alpha(ClinicClip("C.D.D_1")), 80);
    EXPECT_TRUE(ClinicClip("UpgradeEnabled")->IsVisible());

    // Moving the pointer off the entries restores the ghost and hides the tooltip.
    PointerAt(500.0f, 500.0f);
    clinic->TickTimed(0.0f);
    EXPECT_EQ(Alpha(ClinicClip("A.B.B_2")), 80);
    EXPECT_FALSE(ClinicClip("UpgradeEnabled")->IsVisible());
}

TEST_F(ClinicBoardTest, NoPreviewOrTooltipWhileATutorialStepShows) {
    // Setting points instead of calling Returning leaves a tutorial step current.
    Player()->SetSpecialPointCount(100);
    Open();
    ASSERT_TRUE(clinic->GetTutorial()->HasCurrentStep());
    Hover(Entry("B"));
    clinic->TickTimed(0.0f);
    // The hover is registered, yet neither the preview nor the tooltip responds.
    EXPECT_TRUE(Entry("B")->mWidget->IsHovered());
    EXPECT_EQ(Alpha(ClinicClip("A.B.B_1")), 80);
    EXPECT_FALSE(ClinicClip("UpgradeEnabled")->IsVisible());
}

struct TooltipCase {
    const char* name;
    const char* entry;
    // The tooltip's frame scale; 8 x 8 pixels times these.
    const char* scale;
    // The tooltip goes left of the entry instead of right.
    bool left;
    // The tooltip goes above the entry instead of below.
    bool above;
    // The frame size in pixels: scalex 10 gives 80, and 150 gives 1200.
    int width;
    int height;
    // Text keys expected in Title and Hint. D and F expect the placeholder keys.
    const char* title;
    const char* hint;
};

class ClinicTooltipTest : public ClinicFixture,
                          public ::testing::WithParamInterface<TooltipCase> {};

TEST_P(ClinicTooltipTest, TheTooltipSitsBesideTheEntryAndIsNeverClamped) {
    const TooltipCase& c = GetParam();
    // Swaps the frame's scale attributes for the case's before the scenes load.
    WriteScenes(Replace(ReadFixture("ClinicScene.xml"), "scalex=\"10\" scaley=\"5\"", c.scale),
                ReadFixture("BuyDialog.xml"));
    Returning(0);
    Open();
    const auto entry = Entry(c.entry);
    ASSERT_TRUE(entry);
    Hover(entry);
    clinic->TickTimed(0.0f);
    const auto tooltip = ClinicClip("UpgradeEnabled");
    ASSERT_TRUE(tooltip->IsVisible());

    const Engine::WidgetPoint at = entry->mWidget->GetScreenPosition();
    // To the right with a 5-pixel gap, or shifted left by the full tooltip width. With width 1200,
    // x = at.x - 1200, which may go below 0.
    const int x = c.left ? at.x - c.width : at.x + entry->mWidget->GetWidth() + 5;
    // Below with a 5-pixel gap, or raised by the full height, so a height of 800 can put it above
    // the screen top.
    const int y = c.above ? at.y - c.height : at.y + entry->mWidget->GetHeight() + 5;
    EXPECT_FLOAT_EQ(tooltip->GetWorldPositionV().x, static_cast<float>(x));
    EXPECT_FLOAT_EQ(tooltip->GetWorldPositionV().y, static_cast<float>(y));
    // In front of its siblings.
    const auto parent = tooltip->GetParent();
    // The tooltip must be the last child of its parent.
    EXPECT_EQ(parent->GetChildAt(parent->GetChildCount() - 1), tooltip);
    const auto key = [&](const char* name) {
        return Engine::GetClipContentAs<Engine::TRenderableString>(tooltip->FindChild(name))
            ->GetTextKey();
    };
    EXPECT_EQ(key("Title"), c.title);
    EXPECT_EQ(key("Hint"), c.hint);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ClinicTooltipTest,
    ::testing::Values(TooltipCase{"RightBelow", "B", "scalex=\"10\" scaley=\"5\"", false, false, 80,
                                  40, "TITLE_B", "HINT_B"},
                      TooltipCase{"LeftNearTheRightEdge", "D", "scalex=\"10\" scaley=\"5\"", true,
                                  false, 80, 40, "!!!NO TITLE!!!", "!!!NO HINT!!!"},
                      TooltipCase{"AboveNearTheBottom", "F", "scalex=\"10\" scaley=\"5\"", false,
                                  true, 80, 40, "!!!NO TITLE!!!", "!!!NO HINT!!!"},
                      TooltipCase{"AboveTheScreenTopUnclamped", "B", "scalex=\"10\" scaley=\"100\"",
                                  false, true, 80, 800, "TITLE_B", "HINT_B"},
                      TooltipCase{"LeftOfTheScreenUnclamped", "B", "scalex=\"150\" scaley=\"5\"",
                                  true, false, 1200, 40, "TITLE_B", "HINT_B"}),
    [](const ::testing::TestParamInfo<TooltipCase>& info) { return std::string(info.param.name); });

TEST_F(ClinicBoardTest, ATooltipWithoutAnImageStaysHidden) {
    // Replaces the tooltip's image frame with a plain clip.
    WriteScenes(Replace(ReadFixture("ClinicScene.xml"),
                        "<Image name=\"Frame\" Path=\"IMAGE_BORDER\" scalex=\"10\" scaley=\"5\"/>",
                        "<clip name=\"Frame\"/>"),
                ReadFixture("BuyDialog.xml"));
    Returning(0);
    Open();
    Hover(Entry("B"));
    clinic->TickTimed(0.0f);
    // Without a frame image the tooltip never shows, but the hovered item's preview still turns
    // opaque.
    EXPECT_FALSE(ClinicClip("UpgradeEnabled")->IsVisible());
    EXPECT_EQ(Alpha(ClinicClip("A.B.B_1")), 255);
}

}  // namespace
}  // namespace ClinicTest
