#pragma once
// A reception: the numbered waiting places "Reception%02d" + four free
// characters + two digits of the level's waypoint graph, handed out to
// arriving customers lowest number first. A place remembers its customer
// weakly, so a place whose customer has gone is free again. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IGame;
class TCustomer;
class TReception;

namespace Engine {
struct TGraphNode;
}

struct TReceptionSlot {
    int32_t mNumber = 0;
    std::weak_ptr<TCustomer> mOccupant;
    std::shared_ptr<Engine::TGraphNode> mNode;
    // The node named like the place with "Wait" appended, or the place node.
    std::shared_ptr<Engine::TGraphNode> mWaitNode;
    // Set while the place is given out; running it frees the place.
    std::function<void()> mRelease;
    std::weak_ptr<TReception> mReception;
};

class TReception {
public:
    using SlotPtr = std::shared_ptr<TReceptionSlot>;

    // Empty when the level has no place for that number.
    static std::shared_ptr<TReception> Create(int number, const std::shared_ptr<IGame>& owner);
    TReception() = default;
    TReception(const TReception&) = delete;
    TReception& operator=(const TReception&) = delete;
    virtual ~TReception();
    // False when no node makes a place. A node named like a place whose
    // number is not two digits is no place, with one warning.
    virtual bool Init(const std::shared_ptr<TReception>& self, int number,
                      const std::shared_ptr<IGame>& owner);

    bool HasFreeSlot() const;
    // The lowest free place, now the customer's; empty for an empty customer
    // or when every place is taken.
    virtual SlotPtr TakeFreeSlot(const std::shared_ptr<TCustomer>& customer);
    // Frees the place from a live occupant first.
    void AssignSlot(const SlotPtr& slot, const std::shared_ptr<TCustomer>& customer);
    void ReleaseSlot(const std::weak_ptr<TReceptionSlot>& slot);
    void Update(float dt);

    // The reception's number.
    int GetIndex() const { return mNumber; }
    // In ascending place number.
    const std::vector<SlotPtr>& GetSlots() const { return mSlots; }

private:
    static bool IsFree(const TReceptionSlot& slot);

    std::weak_ptr<TReception> mSelf;
    std::weak_ptr<IGame> mOwner;
    std::vector<SlotPtr> mSlots;
    int32_t mNumber = 0;
};
