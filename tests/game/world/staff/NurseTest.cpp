// The nurse: the cart the "Cart" upgrade chooses, the carrying actions with
// their sounds, the carts turned after her action and direction, her speed,
// the climate variants of her animations, and the session's stop request.
#include <gtest/gtest.h>

#include "StaffTestSupport.h"
#include "game/characters/TCuravelCart.h"
#include "game/characters/TCuravelNurse.h"
#include "game/world/TItem.h"
#include "graphics/ImageAnimInfo.h"
#include "scene/ContentTestSupport.h"
#include "scene/TImageExRenderable.h"

namespace {

using StaffTest::CartClip;
using StaffTest::ClipPtr;
using StaffTest::Named;
using StaffTest::Shown;
using Nurse = StaffTest::Riding<TCuravelNurse>;

// A clip with an animated strip of four cells; the images live as long as
// the suite, since contents hold them weakly.
ClipPtr StripClip(const std::string& name) {
    // This vector is never cleared, so every StripClip call adds one image that lasts until the
    // process ends.
    static std::vector<std::shared_ptr<Engine::Image>> images;
    auto image = std::make_shared<Engine::Testing::ContentImage>(64, 16);
    images.push_back(image);
    image->MakeStrip(4, 1, Engine::ImageAnimInfo::kLoop, 10);
    auto clip = Named(name);
    clip->SetContent(std::make_shared<Engine::TImageExRenderable>(image));
    return clip;
}

// Ends the clip's animation as a draw past its end does.
void EndAnimation(const ClipPtr& clip) {
    // Nothing happens when the clip's content is not a TImageExRenderable or has no end callback.
    const auto strip = Engine::GetClipContentAs<Engine::TImageExRenderable>(clip);
    const auto callback = strip ? strip->GetEndCallback() : nullptr;
    if (callback) callback();
}

// Idle has climate variants, Walk and Clean have none, Pick has animated
// ones; carts hold one, two and three slots.
ClipPtr NurseClip(bool withCarts = true) {
    // The three carts sit in child order Small, Medium, Large, so GetCarts indices 0, 1 and 2 map
    // to one, two and three slots.
    auto clip = Named("Nurse", {Named("AnimIdle", {Named("Normal"), Named("Hot"), Named("Cold")}),
                                Named("AnimWalk"), Named("AnimClean"),
                                Named("AnimPick", {StripClip("Normal"), StripClip("Hot")})});
    if (withCarts)
        clip->AddChild(Named("Cart", {CartClip("Small", {"Slot01"}),
                                      CartClip("Medium", {"Slot01", "Slot02"}),
                                      CartClip("Large", {"Slot01", "Slot02", "Slot03"})}));
    return clip;
}

// Make passes the nurse's own shared_ptr to Setup and returns null if Setup fails. Sounds exposes
// the screen's recorded sound names so tests can clear and compare them.
class NurseTest : public StaffTest::StaffHarness {
protected:
    std::shared_ptr<Nurse> Make(const ClipPtr& clip) {
        auto nurse = std::make_shared<Nurse>();
        if (!nurse->Setup(nurse, session_, clip)) return nullptr;
        return nurse;
    }
    // On the largest cart.
    std::shared_ptr<Nurse> MakeDefault(const ClipPtr& clip = NurseClip()) {
        // Level 2 selects index 2, the three-slot Large cart, as the level table in the next test
        // shows.
        SetLevel("Cart", 2);
        auto nurse = Make(clip);
        EXPECT_TRUE(nurse);
        return nurse;
    }
    // The kinds in the current cart's slot order, "-" for a free slot.
    static std::string Content(const TCuravelNurse& nurse) {
        std::string text;
        for (const auto& slot : nurse.GetCart()->GetSlots())
            text += slot->item ? std::to_string(slot->item->GetType()) : "-";
        return text;
    }
    std::vector<std::string>& Sounds() { return session_->screen->sounds; }
};

// A missing variable, level -1 and level 0 all give cart 0, and level 7 is capped at the last
// cart, index 2. TearDown and SetUp give each case a fresh session.
TEST_F(NurseTest, CartChosenByTheStoredUpgradeLevel) {
    const struct {
        bool configured;
        int level;
        size_t cart;
    } cases[] = {{false, 0, 0}, {true, -1, 0}, {true, 0, 0}, {true, 1, 1}, {true, 7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.configured << " " << c.level);
        TearDown();
        SetUp();
        if (c.configured)
            SetLevel("Cart", c.level);
        else
            DropVariable("ItemCartCfg");
        const auto clip = NurseClip();
        const auto nurse = Make(clip);
        ASSERT_TRUE(nurse);
        ASSERT_EQ(nurse->GetCarts().size(), 3u);
        EXPECT_EQ(nurse->GetCart(), nurse->GetCarts()[c.cart]);
        // Only the chosen cart shows; every cart faces Right.
        EXPECT_EQ(Shown(clip->FindChild("Cart")), nurse->GetCart()->GetClip()->GetName());
        for (const auto& cart : nurse->GetCarts()) EXPECT_EQ(cart->GetDirection(), 2);
    }
    // The choice is made at each call.
    const auto nurse = MakeDefault();
    // The item goes into the Large cart. After the level drops to 0, GetCart answers the empty
    // Small cart, so the item is no longer found.
    EXPECT_TRUE(nurse->PickUpItem(0));
    SetLevel("Cart", 0);
    EXPECT_EQ(nurse->GetCart(), nurse->GetCarts()[0]);
    EXPECT_FALSE(nurse->HasItemOfType(0));
}

// Use removes one item of the kind, the first by slot. With {0,10,0} that gives "-", "10", "0",
// shown as "-100". Use still plays the drop sound when no item matches. Drop removes every item of
// the kind. A full cart or an unknown kind refuses PickUp and plays no sound.
TEST_F(NurseTest, CarryingActionsAnswerWithSounds) {
    enum Op { PickUp, Use, Drop, Trash };
    const struct {
        std::vector<int> before;
        Op op;
        int kind;
        bool result;      // PickUpItem only
        const char* sound;
        const char* left;
    } cases[] = {
        {{}, PickUp, 0, true, "SOUND_H_ITEM_PICK_UP", "0--"},
        {{0, 1, 2}, PickUp, 0, false, nullptr, "012"},
        {{}, PickUp, 99, false, nullptr, "---"},
        {{12, 12}, Use, 12, false, "SOUND_H_USE_MOP", "-12-"},
        {{0, 10, 0}, Use, 0, false, "SOUND_H_ITEM_DROP", "-100"},
        {{10}, Use, 0, false, "SOUND_H_ITEM_DROP", "10--"},
        {{3, 3, 3}, Drop, 3, false, "SOUND_H_ITEM_DROP", "---"},
        {{3, 0, 3}, Drop, 3, false, "SOUND_H_ITEM_DROP", "-0-"},
        {{3, 8, 10}, Trash, 0, false, "SOUND_H_USE_TRASH", "38-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.op << " " << c.kind << " " << c.left);
        const auto nurse = MakeDefault();
        for (const int kind : c.before) ASSERT_TRUE(nurse->GetCart()->AddItem(kind));
        Sounds().clear();
        bool result = false;
        switch (c.op) {
            case PickUp: result = nurse->PickUpItem(c.kind); break;
            case Use: nurse->UseItem(c.kind); break;
            case Drop: nurse->DropItem(c.kind); break;
            case Trash: nurse->UseTrash(); break;
        }
        EXPECT_EQ(result, c.result);
        // Rows without a sound expect the nurse to have played nothing.
        EXPECT_EQ(Sounds(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        std::string left = Content(*nurse);
        EXPECT_EQ(left, c.left);
    }
    // The queries answer from the current cart.
    const auto nurse = MakeDefault();
    nurse->PickUpItem(3);
    nurse->PickUpItem(3);
    EXPECT_TRUE(nurse->HasItemOfType(3));
    EXPECT_EQ(nurse->CountItemsOfType(3), 2);
    // Kind 3 is not a carried kind, matching the cart's rule, so this answers false while two 3s
    // are held.
    EXPECT_FALSE(nurse->HasCarriedItem());
    EXPECT_TRUE(nurse->HasFreeSlot());
    EXPECT_EQ(nurse->FindItemOfType(3), nurse->GetCart()->GetSlots()[0]->item);
    EXPECT_EQ(nurse->GetElevatorPriority(), 5);
}

// With no Cart child, and with an empty one, the nurse has no cart. The actions still play their
// sounds, except pick-up, and every query answers as an empty cart would.
TEST_F(NurseTest, WithoutCartsEveryActionActsOnAnEmptyCart) {
    for (const bool cartChild : {false, true}) {
        SCOPED_TRACE(cartChild);
        const auto clip = NurseClip(false);
        if (cartChild) clip->AddChild(Named("Cart"));
        const auto nurse = Make(clip);
        ASSERT_TRUE(nurse);
        EXPECT_FALSE(nurse->GetCart());
        Sounds().clear();
        EXPECT_FALSE(nurse->PickUpItem(0));
        nurse->UseItem(12);
        nurse->DropItem(3);
        nurse->UseTrash();
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"SOUND_H_USE_MOP", "SOUND_H_ITEM_DROP",
                                                       "SOUND_H_USE_TRASH"}));
        EXPECT_FALSE(nurse->HasFreeSlot());
        EXPECT_FALSE(nurse->HasItemOfType(0));
        EXPECT_FALSE(nurse->HasCarriedItem());
        EXPECT_EQ(nurse->CountItemsOfType(0), 0);
        EXPECT_FALSE(nurse->FindItemOfType(0));
        // Turning and updating without a cart must not fail.
        nurse->SetActionAndDirection(EAction::Walk, EDirection::Left, 0);
        nurse->Update(0.1f);
    }
}

// The rows run in order on one nurse, so "kept" rows depend on the row before. Walk and Idle give
// Left 1, Right 2, DownLeft 3, DownRight 4, UpLeft 5 and UpRight 6. Up, Down and 0 keep the
// previous direction. Clean, None and riding in the elevator give 0.
TEST_F(NurseTest, CartsTurnWithActionAndDirection) {
    const struct {
        uint32_t action;
        uint32_t direction;
        bool riding;
        int cart;  // every cart's direction afterwards
    } steps[] = {
        {EAction::Walk, EDirection::Left, false, 1},
        {EAction::Walk, EDirection::Up, false, 1},  // kept
        {EAction::Walk, EDirection::Right, false, 2},
        {EAction::Walk, EDirection::Down, false, 2},
        {EAction::Idle, EDirection::UpLeft, false, 5},
        {EAction::Idle, EDirection::UpRight, false, 6},
        {EAction::Walk, EDirection::DownLeft, false, 3},
        {EAction::Walk, EDirection::DownRight, false, 4},
        {EAction::Clean, EDirection::Right, false, 0},
        {EAction::Walk, 0, false, 0},  // kept
        {EAction::Walk, EDirection::Left, false, 1},
        {EAction::None, EDirection::Left, false, 0},
        {EAction::Walk, EDirection::Left, true, 0},
        {EAction::Walk, EDirection::Right, true, 0},
        {EAction::Walk, EDirection::Right, false, 2},
    };
    const auto nurse = MakeDefault();
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.action << "/" << s.direction << " " << s.riding);
        nurse->SetRiding(s.riding);
        nurse->SetActionAndDirection(s.action, s.direction, 0);
        // Update runs after each change before the carts are checked.
        nurse->Update(0.0f);
        // The hidden carts turn too.
        for (const auto& cart : nurse->GetCarts()) EXPECT_EQ(cart->GetDirection(), s.cart);
    }
}

// Level 0 gives 150. No variable and level -1 both give 100. A broken air conditioner halves
// either value, to 75 or 50.
TEST_F(NurseTest, SpeedFromRecordUpgradeAndClimate) {
    const struct {
        bool configured;
        int level;
        bool working;
        float speed;
    } cases[] = {
        {false, 0, true, 100.0f}, {true, -1, true, 100.0f}, {true, 0, true, 150.0f},
        {true, 0, false, 75.0f},  {false, 0, false, 50.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.configured << " " << c.level << " " << c.working);
        TearDown();
        SetUp();
        if (c.configured)
            SetLevel("AntiSlipperyFloor", c.level);
        else
            DropVariable("ItemAntiSlipperyFloorCfg");
        const auto nurse = Make(NurseClip());
        ASSERT_TRUE(nurse);
        nurse->SetAirConditionerWorking(c.working);
        EXPECT_FLOAT_EQ(nurse->GetSpeed(), c.speed);
    }
}

// Type 2 selects "Hot" and type 1 selects "Cold", but only while the air conditioner is broken.
// Changing the type while it works keeps "Normal".
TEST_F(NurseTest, ClimateVariantsOfHerAnimations) {
    const auto clip = NurseClip();
    const auto nurse = MakeDefault(clip);
    const auto idle = clip->FindChild("AnimIdle");
    EXPECT_EQ(Shown(idle), "Normal");
    EXPECT_EQ(nurse->GetAnimationClip(), idle->FindChild("Normal"));

    nurse->SetAirConditionerType(2);  // the look waits for a breakdown
    EXPECT_EQ(Shown(idle), "Normal");
    nurse->SetAirConditionerWorking(false);
    EXPECT_EQ(Shown(idle), "Hot");
    EXPECT_EQ(nurse->GetAnimationClip(), idle->FindChild("Hot"));
    nurse->SetAirConditionerType(1);
    EXPECT_EQ(Shown(idle), "Cold");

    // The animation clip keeps the visibility the scene gave it; a clip
    // without variants is shown and hidden itself.
    idle->Show(false);
    // Walking hides the Idle variants. AnimWalk has no variants, so the clip itself is shown.
    nurse->SetActionAndDirection(EAction::Walk, EDirection::Left, 0);
    EXPECT_EQ(Shown(idle), "");
    EXPECT_TRUE(clip->FindChild("AnimWalk")->IsVisible());
    // Back on Idle, AnimIdle stays hidden as the scene left it, AnimWalk is hidden again, and the
    // Cold variant inside it is shown.
    nurse->SetAction(EAction::Idle, 0);
    EXPECT_FALSE(idle->IsVisible());
    EXPECT_FALSE(clip->FindChild("AnimWalk")->IsVisible());
    EXPECT_EQ(Shown(idle), "Cold");

    nurse->SetAirConditionerWorking(true);
    EXPECT_EQ(Shown(idle), "Normal");
}

// While Pick plays, air conditioner changes are held. IsAirConditionerWorking stays true and Pick
// keeps "Normal" until the strip's end callback runs.
TEST_F(NurseTest, BreakdownDuringAnActionWaitsForItsEnd) {
    const auto clip = NurseClip();
    auto nurse = MakeDefault(clip);
    nurse->SetAirConditionerType(2);
    const auto pick = clip->FindChild("AnimPick");
    nurse->SetAction(EAction::Pick, 0);
    int done = 0;
    nurse->PerformAction(EAction::Idle, [&] { ++done; });
    nurse->SetAirConditionerWorking(false);
    nurse->SetAirConditionerWorking(true);   // repaired before the end:
    nurse->SetAirConditionerWorking(false);  // the last wish counts
    EXPECT_TRUE(nurse->IsAirConditionerWorking());
    EXPECT_EQ(Shown(pick), "Normal");

    // Ending the strip runs the PerformAction callback once, switches to Idle, and applies the
    // last requested state, which is broken, so Idle shows "Hot".
    EndAnimation(pick->FindChild("Normal"));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(nurse->IsAirConditionerWorking());
    EXPECT_EQ(nurse->GetAction(), EAction::Idle);
    EXPECT_EQ(Shown(clip->FindChild("AnimIdle")), "Hot");

    // An end callback that is no action's (a variant cycle's) defers nothing.
    nurse->SetAction(EAction::Pick, 0);
    const auto hot = Engine::GetClipContentAs<Engine::TImageExRenderable>(pick->FindChild("Hot"));
    int cycles = 0;
    hot->SetEndCallback([&] { ++cycles; });
    nurse->SetAirConditionerWorking(true);
    EXPECT_TRUE(nurse->IsAirConditionerWorking());
    EXPECT_EQ(Shown(pick), "Normal");

    // A deferred change outliving the nurse does nothing.
    nurse->PerformAction(EAction::Idle, nullptr);
    nurse->SetAirConditionerWorking(false);
    const auto strip = Engine::GetClipContentAs<Engine::TImageExRenderable>(pick->FindChild("Normal"));
    const auto callback = strip->GetEndCallback();
    ASSERT_TRUE(callback);
    std::weak_ptr<Nurse> gone = nurse;
    nurse.reset();
    EXPECT_TRUE(gone.expired());
    // The nurse is already gone when the callback runs, so the test passes if nothing happens.
    callback();
}

// The nurse walks from NodeA towards NodeC. The stop flag, raised mid-walk, only stops her once
// she reaches NodeB, which puts her at x 200 and clears the flag.
TEST_F(NurseTest, StopsAtTheNextNodeWhenAsked) {
    auto scene = session_->screen->GetScene();
    // A clip of the scene walks its graph.
    const auto clip = scene->FindClip("_root.Nurse");
    const auto nurse = MakeDefault(clip);
    // The session reads the stop flag for the nurse stored here. The last line removes her again.
    session_->nurse = nurse;
    nurse->PlaceAtNode(session_->FindGraphNode("NodeA"));
    ASSERT_TRUE(nurse->MoveTo(session_->FindGraphNode("NodeC"), nullptr));
    session_->Step(0.5f);
    session_->nurseStopFlag = true;
    session_->Step(0.25f);
    EXPECT_TRUE(nurse->IsMoving());
    EXPECT_TRUE(session_->nurseStopFlag);
    session_->Step(0.5f);  // passes B
    EXPECT_FALSE(nurse->IsMoving());
    EXPECT_EQ(nurse->GetNode(), session_->FindGraphNode("NodeB"));
    EXPECT_FLOAT_EQ(clip->GetWorldPositionV().x, 200.0f);
    EXPECT_FALSE(session_->nurseStopFlag);

    // Standing, the flag clears at the next update; unset, she walks on.
    session_->nurseStopFlag = true;
    // While she stands still, one update with no time is enough to clear the flag.
    session_->Step(0.0f);
    EXPECT_FALSE(session_->nurseStopFlag);
    ASSERT_TRUE(nurse->MoveTo(session_->FindGraphNode("NodeA"), nullptr));
    // Twenty steps of 0.1 give her two seconds to walk back and arrive at NodeA.
    session_->Run(20, 0.1f);
    EXPECT_EQ(nurse->GetNode(), session_->FindGraphNode("NodeA"));
    session_->nurse.reset();
}

}  // namespace
