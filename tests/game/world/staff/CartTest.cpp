// The nurse's cart: numbered slots read from the scene, items in the first
// free slot, the gaps removals leave, and the direction it shows with the
// items inside containers named after that direction.
#include <gtest/gtest.h>

#include "StaffTestSupport.h"
#include "game/characters/TCuravelCart.h"
#include "game/world/TItem.h"

namespace {

using StaffTest::CartClip;
using StaffTest::ClipPtr;
using StaffTest::Shown;

// Each test builds its cart from the harness session and a clip. Content and Numbers walk GetSlots
// in the cart's sorted slot order.
class CartTest : public StaffTest::StaffHarness {
protected:
    std::shared_ptr<TCuravelCart> Make(const ClipPtr& clip) {
        return TCuravelCart::Create(session_, clip);
    }
    // The kinds in slot order, "-" for a free slot.
    static std::string Content(const TCuravelCart& cart) {
        std::string text;
        for (const auto& slot : cart.GetSlots())
            text += slot->item ? std::to_string(slot->item->GetType()) : "-";
        return text;
    }
    // Each number is followed by a space, so a cart with no slots gives the empty string that the
    // failing cases expect.
    static std::string Numbers(const TCuravelCart& cart) {
        std::string text;
        for (const auto& slot : cart.GetSlots()) text += std::to_string(slot->number) + " ";
        return text;
    }
};

// Both "Slot7" and "Slot07" read as 7, and "Other" adds no slot. So the second case sorts to "7 7
// 10 ". In the last three cases the cart ends with no slots at all.
TEST_F(CartTest, SlotsSortedByTheNumberInTheirNames) {
    const struct {
        std::vector<std::string> names;
        const char* numbers;
    } cases[] = {
        {{"Slot02", "Slot01", "Slot03"}, "1 2 3 "},
        {{"Slot7", "Slot10", "Other", "Slot07"}, "7 7 10 "},
        // One badly numbered slot drops every slot.
        {{"Slot01", "SlotA1", "Slot02"}, ""},
        {{"Slot01", "Slot"}, ""},
        {{"slot01", "Bin"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numbers);
        const auto cart = Make(CartClip("Cart", c.names));
        EXPECT_EQ(Numbers(*cart), c.numbers);
        // A new cart with slots has a free slot, and kind 0 is accepted. With no slots, both
        // answer false.
        EXPECT_EQ(cart->HasFreeSlot(), !cart->GetSlots().empty());
        EXPECT_EQ(cart->AddItem(0), !cart->GetSlots().empty());
    }
    // Equal numbers keep their child order.
    const auto clip = CartClip("Cart", {"Slot7", "Slot07"});
    const auto cart = Make(clip);
    // The Left container's parent is the slot's own clip, so its name shows which equal-numbered
    // child sorted first.
    EXPECT_EQ(cart->GetSlots()[0]->containers.at("Left")->GetParent()->GetName(), "Slot7");
    // Without "Slots" there is no slot at all.
    EXPECT_TRUE(Make(StaffTest::Named("Cart"))->GetSlots().empty());
}

// Content joins kinds with no separator, so "0100" reads as 0, 10, 0 across Slot01 to Slot03.
TEST_F(CartTest, FillsTheFirstFreeSlotAndKeepsGaps) {
    const auto cart = Make(CartClip("Cart", {"Slot02", "Slot01", "Slot03"}));
    EXPECT_TRUE(cart->AddItem(0));
    // The first item lands in Slot01 even though Slot02 is the first child, because slots follow
    // their numbers.
    EXPECT_EQ(cart->GetSlots()[0]->containers.at("Left")->GetParent()->GetName(), "Slot01");
    EXPECT_TRUE(cart->AddItem(10));
    EXPECT_TRUE(cart->AddItem(0));
    EXPECT_EQ(Content(*cart), "0100");
    EXPECT_FALSE(cart->HasFreeSlot());
    EXPECT_FALSE(cart->AddItem(3));
    EXPECT_EQ(Content(*cart), "0100");

    // Removing frees only that slot. The other items stay where they are, which leaves a gap in
    // the middle: "0-0".
    cart->RemoveOneItemOfType(10);
    EXPECT_EQ(Content(*cart), "0-0");
    cart->RemoveOneItemOfType(10);  // none left: nothing changes
    EXPECT_EQ(Content(*cart), "0-0");
    // The next item goes into the gap, because it is the first free slot in number order.
    EXPECT_TRUE(cart->AddItem(3));
    EXPECT_EQ(Content(*cart), "030");
    EXPECT_EQ(cart->CountItemsOfType(0), 2);
    // The returned item is the same pointer the second slot holds.
    EXPECT_EQ(cart->FindItemOfType(3), cart->GetSlots()[1]->item);
    EXPECT_FALSE(cart->FindItemOfType(4));
}

// Kinds -1, 19 and 1000 are all refused, and the single slot stays empty each time.
TEST_F(CartTest, UnknownKindLeavesTheSlotFree) {
    const auto cart = Make(CartClip("Cart", {"Slot01"}));
    for (const int kind : {-1, 19, 1000}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(cart->AddItem(kind));
        EXPECT_TRUE(cart->HasFreeSlot());
        EXPECT_EQ(Content(*cart), "-");
    }
}

// RemoveItemsOfType(3) clears every 3. RemoveCarriedItems takes 0, 10 and 16 but keeps 3 and 8. In
// the first case the 0 left behind keeps HasCarriedItem true, while a cart full of 8s answers
// false.
TEST_F(CartTest, RemovalsByKindAndByCategory) {
    const struct {
        std::vector<int> kinds;
        bool carriedOnly;  // RemoveCarriedItems, else RemoveItemsOfType(3)
        const char* left;
        bool carried;      // HasCarriedItem afterwards
    } cases[] = {
        {{3, 0, 3}, false, "-0-", true},
        {{3, 8, 10}, true, "38-", false},
        {{0, 10, 16}, true, "---", false},
        {{8, 8, 8}, false, "888", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        const auto cart = Make(CartClip("Cart", {"Slot01", "Slot02", "Slot03"}));
        for (const int kind : c.kinds) ASSERT_TRUE(cart->AddItem(kind));
        if (c.carriedOnly)
            cart->RemoveCarriedItems();
        else
            cart->RemoveItemsOfType(3);
        EXPECT_EQ(Content(*cart), c.left);
        EXPECT_EQ(cart->HasCarriedItem(), c.carried);
    }
}

// A new cart faces 0. Direction 2 shows only the Right, RightOverlay and Slots children, and gives
// each slot's Right container one child per item.
TEST_F(CartTest, ShowsOneDirectionWithItsItems) {
    const auto clip = CartClip("Cart", {"Slot01", "Slot02"});
    const auto cart = Make(clip);
    EXPECT_EQ(cart->GetDirection(), 0);
    ASSERT_TRUE(cart->AddItem(0));   // Medicine: has a library clip
    ASSERT_TRUE(cart->AddItem(10));  // Pills
    cart->SetDirection(2);
    EXPECT_EQ(Shown(clip), "Right RightOverlay Slots");
    const auto slots = clip->FindChild("Slots");
    EXPECT_FALSE(clip->FindChild("Left")->IsVisible());
    EXPECT_TRUE(clip->FindChild("Right")->IsVisible());
    EXPECT_TRUE(clip->FindChild("RightOverlay")->IsVisible());
    EXPECT_TRUE(slots->FindChild("RightMiddle")->IsVisible());
    EXPECT_FALSE(slots->FindChild("LeftMiddle")->IsVisible());
    EXPECT_EQ(slots->FindChild("Slot01.Right")->GetChildCount(), 1);
    EXPECT_EQ(slots->FindChild("Slot02.Right")->GetChildCount(), 1);
    EXPECT_EQ(slots->FindChild("Slot01.Left")->GetChildCount(), 0);

    // The same direction again does not redraw: a marker stays.
    slots->FindChild("Slot01.Right")->AddChild(StaffTest::Named("Marker"));
    // SetDirection with the current direction returns without rebuilding, so the added marker
    // survives and the count stays 2.
    cart->SetDirection(2);
    EXPECT_EQ(slots->FindChild("Slot01.Right")->GetChildCount(), 2);
    // A new direction empties the old containers, marker included, and fills the containers of the
    // new side.
    cart->SetDirection(1);
    EXPECT_EQ(slots->FindChild("Slot01.Right")->GetChildCount(), 0);
    EXPECT_EQ(slots->FindChild("Slot01.Left")->GetChildCount(), 1);

    // Direction 0 hides every side child of the cart and of Slots, and every container ends up
    // empty.
    cart->SetDirection(0);
    EXPECT_EQ(Shown(clip), "Slots");
    EXPECT_EQ(Shown(slots), "Slot01 Slot02");
    for (const char* container : {"Slot01.Left", "Slot01.Right", "Slot02.Left", "Slot02.Right"})
        EXPECT_EQ(slots->FindChild(container)->GetChildCount(), 0) << container;
}

// Here the slots have only Left and Right containers. An item shows for directions 1 and 2, while
// directions 3 to 6 find no container and show nothing.
TEST_F(CartTest, ContainersDecideWhereItemsShow) {
    const auto clip = CartClip("Cart", {"Slot01"}, {"Left", "Right"});
    const auto cart = Make(clip);
    ASSERT_TRUE(cart->AddItem(0));
    const auto slot = clip->FindChild("Slots.Slot01");
    for (int direction = 1; direction <= 6; ++direction) {
        SCOPED_TRACE(direction);
        cart->SetDirection(direction);
        int items = 0;
        for (const auto& container : slot->GetChildren()) items += container->GetChildCount();
        EXPECT_EQ(items, direction <= 2 ? 1 : 0);
    }
    // An item without a clip fills its slot and shows nothing.
    const auto bare = Make(CartClip("Cart", {"Slot01"}));
    // Kind 1 still occupies the only slot, so no slot is free, and drawing it in direction 1 must
    // not fail.
    ASSERT_TRUE(bare->AddItem(1));  // Syringe: no library clip
    bare->SetDirection(1);
    EXPECT_FALSE(bare->HasFreeSlot());
}

}  // namespace
