#pragma once
// The helicopter that brings a patient: the same arrival as the ambulance's
// on a sliding door (the pad), with the teleporter's sound and particles
// when the scene has "_root.Teleport". Main thread only.
#include <functional>
#include <memory>

class IGame;
class TDoorBase;

namespace Engine {
class Clip;
}

class TCuravelHelicopter {
public:
    static std::shared_ptr<TCuravelHelicopter> Create(const std::shared_ptr<Engine::Clip>& clip,
                                                      const std::shared_ptr<IGame>& owner);
    virtual ~TCuravelHelicopter() = default;
    virtual void Init(const std::weak_ptr<TCuravelHelicopter>& self,
                      const std::shared_ptr<Engine::Clip>& clip,
                      const std::shared_ptr<IGame>& owner);

    void Update(float dt);
    void Arrive(std::function<void()> completion);
    // The steps of an arrival; each runs only while the helicopter exists.
    void OnDoorOpened(std::function<void()> release);
    void ReleasePatient(std::function<void()> completion, std::function<void()> depart);
    void Depart(std::function<void()> callback);

    const std::shared_ptr<TDoorBase>& GetDoor() const { return mDoor; }

private:
    bool HasTeleport() const;

    std::weak_ptr<TCuravelHelicopter> mSelf;
    std::weak_ptr<IGame> mOwner;
    std::shared_ptr<Engine::Clip> mClip;
    std::shared_ptr<TDoorBase> mDoor;
};
