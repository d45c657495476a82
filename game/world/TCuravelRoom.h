#pragma once
// A treatment room: the room's part clips, the free-room masks and the
// hover highlight, the rectangular hit test, the partner room, the pet that
// wandered in, the flowers, the water splash, the numbers read from names,
// and the display of the current request with its progress and alarm bars
// (TCuravelRoomRequests.cpp). Main thread only.
#include "game/world/TRoomBase.h"

class TCuravelPet;
class TCuravelProgressBar;
class TCuravelRoomConfig;
class TRequest;

namespace Engine {
struct TGraphNode;
}

class TCuravelRoom : public TRoomBase {
public:
    using NodePtr = std::shared_ptr<Engine::TGraphNode>;

    static std::shared_ptr<TCuravelRoom> Create(const std::shared_ptr<IGame>& game,
                                                const std::shared_ptr<TCuravelRoomConfig>& config);
    ~TCuravelRoom() override;

    // Also refreshes the masks.
    void SetOccupant(const std::shared_ptr<TCharacter>& occupant) override;
    // The doors and the request queue, then the bars.
    void Update(float dt) override;
    // 0 <= x < Width and 0 <= y < Height.
    bool HitTestLocal(int32_t x, int32_t y) override;
    // The own rectangle or the partner's: a pair hovers as one.
    bool HitTestHoverLocal(int32_t x, int32_t y) override;

    // Sets the bar's visibility and resets its progress to 0.
    virtual void ShowProgressBar(bool show);
    virtual bool IsProgressBarShown() const;
    virtual void SetHighlighted(bool highlighted);
    virtual bool IsHighlighted() const { return mHighlighted; }
    virtual void SetHover(bool hover);
    virtual bool IsHover() const { return mHover; }
    // A pet other than the occupant's own makes the occupant ask for it.
    virtual void SetPet(const std::shared_ptr<TCuravelPet>& pet);
    virtual std::shared_ptr<TCuravelPet> GetPet() const { return mPet; }
    // Shows the alarm bar when there is one; the siren plays in any case.
    virtual void StartAlarm();
    virtual bool IsAlarmOn() const;
    virtual void Init(const std::shared_ptr<TCuravelRoom>& self, const std::shared_ptr<IGame>& game,
                      const std::shared_ptr<TCuravelRoomConfig>& config);

    std::shared_ptr<TCuravelRoomConfig> GetRoomConfig() const;
    std::shared_ptr<TCuravelRoom> GetSelf() const;
    int GetType() const;
    // Zero-based characters 4-5 of the room clip's name; -1, with one
    // warning, when they are not two digits.
    int GetRoomNumber() const;
    // Zero-based characters 5-6 of the def node's name; -1 likewise.
    int GetFloorNumber() const;

    ClipPtr GetRequestPart() const { return mRequestPart; }
    ClipPtr GetPatientPart() const { return mPatientPart; }
    ClipPtr GetStandPart() const { return mStandPart; }
    ClipPtr GetHealthPart() const { return mHealthPart; }
    ClipPtr GetVisitorPart() const { return mVisitorPart; }
    ClipPtr GetItemPart() const { return mItemPart; }
    ClipPtr GetHoverClip() const { return mHoverClip; }
    NodePtr GetDefNode() const { return mDefNode; }
    NodePtr GetVisitorNode() const { return mVisitorNode; }
    std::shared_ptr<TCuravelProgressBar> GetProgressBar() const { return mProgressBar; }
    std::shared_ptr<TCuravelProgressBar> GetAlarmBar() const { return mAlarmBar; }

    void RefreshMasks();
    std::shared_ptr<TCuravelRoom> GetPairedRoom() const { return mPairedRoom.lock(); }
    // Unlinks the present partner, then links both ways; the previous
    // partner of `other` is not told.
    void SetPairedRoom(const std::shared_ptr<TCuravelRoom>& other);
    void SetFlowers(bool flowers);
    bool HasFlowers() const { return mFlowers; }
    // One splash per room: a second start replaces the first clip.
    void StartWaterSplash();
    void RemoveWaterSplash();
    bool HasWaterSplash() const { return mWaterSplash != nullptr; }
    ClipPtr GetWaterSplash() const { return mWaterSplash; }

    // Requests.
    void AddRequest(const std::shared_ptr<TRequest>& request, bool deferred);
    void RemoveRequest(const std::shared_ptr<TRequest>& request);
    void ShowDeferredRequest();
    std::shared_ptr<TRequest> GetCurrentRequest() const { return mCurrentRequest.lock(); }
    bool IsRequestDeferred() const { return mRequestDeferred; }

private:
    void UpdateBars();
    // The path of the request part's parent; false without one.
    bool RequestParentPath(std::string& path) const;

    ClipPtr mRequestPart;
    ClipPtr mPatientPart;
    ClipPtr mStandPart;
    ClipPtr mHealthPart;
    ClipPtr mVisitorPart;
    ClipPtr mItemPart;
    bool mFlowers = false;
    ClipPtr mWaterSplash;
    NodePtr mDefNode;
    NodePtr mVisitorNode;
    std::weak_ptr<TCuravelRoom> mPairedRoom;
    std::weak_ptr<TRequest> mCurrentRequest;
    std::shared_ptr<TCuravelProgressBar> mProgressBar;
    std::shared_ptr<TCuravelProgressBar> mAlarmBar;
    ClipPtr mDarkMask;
    ClipPtr mBrightMask;
    bool mHighlighted = false;
    bool mHover = false;
    std::shared_ptr<TCuravelPet> mPet;
    ClipPtr mHoverClip;
    bool mRequestDeferred = false;
};
