#pragma once
// The paramedic's wheelchair: its "Left" and "Right" sides, standing or
// rolling, or hidden, and the point where a carried patient sits. Main
// thread only.
#include <cstdint>
#include <memory>

#include "foundation/Vector2.h"

class IGame;

namespace Engine {
class Clip;
}

class TCuravelWheelchair {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;

    // Empty when the clip lacks "Left" or "Right".
    static std::shared_ptr<TCuravelWheelchair> Create(const std::weak_ptr<IGame>& owner,
                                                      const ClipPtr& clip);

    virtual ~TCuravelWheelchair();
    virtual bool Init(const std::weak_ptr<TCuravelWheelchair>& self,
                      const std::weak_ptr<IGame>& owner, const ClipPtr& clip);

    //  d  meaning          Left    Right   wheels
    //  0  hidden           hidden  hidden  unchanged
    //  1  standing left    shown   hidden  paused
    //  2  standing right   hidden  shown   paused
    //  3  rolling left     shown   hidden  running
    //  4  rolling right    hidden  shown   running
    // Other values are stored and change nothing else.
    void SetDirection(int32_t direction);
    int32_t GetDirection() const { return mDirection; }
    // The world position of the "Patient" child of the visible side (Left
    // first), else of the wheelchair clip; the clip itself without one.
    Engine::Vector2 GetPatientPosition() const;
    ClipPtr GetClip() const { return mClip; }

private:
    void SetWheelsRunning(bool running) const;

    std::weak_ptr<TCuravelWheelchair> mSelf;
    std::weak_ptr<IGame> mOwner;
    ClipPtr mClip;
    int32_t mDirection = 0;
    ClipPtr mLeft;
    ClipPtr mRight;
};
