#pragma once
// The ambulance that brings a patient: on Arrive it plays its sound, drives
// the car in, runs the completion 0.25 s after the car has arrived and
// sends the car away 0.75 s later. Main thread only.
#include <functional>
#include <memory>

class IGame;
class TDoorBase;

namespace Engine {
class Clip;
}

class TCuravelAmbulance {
public:
    static std::shared_ptr<TCuravelAmbulance> Create(const std::shared_ptr<Engine::Clip>& clip,
                                                     const std::shared_ptr<IGame>& owner);
    virtual ~TCuravelAmbulance() = default;
    virtual void Init(const std::weak_ptr<TCuravelAmbulance>& self,
                      const std::shared_ptr<Engine::Clip>& clip,
                      const std::shared_ptr<IGame>& owner);

    void Update(float dt);
    void Arrive(std::function<void()> completion);
    // The steps of an arrival; each runs only while the ambulance exists.
    void OnCarArrived(std::function<void()> release);
    void ReleasePatient(std::function<void()> completion, std::function<void()> depart);
    void Depart(std::function<void()> callback);

    const std::shared_ptr<TDoorBase>& GetCar() const { return mCar; }

private:
    std::weak_ptr<TCuravelAmbulance> mSelf;
    std::weak_ptr<IGame> mOwner;
    std::weak_ptr<Engine::Clip> mClip;
    std::shared_ptr<TDoorBase> mCar;
};
