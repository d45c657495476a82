#pragma once
// What the nurse carries, and how it shows: numbered slots holding one item
// each, drawn in one of six directions. In a direction every occupied slot
// shows a copy of its item's clip inside its container named after that
// direction. Main thread only.
//
//  direction  name        clips shown
//  0          none        nothing
//  1          Left        "Left", "Slots.LeftMiddle", "LeftOverlay"
//  2          Right       "Right", "Slots.RightMiddle", "RightOverlay"
//  3..6       DownLeft, DownRight, UpLeft, UpRight, alike
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IGame;
class TItem;

namespace Engine {
class Clip;
}

class TCuravelCart {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;

    struct TSlot {
        int32_t number = 0;
        std::map<std::string, ClipPtr> containers;
        std::shared_ptr<TItem> item;
    };

    // Never empty.
    static std::shared_ptr<TCuravelCart> Create(const std::weak_ptr<IGame>& owner,
                                                const ClipPtr& clip);

    TCuravelCart(const std::weak_ptr<IGame>& owner, const ClipPtr& clip);
    virtual ~TCuravelCart();
    void Init(const std::weak_ptr<TCuravelCart>& self);

    int32_t GetDirection() const { return mDirection; }
    // Redraws only on a change.
    void SetDirection(int32_t direction);
    ClipPtr GetClip() const { return mClip; }
    const std::vector<std::shared_ptr<TSlot>>& GetSlots() const { return mSlots; }

    // False, with every slot unchanged, when the cart is full or no item of
    // the kind can be made.
    bool AddItem(int kind);
    void RemoveOneItemOfType(int kind);
    void RemoveItemsOfType(int kind);
    // Laundry stays.
    void RemoveCarriedItems();

    std::shared_ptr<TItem> FindItemOfType(int kind) const;
    bool HasItemOfType(int kind) const;
    int CountItemsOfType(int kind) const;
    bool HasFreeSlot() const;
    bool HasCarriedItem() const;

private:
    static constexpr int kDirections = 6;
    void ReadSlots();
    void ShowDirection(int32_t direction);

    std::weak_ptr<TCuravelCart> mSelf;
    std::weak_ptr<IGame> mOwner;
    ClipPtr mClip;
    int32_t mDirection = 0;
    // Per direction Left, Right, DownLeft, DownRight, UpLeft, UpRight: the
    // direction clip, its middle clip under "Slots" and its overlay.
    std::array<std::array<ClipPtr, 3>, kDirections> mDirectionClips;
    std::vector<std::shared_ptr<TSlot>> mSlots;
};
