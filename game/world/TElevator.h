#pragma once
// An elevator: a cabin that moves along a shaft between numbered floors,
// with a pair of sliding doors on every floor and a fixed number of places.
// Characters call it to their floor, board, ask for a ride and leave when
// it stands at their destination with open doors. Requests are served in
// queue order; the cabin stops on its way wherever a request can be served.
// Main thread only; request callbacks run inside Update and may queue new
// requests, board or leave.
//
//   0 idle      doors open; requests of this floor are served at once
//   4 closing   -> 1 up / 2 down towards the front request's floor
//   1, 2        moving; a floor with a servable request -> 3
//   3 opening   all doors open -> serve the floor -> 0
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IGame;
class TDoorBase;
class TElevatorConfig;

namespace Engine {
class Clip;
}

struct TElevatorFloor {
    std::shared_ptr<Engine::Clip> mClip;
    int32_t mNumber = 0;
    std::shared_ptr<TDoorBase> mLeftDoor;
    std::shared_ptr<TDoorBase> mRightDoor;
};

struct TElevatorPlace {
    int32_t mIndex = 0;
    std::shared_ptr<Engine::Clip> mSlot;
    std::shared_ptr<Engine::Clip> mOccupant;
    std::function<void()> mRelease;
};

class TElevator {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;
    using Callback = std::function<void(const std::shared_ptr<TElevator>&, int32_t)>;

    struct TRequest {
        bool mKind = false;  // false: a call to a floor; true: a ride to it
        int32_t mFloor = 0;
        Callback mCallback;
        int32_t mPriority = 0;
    };
    using RequestPtr = std::shared_ptr<TRequest>;

    // `name` is the scene symbol's name, e.g. "ElevatorShaft01".
    static std::shared_ptr<TElevator> Create(const std::string& name,
                                             const std::shared_ptr<IGame>& owner);

    TElevator() = default;
    TElevator(const TElevator&) = delete;
    TElevator& operator=(const TElevator&) = delete;

    virtual void Init(const std::shared_ptr<TElevator>& self, const std::string& name,
                      const std::shared_ptr<IGame>& owner);
    virtual std::shared_ptr<TDoorBase> CreateLeftDoor(const ClipPtr& floorClip);
    virtual std::shared_ptr<TDoorBase> CreateRightDoor(const ClipPtr& floorClip);

    void Update(float dt);
    // Dropped, callback and all, when no floor has that number.
    void AddRequestKind0(int32_t floor, int32_t priority, Callback callback);
    void AddRequestKind1(int32_t floor, int32_t priority, Callback callback);
    bool HasFreePlaces(int32_t count) const;
    // The place taken, or -1 (not idle, no room, or the clip rides already).
    int32_t Board(const ClipPtr& clip, int32_t count);
    bool ReleasePlace(int32_t place, bool force);

    int32_t FindFloorIndex(int32_t number) const;
    int32_t GetFloorNumber(int32_t index) const;
    int32_t GetCurrentFloor() const;
    float GetFloorY(int32_t index) const;
    int32_t FindFreePlace() const;
    int32_t FindPlaceOfClip(const ClipPtr& clip) const;
    bool HasCallRequest(int32_t floor, int32_t priority) const;
    bool HasRideRequest(int32_t floor, int32_t priority) const;

    // "ElevatorShaft" and two digits give the number of those digits; any
    // other name gives 0.
    static int32_t NumberFromName(const std::string& name);
    // The number of a "Floor..." child: false for another name; false with
    // one warning for "Floor" followed by text that is not a number.
    static bool ParseFloorName(const std::string& name, int32_t& number);

    int32_t GetState() const { return mState; }
    int32_t GetNumber() const { return mNumber; }
    const std::string& GetName() const { return mName; }
    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    float GetCabinY() const { return mCabinY; }
    const ClipPtr& GetCabin() const { return mCabin; }
    const std::vector<TElevatorFloor>& GetFloors() const { return mFloors; }
    const std::vector<TElevatorPlace>& GetPlaces() const { return mPlaces; }
    const std::deque<RequestPtr>& GetRequests() const { return mRequests; }

private:
    void ReadLayout();
    void AddRequest(bool kind, int32_t floor, Callback callback);
    std::shared_ptr<TElevatorConfig> GetElevatorConfig() const;
    void UpdateIdle();
    void UpdateMoving(float dt, float liftSpeed);
    // Queues `command` on every door of the current floor that is neither
    // at rest there nor on its way; true when all of them are at rest there.
    bool DriveDoors(bool open);
    void ChooseDirection();
    void ServeFloor();
    void PrioritiseRides();
    void SetCabinY(float y);
    void MoveCabinToFloor(int32_t index);
    void RestoreClip(const ClipPtr& clip, const ClipPtr& placeholder);
    bool HasRequest(bool kind, int32_t floor, int32_t priority) const;

    std::weak_ptr<TElevator> mSelf;
    std::weak_ptr<IGame> mOwner;
    int32_t mState = 0;
    std::string mName;
    int32_t mNumber = 0;
    ClipPtr mRoot;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    ClipPtr mCabin;
    std::vector<TElevatorFloor> mFloors;
    std::vector<TElevatorPlace> mPlaces;
    float mCabinY = 0.0f;
    int32_t mCurrent = -1;
    std::deque<RequestPtr> mRequests;
};
