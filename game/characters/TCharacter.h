#pragma once
// The base of every walking figure: one scene clip with an action and a
// direction shown by its "Anim..." children, a colour, a place on the
// level's waypoint graph, a walk along a path of that graph with elevator
// rides between floors, a hit map for the mouse, and a debug log.
// Derived classes add the rules. Main thread only.
//
// Movement states, from the flags:
//   standing   not walking              walking   walking, not paused
//   paused     walking and paused       waiting   at a floor for the cabin
//   riding     in the cabin
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/Vector2.h"
#include "game/characters/TRequestSource.h"

class IGame;
class TCharacterConfig;
class TElevator;

namespace Engine {
class Clip;
class cImageHitMap;
struct TGraphNode;
}  // namespace Engine

struct EAction {
    enum TYPE : uint32_t {
        None = 0, Idle = 1, Walk = 2, Deny = 3, Clean = 4, Hit = 5, Reception = 6, Pick = 7,
        Joy = 8, Sorrow = 9, Wheelchair = 10, Room = 11, GoOut = 12, Special = 13,
        SpecialEnd = 14, Ring = 15, Wash = 16, GetOut = 17, Bad = 18, Count = 19
    };
};

struct EDirection {
    enum TYPE : uint32_t {
        Right = 1, Left = 2, Up = 4, Down = 8,
        UpRight = 5, UpLeft = 6, DownRight = 9, DownLeft = 10
    };
};

class TCharacter : public TRequestSource {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;
    using NodePtr = std::shared_ptr<Engine::TGraphNode>;
    using Callback = std::function<void()>;
    using NodeHandler = std::function<bool(const std::shared_ptr<TCharacter>&, const NodePtr&,
                                           const NodePtr&, const NodePtr&)>;

    struct THitPart {
        ClipPtr mClip;
        // The anchor, the middle of the image's bottom edge, relative to the
        // character's clip.
        float mX = 0.0f;
        float mY = 0.0f;
        int32_t mWidth = 0;
        int32_t mHeight = 0;
        std::shared_ptr<Engine::cImageHitMap> mMask;
    };

    TCharacter();
    ~TCharacter() override;
    TCharacter(const TCharacter&) = delete;
    TCharacter& operator=(const TCharacter&) = delete;

    virtual std::shared_ptr<IGame> GetOwner() const;
    virtual ClipPtr GetClip() const { return mClip; }
    virtual void SetActionAndDirection(uint32_t action, uint32_t direction, uint32_t fallback);
    virtual void SetAction(uint32_t action, uint32_t fallback);
    virtual void SetDirection(uint32_t direction);
    virtual uint32_t GetAction() const { return mAction; }
    virtual uint32_t GetPreviousAction() const { return mPreviousAction; }
    virtual uint32_t GetDirection() const { return mDirection; }
    virtual uint32_t GetPreviousDirection() const { return mPreviousDirection; }
    virtual ClipPtr GetAnimationClip();
    // Plays the shown animation once, then switches to `follow` (0 keeps the
    // action) and runs the callback.
    virtual void PerformAction(uint32_t follow, Callback callback);
    virtual void Update(float dt);
    virtual void PlaceAtPoint(const Engine::Vector2& point);
    virtual void PlaceAt(float x, float y);
    virtual void PlaceAtNode(const NodePtr& node);
    virtual NodePtr GetNextNode() const;
    virtual void StopAndDetach();
    virtual void PauseWalk();
    virtual void ResumeWalk();
    virtual bool IsWalkPaused() const { return mWalkPaused != 0; }
    // True when a walk started or the callback ran at once; false, with one
    // warning and the callback not run, when the target cannot be reached.
    virtual bool MoveTo(const NodePtr& target, Callback onArrive);
    virtual bool IsMoving() const { return mWalking != 0; }
    virtual void SetNodeHandler(NodeHandler handler) { mNodeHandler = std::move(handler); }
    virtual NodeHandler GetNodeHandler() const { return mNodeHandler; }
    virtual bool IsWaitingForElevator() const { return mWaitingForElevator != 0; }
    virtual bool IsRidingElevator() const { return mRidingElevator != 0; }
    virtual void SetColor(int32_t index);
    virtual int32_t GetColor() const { return mColor; }
    virtual int32_t GetElevatorPriority() const { return 0; }
    virtual float GetSpeed() const;
    // Without a configuration record the character walks at the record's
    // default speed, with one warning.
    virtual bool Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                       const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config);
    virtual ClipPtr FindAnimationClip(uint32_t action, uint32_t direction) const;
    virtual bool TryPlayAnimation(uint32_t action, uint32_t direction);
    virtual bool PlayAnimation(uint32_t action, uint32_t direction, uint32_t fallback);
    virtual bool PlayAction(uint32_t action, uint32_t fallback);
    virtual bool StopAnimation();
    virtual void ShowAnimationClip(const ClipPtr& clip);
    virtual void HideAnimationClip(const ClipPtr& clip);
    virtual ClipPtr AdjustAnimationClip(const ClipPtr& clip) { return clip; }
    virtual uint32_t DirectionFromVector(const Engine::Vector2& vector) const;
    virtual void OnAnimationChanged() {}
    virtual void BoardElevator(const std::shared_ptr<TElevator>& elevator, int32_t floor,
                               int32_t destination);
    virtual void ExitElevator(const std::shared_ptr<TElevator>& elevator, int32_t floor,
                              int32_t place);
    virtual void CompleteAction(uint32_t action);

    std::shared_ptr<TCharacter> GetSelf() const { return mSelf.lock(); }
    std::shared_ptr<TCharacterConfig> GetConfig() const { return mConfig; }
    void SetBusy(bool busy) { mBusy = busy ? 1 : 0; }
    bool IsBusy() const { return mBusy != 0; }
    const NodePtr& GetNode() const { return mNode; }
    const std::deque<NodePtr>& GetPath() const { return mPath; }
    int32_t GetElevatorPlace() const { return mElevatorPlace; }
    const std::map<std::string, ClipPtr>& GetAnimations() const { return mAnimations; }

    // Hit map.
    bool BuildHitMap(const std::vector<ClipPtr>& clips);
    bool BuildHitMapFromClip(const ClipPtr& clip);
    void ClearHitMap();
    bool IsHitMapEmpty() const { return mHitParts.empty(); }
    void SetRectangleHitTest(bool rectangle);
    bool IsRectangleHitTest() const { return mRectangleHit != 0; }
    // (x, y) relative to the world position of the character's clip.
    std::shared_ptr<THitPart> FindHitPart(int32_t x, int32_t y) const;
    bool HitTestLocal(int32_t x, int32_t y) const;
    // (x, y) in the scene's world coordinates.
    bool HitTest(int32_t x, int32_t y) const;
    float GetHitWidth() const { return mHitWidth; }
    float GetHitHeight() const { return mHitHeight; }
    const std::vector<std::shared_ptr<THitPart>>& GetHitParts() const { return mHitParts; }

    // "%s(%2d): %s": the clip's name or "<unnamed>", the number of other
    // holders of the character, the message; cut so the line fits the
    // console's 2047 characters. Level 0 for events, 3 for failures.
    static void Log(int level, const TCharacter* character, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    static const char* GetActionName(uint32_t action);
    static const char* GetDirectionName(uint32_t direction);
    static Engine::Color ColorFromIndex(int32_t index);

    static bool IsElevatorShaftNode(const NodePtr& node);
    // The elevator number and floor written in a shaft node's id ("..." at
    // 13-14 and 20-21); -1 when the id does not carry them.
    static int32_t GetShaftNumber(const NodePtr& node);
    static int32_t GetShaftFloor(const NodePtr& node);

    // Bound with the character's weak self for the elevator.
    static void OnElevatorAtFloor(const std::weak_ptr<TCharacter>& character,
                                  const std::shared_ptr<TElevator>& elevator, int32_t floor,
                                  int32_t destination);
    static void OnElevatorRideDone(const std::weak_ptr<TCharacter>& character,
                                   const std::weak_ptr<Engine::Clip>& clip,
                                   const std::shared_ptr<TElevator>& elevator, int32_t floor,
                                   int32_t place);

protected:
    // The walk, path and callback end; the callback runs when asked.
    void EndWalk(bool runCallback);
    void LeaveElevator();
    void SetClipPosition(const Engine::Vector2& position);
    // Arrival at the front path node, or a stop by the node handler.
    void FinishWalk(const NodePtr& node);
    // The shaft run that Q starts: ask the elevator to the floor.
    void WaitForElevator(const NodePtr& shaftNode);
    // One warning and false when the path crosses a shaft that cannot be
    // ridden.
    bool CheckShafts(const std::vector<NodePtr>& path) const;
    uint32_t GetGroupMask() const;
    std::function<void(const std::shared_ptr<TElevator>&, int32_t)> AtFloorCallback(
        int32_t destination) const;

    std::weak_ptr<TCharacter> mSelf;
    std::weak_ptr<IGame> mOwner;
    std::shared_ptr<TCharacterConfig> mConfig;
    ClipPtr mClip;
    std::map<std::string, ClipPtr> mAnimations;
    uint32_t mAction = 0;
    uint32_t mPreviousAction = 0;
    uint32_t mDirection = 1;
    uint32_t mPreviousDirection = 1;
    ClipPtr mAnimationClip;
    int32_t mColor = 0;
    NodePtr mNode;
    uint8_t mWalking = 0;
    uint8_t mWalkPaused = 0;
    std::deque<NodePtr> mPath;
    Callback mOnArrive;
    uint8_t mWaitingForElevator = 0;
    uint8_t mRidingElevator = 0;
    uint8_t mBusy = 0;
    std::weak_ptr<TElevator> mElevator;
    int32_t mElevatorPlace = -1;
    std::vector<std::shared_ptr<THitPart>> mHitParts;
    float mHitWidth = 0.0f;
    float mHitHeight = 0.0f;
    uint8_t mRectangleHit = 0;
    Callback mOnActionDone;
    NodeHandler mNodeHandler;
    // Where a character waiting beside a shaft stands: the path's front is
    // already the shaft's last node then.
    NodePtr mWaitNode;
};
