/*
 * Builds a cart from its clip and keeps its item slots and their clips in step. Init looks up each
 * direction's three clips, and ReadSlots collects the numbered children of "Slots", ordered by
 * number. Every change to the items and every change of direction ends in ShowDirection.
 * ShowDirection hides all direction clips and empties every slot container. It then shows the
 * current direction's clips and puts each occupied slot's item clip into that slot's container
 * named after the direction. Create runs Init with the cart's own shared pointer before anyone
 * else gets the cart.
 */
#include "game/characters/TCuravelCart.h"

#include <algorithm>

#include "game/config/ConfigText.h"
#include "game/world/TCuravelItem.h"
#include "scene/Clip.h"

namespace {

// Cart direction 1..6 in clip order.
const char* const kCartDirections[] = {"Left", "Right", "DownLeft", "DownRight", "UpLeft", "UpRight"};

}  // namespace

std::shared_ptr<TCuravelCart> TCuravelCart::Create(const std::weak_ptr<IGame>& owner,
                                                   const ClipPtr& clip) {
    auto cart = std::make_shared<TCuravelCart>(owner, clip);
    // Init needs the cart's shared pointer, which the constructor cannot have yet, so it runs here
    // right after make_shared.
    cart->Init(cart);
    return cart;
}

TCuravelCart::TCuravelCart(const std::weak_ptr<IGame>& owner, const ClipPtr& clip)
    : mOwner(owner), mClip(clip) {}

TCuravelCart::~TCuravelCart() = default;

void TCuravelCart::Init(const std::weak_ptr<TCuravelCart>& self) {
    mSelf = self;
    mDirection = 0;
    // Without a clip the direction clips stay empty and mSlots stays empty, so AddItem always
    // fails and every query answers false, zero or empty.
    if (!mClip) return;
    for (int i = 0; i < kDirections; ++i) {
        const std::string name = kCartDirections[i];
        // For "Left" the names looked up are "Left", "Slots.LeftMiddle" and "LeftOverlay". A
        // missing child leaves an empty pointer, which ShowDirection skips.
        mDirectionClips[i] = {mClip->FindChild(name), mClip->FindChild("Slots." + name + "Middle"),
                              mClip->FindChild(name + "Overlay")};
    }
    ReadSlots();
}

void TCuravelCart::ReadSlots() {
    // Cleared first so that a repeated call does not add the same slots twice.
    mSlots.clear();
    const ClipPtr slots = mClip->FindChild("Slots");
    if (!slots) return;
    for (const ClipPtr& child : slots->GetChildren()) {
        const std::string& name = child->GetName();
        // Only children whose names begin with "Slot" become slots; any other child is ignored.
        if (name.compare(0, 4, "Slot") != 0) continue;
        auto slot = std::make_shared<TSlot>();
        // One badly numbered slot spoils the cart: it keeps none.
        if (!ConfigText::TryInt(name.substr(4, 2), slot->number)) {
            mSlots.clear();
            return;
        }
        for (const ClipPtr& container : child->GetChildren())
            slot->containers.emplace(container->GetName(), container);
        mSlots.push_back(slot);
    }
    // stable_sort keeps the children's order among equal numbers. AddItem and the removals walk
    // this order, so the lowest-numbered slot is filled and emptied first.
    std::stable_sort(mSlots.begin(), mSlots.end(),
                     [](const std::shared_ptr<TSlot>& a, const std::shared_ptr<TSlot>& b) {
                         return a->number < b->number;
                     });
}

void TCuravelCart::SetDirection(int32_t direction) {
    // An unchanged direction does not redraw; the item methods call ShowDirection directly so that
    // they always redraw.
    if (direction == mDirection) return;
    mDirection = direction;
    ShowDirection(direction);
}

void TCuravelCart::ShowDirection(int32_t direction) {
    // Every clip of every direction is hidden first, so after a switch only the new direction's
    // clips are visible.
    for (const auto& clips : mDirectionClips)
        for (const ClipPtr& clip : clips)
            if (clip) clip->Show(false);
    // Always removes child 0 until none are left, so every container starts empty before items are
    // placed again.
    for (const auto& slot : mSlots)
        for (const auto& container : slot->containers)
            while (container.second && container.second->GetChildCount() > 0)
                container.second->RemoveChild(container.second->GetChildAt(0));
    // Direction 0 or any value outside 1..6 leaves everything hidden and every container empty.
    if (direction < 1 || direction > kDirections) return;
    for (const ClipPtr& clip : mDirectionClips[direction - 1])
        if (clip) clip->Show(true);
    const std::string name = kCartDirections[direction - 1];
    for (const auto& slot : mSlots) {
        // A slot with no item, or with an item that has no clip, shows nothing.
        const ClipPtr itemClip = slot->item ? slot->item->GetItemClip() : nullptr;
        if (!itemClip) continue;
        // The container is looked up by the direction's name; direction 3, for example, uses
        // "DownLeft".
        const auto container = slot->containers.find(name);
        if (container != slot->containers.end() && container->second)
            container->second->AddChildClip(itemClip);
    }
}

bool TCuravelCart::AddItem(int kind) {
    // Takes the first free slot in number order.
    const auto free = std::find_if(mSlots.begin(), mSlots.end(),
                                   [](const std::shared_ptr<TSlot>& slot) { return !slot->item; });
    if (free == mSlots.end()) return false;
    auto item = TCuravelItem::Create(mOwner.lock(), nullptr, kind, nullptr);
    // A kind without a row makes no item: the slot stays free.
    if (!item) return false;
    (*free)->item = std::move(item);
    // Redraws in the current direction so that the new item appears at once.
    ShowDirection(mDirection);
    return true;
}

// Only the first match in slot order is removed.
void TCuravelCart::RemoveOneItemOfType(int kind) {
    for (const auto& slot : mSlots) {
        if (slot->item && slot->item->GetType() == kind) {
            slot->item.reset();
            ShowDirection(mDirection);
            return;
        }
    }
}

// Removes every match, then redraws once, even when nothing matched.
void TCuravelCart::RemoveItemsOfType(int kind) {
    for (const auto& slot : mSlots)
        if (slot->item && slot->item->GetType() == kind) slot->item.reset();
    ShowDirection(mDirection);
}

void TCuravelCart::RemoveCarriedItems() {
    for (const auto& slot : mSlots)
        if (slot->item && slot->item->IsCarriedCategory()) slot->item.reset();
    ShowDirection(mDirection);
}

// Returns the first match in slot order.
std::shared_ptr<TItem> TCuravelCart::FindItemOfType(int kind) const {
    for (const auto& slot : mSlots)
        if (slot->item && slot->item->GetType() == kind) return slot->item;
    return nullptr;
}

bool TCuravelCart::HasItemOfType(int kind) const {
    return FindItemOfType(kind) != nullptr;
}

int TCuravelCart::CountItemsOfType(int kind) const {
    return static_cast<int>(std::count_if(mSlots.begin(), mSlots.end(), [kind](const auto& slot) {
        return slot->item && slot->item->GetType() == kind;
    }));
}

bool TCuravelCart::HasFreeSlot() const {
    return std::any_of(mSlots.begin(), mSlots.end(), [](const auto& slot) { return !slot->item; });
}

bool TCuravelCart::HasCarriedItem() const {
    return std::any_of(mSlots.begin(), mSlots.end(), [](const auto& slot) {
        return slot->item && slot->item->IsCarriedCategory();
    });
}
