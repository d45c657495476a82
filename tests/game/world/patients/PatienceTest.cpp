// The heart bar: which icons show for a count, which loss effects fire, and
// moving the bar between parents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/world/patients/PatientTestSupport.h"

namespace PatientTest {
namespace {

// Builds a fresh five-heart bar for each case, reads which icons show, and reads the effects the
// screen records as fired.
class PatienceTest : public PatientLevel {
protected:
    // A five-heart bar at "_root.Bar", as the HUD's health is.
    std::shared_ptr<TPatience> MakeBar() {
        // The clip is named "Bar", so each heart's effect path starts with "_root.Bar.H", as the
        // expected lists spell out.
        bar = scene->GetRootClip()->AddChildClip(scene->FindClip("_library.Patient.Health"));
        bar->SetName("Bar");
        return TPatience::Create(game, bar);
    }
    // "1" for every shown icon, "0" for a hidden one.
    std::string Icons() const {
        // One character per heart, in the order of the bar's children, so "11100" means the first
        // three icons show.
        std::string shown;
        for (const auto& heart : bar->GetChildren())
            shown += heart->FindChild("Icon")->IsVisible() ? '1' : '0';
        return shown;
    }
    // A reference, so a test can clear the list before the change it checks.
    std::vector<std::string>& Fired() { return game->screen->firedParticles; }

    ClipPtr bar;
};

TEST_F(PatienceTest, CountsShowIconsAndLossesFireTheirEffectsInOrder) {
    struct Case {
        const char* name;
        int start;
        int count;
        bool quietly;
        int value;
        const char* icons;
        std::vector<std::string> fired;
    };
    const std::string h = "_root.Bar.H";
    const Case cases[] = {
        {"5 to 3", 5, 3, false, 3, "11100", {h + "3.Particle", h + "4.Particle"}},
        {"3 to 5", 3, 5, false, 5, "11111", {}},
        {"6 is ignored", 5, 6, false, 5, "11111", {}},
        {"-1 is ignored", 2, -1, false, 2, "11000", {}},
        {"0 empties", 2, 0, false, 0, "00000", {h + "0.Particle", h + "1.Particle"}},
        {"quietly 5 to 1", 5, 1, true, 1, "10000", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto patience = MakeBar();
        ASSERT_EQ(patience->GetMaxValue(), 5);
        EXPECT_EQ(patience->GetValue(), 5);
        // Setting the start quietly fires nothing; the clear then leaves only the effects of the
        // change under test.
        patience->SetValueQuietly(c.start);
        Fired().clear();
        // From 5 to 3, hearts 3 and 4 are lost and fire in ascending order; 6 and -1 lie outside
        // 0..5 and change nothing; a quiet change hides the icons but fires nothing.
        if (c.quietly)
            patience->SetValueQuietly(c.count);
        else
            patience->SetValue(c.count);
        EXPECT_EQ(patience->GetValue(), c.value);
        EXPECT_EQ(Icons(), c.icons);
        EXPECT_EQ(Fired(), c.fired);
        // The bar is removed, so the next case builds a fresh one at the same path.
        scene->GetRootClip()->RemoveChild(bar);
    }
}

TEST_F(PatienceTest, AHeartWithoutHalfIconKeepsTheOthersInStep) {
    // The second heart has no "HalfIcon": the half icons are looked up by
    // heart, not by their own order.
    const auto patience = MakeBar();
    // Half icons are kept by heart index, with a null entry for the second heart, so the index of
    // each half matches its heart.
    std::vector<ClipPtr> halves;
    for (const auto& heart : bar->GetChildren()) {
        const ClipPtr half = heart->FindChild("HalfIcon");
        if (half) {
            EXPECT_FALSE(half->IsVisible()) << heart->GetName();
        }
        halves.push_back(half);
    }
    ASSERT_FALSE(halves[1]);
    // Every half icon is shown first, so the check after SetValue proves that SetValue hides each
    // of them.
    for (const auto& half : halves)
        if (half) half->Show(true);
    patience->SetValue(2);
    EXPECT_EQ(Icons(), "11000");
    for (const auto& half : halves) {
        if (half) {
            EXPECT_FALSE(half->IsVisible());
        }
    }
    patience->SetValue(4);
    EXPECT_EQ(Icons(), "11110");
}

TEST_F(PatienceTest, TheBarMovesAwayAndHomeKeepingItsPlaceOnScreen) {
    const auto patience = MakeBar();
    const ClipPtr root = scene->GetRootClip();
    const ClipPtr health = scene->FindClip("_root.Surgery.SurgeryRoomHealth.Health");
    const Engine::Vector2 at = bar->GetWorldPositionV();

    // Attaching keeps the bar's world position, so it does not jump on screen when its parent
    // changes.
    patience->AttachTo(health);
    EXPECT_EQ(bar->GetParent(), health);
    EXPECT_FLOAT_EQ(bar->GetWorldPositionV().x, at.x);
    EXPECT_FLOAT_EQ(bar->GetWorldPositionV().y, at.y);
    patience->MoveClipTo(health->GetWorldPositionV());

    // A second attach goes home first: home stays the first parent.
    const ClipPtr room = scene->FindClip("_root.Rooms.Room01.Health");
    // This attach goes home first, so the root stays the home; ReturnToHome then keeps the world
    // position given by MoveClipTo, which is why x still matches the surgery Health clip.
    patience->AttachTo(room);
    EXPECT_EQ(bar->GetParent(), room);
    patience->ReturnToHome();
    EXPECT_EQ(bar->GetParent(), root);
    EXPECT_FLOAT_EQ(bar->GetWorldPositionV().x, health->GetWorldPositionV().x);

    // At home already, the bar stays where it is.
    patience->ReturnToHome();
    EXPECT_EQ(bar->GetParent(), root);
}

TEST_F(PatienceTest, ABarWithoutClipHasNoHearts) {
    // With no clip there are no hearts, so the maximum is 0; each later call leaves the value at
    // 0.
    const auto patience = TPatience::Create(game, nullptr);
    ASSERT_TRUE(patience);
    EXPECT_EQ(patience->GetMaxValue(), 0);
    patience->SetValue(0);
    patience->Show(true);
    patience->AttachTo(scene->GetRootClip());
    patience->ReturnToHome();
    EXPECT_EQ(patience->GetValue(), 0);
}

}  // namespace
}  // namespace PatientTest
