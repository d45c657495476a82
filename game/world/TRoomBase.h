#pragma once
// The base of every room: its clip in the level scene with the three layer
// clips drawn around it, its doors ordered by key, a queue of open-all and
// close-all requests served by Update, the character inside, and the mouse
// hit tests. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IGame;
class TCharacter;
class TDoorBase;
class TRoomConfig;

namespace Engine {
class Clip;
}

class TRoomBase {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;
    using Completion = std::function<void()>;

    TRoomBase() = default;
    TRoomBase(const TRoomBase&) = delete;
    TRoomBase& operator=(const TRoomBase&) = delete;
    // Pending requests are dropped without running their completions; the
    // clips stay in the scene.
    virtual ~TRoomBase();

    virtual std::shared_ptr<IGame> GetOwner() const { return mOwner.lock(); }
    virtual ClipPtr GetClip() const { return mClip; }
    virtual ClipPtr GetDoorsLayer() const { return mDoorsLayer; }
    virtual ClipPtr GetOverlayLayer() const { return mOverlayLayer; }
    virtual ClipPtr GetVeryOverlayLayer() const { return mVeryOverlayLayer; }
    // Empty means the room is free.
    virtual void SetOccupant(const std::shared_ptr<TCharacter>& occupant) { mOccupant = occupant; }
    virtual std::shared_ptr<TCharacter> GetOccupant() const { return mOccupant; }
    // Updates every door, then serves the head of the request queue.
    virtual void Update(float dt);
    // False, with the completion not run, when no enabled door has the name;
    // a door already in the wanted state runs the completion at once.
    virtual bool OpenDoor(const std::string& name, Completion completion);
    virtual void QueueOpenDoors(Completion completion);
    virtual bool CloseDoor(const std::string& name, Completion completion);
    virtual void QueueCloseDoors(Completion completion);
    // The door queries see enabled doors only; true when there is none.
    virtual bool AreDoorsOpen() const;
    virtual bool AreDoorsClosed() const;
    virtual bool IsAnyDoorOpening() const;
    virtual bool IsAnyDoorClosing() const;
    // Reaches disabled doors too.
    virtual void SetDoorsTag(int32_t tag);
    virtual int32_t GetDoorsTag() const { return mDoorsTag; }
    // Scene coordinates, made local to the room clip's world position
    // truncated toward zero.
    virtual bool HitTest(int32_t x, int32_t y);
    virtual bool HitTestLocal(int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual bool HitTestHover(int32_t x, int32_t y);
    virtual bool HitTestHoverLocal(int32_t x, int32_t y) { return HitTestLocal(x, y); }
    // Stores the four and looks up the sibling layers "<name>Doors",
    // "<name>Overlay" and "<name>VeryOverlay"; a missing one stays empty.
    virtual void Init(const std::shared_ptr<TRoomBase>& self, const std::shared_ptr<IGame>& owner,
                      const ClipPtr& clip, const std::shared_ptr<TRoomConfig>& config);
    // Run on every frame a request waits at the head of the queue.
    virtual void OnDoorsOpening() {}
    virtual void OnDoorsClosing() {}
    // Run once when the head request's doors have arrived.
    virtual void OnDoorsOpened() {}
    virtual void OnDoorsClosed() {}

    std::shared_ptr<TRoomConfig> GetConfig() const { return mConfig; }
    // The room clip, then each layer, then the room clip's child "Room".
    ClipPtr FindPart(const std::string& name) const;
    // Disabled doors included; the first in list order wins.
    std::shared_ptr<TDoorBase> FindDoor(const std::string& name) const;
    // A negative key counts as 0; highest key first, equal keys in the
    // order added.
    void AddDoor(const std::shared_ptr<TDoorBase>& door, int32_t key);
    size_t GetPendingRequestCount() const { return mRequests.size(); }

protected:
    struct TDoorRequest {
        bool mOpen = true;
        Completion mCompletion;
    };

    std::shared_ptr<TRoomBase> GetBaseSelf() const { return mSelf.lock(); }
    // The room clip's world position truncated toward zero.
    void GetOrigin(int32_t& x, int32_t& y) const;

private:
    bool AllEnabledDoors(bool (TDoorBase::*state)() const) const;
    bool AnyEnabledDoor(bool (TDoorBase::*state)() const) const;
    bool CommandDoor(const std::string& name, bool open, Completion completion);

    std::weak_ptr<TRoomBase> mSelf;
    std::weak_ptr<IGame> mOwner;
    ClipPtr mClip;
    ClipPtr mDoorsLayer;
    ClipPtr mOverlayLayer;
    ClipPtr mVeryOverlayLayer;
    std::shared_ptr<TRoomConfig> mConfig;
    int32_t mDoorsTag = 0;
    std::shared_ptr<TCharacter> mOccupant;
    std::deque<TDoorRequest> mRequests;
    std::vector<std::pair<int32_t, std::shared_ptr<TDoorBase>>> mDoors;
};
