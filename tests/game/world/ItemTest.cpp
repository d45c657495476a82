// Items: kind, category and points from the level scene, clips of their own
// copied from the item library, and the feedback of a delivery.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/support/HarnessTest.h"
#include "game/world/TCuravelItem.h"
#include "game/world/TCuravelRequest.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace {

using Engine::Clip;

// Fixture that builds the "ItemTest.xml" level through the harness and keeps its scene, so that
// tests can look up library clips and the "RequestPoints" variable that items read.
class ItemTest : public GameTest::HarnessTest {
protected:
    // The base set-up runs first, and the scene is read only after Build; a failing ASSERT_TRUE
    // here stops the set-up and fails the test before its body runs.
    void SetUp() override {
        HarnessTest::SetUp();
        Build("ItemTest.xml");
        scene = session_->screen->GetScene();
        ASSERT_TRUE(scene);
    }
    // Creates an item of the given kind for the session with a null second argument; a non-null
    // clip is used as the item clip itself, and a null one leads to a copy from the library when
    // the level has one.
    std::shared_ptr<TCuravelItem> Make(int kind, const std::shared_ptr<Clip>& clip = nullptr) {
        return TCuravelItem::Create(session_, nullptr, kind, clip);
    }

    std::shared_ptr<Engine::Scene> scene;
};

// Each row gives a kind's expected category, laundry and carried flags, points and the library
// clips its own clips are copied from; a null name means the item must have no clip of that part.
TEST_F(ItemTest, KindCategoryPointsAndClips) {
    const struct {
        int kind;
        int category;
        bool laundry;
        bool carried;
        int points;
        const char* itemClip;  // the library clip copied, or null for none
        const char* requestClip;
    } rows[] = {
        // Not named in "RequestPoints".
        {16, 2, false, true, 100, "_library.Items.IceCream.Item", "_library.Items.IceCream.Request"},
        {8, 1, true, false, 40, "_library.Items.LaundryOut.Item", "_library.Items.LaundryOut.Request"},
        {0, 2, false, true, 250, nullptr, "_library.Items.Medicine.Request"},
        {2, 2, false, true, -30, nullptr, nullptr},
        // Read whole: trailing text, an empty text and an overflow give 100.
        {10, 2, false, true, 100, nullptr, nullptr},
        {1, 2, false, true, 100, nullptr, nullptr},
        {4, 2, false, true, 100, nullptr, nullptr},
        {5, 0, false, false, 100, nullptr, nullptr},
        {3, 1, true, false, 100, nullptr, nullptr},
    };
    // Every row builds a fresh item, so one row's clips or points cannot leak into the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        const auto item = Make(row.kind);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetType(), row.kind);
        EXPECT_EQ(item->GetCategory(), row.category);
        EXPECT_EQ(item->IsLaundryCategory(), row.laundry);
        EXPECT_EQ(item->IsCarriedCategory(), row.carried);
        EXPECT_EQ(item->GetPoints(), row.points);
        // Pairs the item clip and the request clip with their library paths so that one loop
        // checks both parts the same way.
        const struct {
            std::shared_ptr<Clip> clip;
            const char* library;
        } clips[] = {{item->GetItemClip(), row.itemClip}, {item->GetRequestClip(), row.requestClip}};
        for (const auto& part : clips) {
            if (!part.library) {
                EXPECT_FALSE(part.clip);
                continue;
            }
            // A copy must be a different object than the library clip but keep its name and child
            // count, and must not be attached to any parent.
            const auto original = scene->FindClip(part.library);
            ASSERT_TRUE(part.clip);
            EXPECT_NE(part.clip, original);
            EXPECT_EQ(part.clip->GetName(), original->GetName());
            EXPECT_EQ(part.clip->GetChildCount(), original->GetChildCount());
            EXPECT_FALSE(part.clip->GetParent());
        }
    }
    // Kinds outside the table, 19 and -1, give no item at all.
    for (const int kind : {19, -1}) EXPECT_FALSE(Make(kind)) << kind;
}

// With the variable erased, kinds 0, 8 and 16, which the level scores 250, 40 and 100, all fall
// back to 100.
TEST_F(ItemTest, WithoutRequestPointsEveryKindIsWorth100) {
    scene->GetVariables().erase("RequestPoints");
    for (const int kind : {0, 8, 16}) EXPECT_EQ(Make(kind)->GetPoints(), 100) << kind;
    // A plain variable of that name has no fields.
    auto plain = std::make_shared<Engine::sVar>();
    plain->mValue = "250";
    scene->GetVariables()["RequestPoints"] = plain;
    EXPECT_EQ(Make(0)->GetPoints(), 100);
}

// Two items of kind 16 get separate item and request clips, and the copy is deep: even the "Cone"
// child differs from the library's.
TEST_F(ItemTest, EveryItemHasClipsOfItsOwn) {
    const auto library = scene->FindClip("_library.Items.IceCream.Item");
    const auto first = Make(16);
    const auto second = Make(16);
    ASSERT_NE(first->GetItemClip(), second->GetItemClip());
    ASSERT_NE(first->GetRequestClip(), second->GetRequestClip());
    ASSERT_NE(first->GetItemClip()->FindChild("Cone"), library->FindChild("Cone"));

    // Moving and hiding the first item's clips must leave the second item's clips and the library
    // clips at (5, 6) and visible.
    first->GetItemClip()->SetPositionV(Engine::Vector2(300.0f, 400.0f));
    first->GetItemClip()->Show(false);
    first->GetRequestClip()->Show(false);
    for (const auto& untouched : {second->GetItemClip(), library}) {
        EXPECT_EQ(untouched->GetPositionV().x, 5.0f);
        EXPECT_EQ(untouched->GetPositionV().y, 6.0f);
        EXPECT_TRUE(untouched->IsVisible());
    }
    EXPECT_TRUE(second->GetRequestClip()->IsVisible());
    EXPECT_TRUE(scene->FindClip("_library.Items.IceCream.Request")->IsVisible());
}

// A clip passed in is kept as the item clip without copying, while the request clip is still
// copied from the library.
TEST_F(ItemTest, AGivenItemClipIsUsedItself) {
    const auto cart = scene->FindClip("_root.Cart");
    const auto item = Make(16, cart);
    EXPECT_EQ(item->GetItemClip(), cart);
    // The request clip is still a copy.
    ASSERT_TRUE(item->GetRequestClip());
    EXPECT_NE(item->GetRequestClip(), scene->FindClip("_library.Items.IceCream.Request"));
}

// A request of kind 0 creates its item through the session, so the item has the level's 250 points
// and a request clip.
TEST_F(ItemTest, ARequestCarriesAnItemOfTheLevel) {
    const auto request = TCuravelRequest::Create(session_, nullptr, 0, 0.0f);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetItem()->GetPoints(), 250);
    EXPECT_TRUE(request->GetItem()->GetRequestClip());
}

// Laundry kinds 3 and 8 play the laundry sound and fire the laundry particle, while kinds 0 and 16
// only play the done sound; both lists are cleared before each row so they hold just that
// delivery.
TEST_F(ItemTest, DeliveryFeedback) {
    const auto& screen = session_->screen;
    const struct {
        int kind;
        std::vector<std::string> sounds;
        std::vector<std::string> particles;
    } rows[] = {
        {3, {"SOUND_H_LAUNDRY"}, {"_root.Laundry_Particle"}},
        {8, {"SOUND_H_LAUNDRY"}, {"_root.Laundry_Particle"}},
        {0, {"SOUND_H_REQUEST_DONE"}, {}},
        {16, {"SOUND_H_REQUEST_DONE"}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        screen->sounds.clear();
        screen->firedParticles.clear();
        Make(row.kind)->OnDelivered();
        EXPECT_EQ(screen->sounds, row.sounds);
        EXPECT_EQ(screen->firedParticles, row.particles);
    }

    // Once the session has gone, nothing plays.
    const auto item = Make(3);
    // The screen is kept alive by its own pointer so its sound list can still be read after the
    // session is reset; the item is made before the reset.
    const auto kept = screen;
    session_.reset();
    kept->sounds.clear();
    item->OnDelivered();
    EXPECT_TRUE(kept->sounds.empty());
}

// With no session there is nothing to copy clips from, points fall back to 100 and delivering must
// not crash.
TEST(ItemWithoutSessionTest, AnItemWithoutOwnerHasNoClips) {
    const auto item = TCuravelItem::Create(nullptr, nullptr, 16, nullptr);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->GetItemClip());
    EXPECT_FALSE(item->GetRequestClip());
    EXPECT_EQ(item->GetPoints(), 100);
    item->OnDelivered();
}

}  // namespace
