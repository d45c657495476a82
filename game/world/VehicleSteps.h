#pragma once
// What the arrival vehicles ask of the level session: a sound and a
// particle burst through its game screen, a step after a delay through its
// command manager, and clips of its scene. An owner that has gone, or a
// screen that is not a game screen, makes each of them do nothing.
#include <functional>
#include <memory>
#include <string>

class IGame;

namespace Engine {
class Clip;
}

namespace VehicleSteps {

void PlaySound(const std::shared_ptr<IGame>& owner, const std::string& name);
void FireParticles(const std::shared_ptr<IGame>& owner, const std::string& path);
void RunLater(const std::shared_ptr<IGame>& owner, std::function<void()> step, float delay);
std::shared_ptr<Engine::Clip> FindSceneClip(const std::shared_ptr<IGame>& owner,
                                            const std::string& path);

// `member` of the object, only while it exists: the session's commands can
// outlive the vehicle.
template <class T, class... Args>
std::function<void()> Weakly(const std::weak_ptr<T>& object, void (T::*member)(Args...),
                             std::decay_t<Args>... args) {
    return [object, member, args...] {
        if (const std::shared_ptr<T> self = object.lock()) ((*self).*member)(args...);
    };
}

}  // namespace VehicleSteps
