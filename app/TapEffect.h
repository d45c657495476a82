#pragma once
// A particle effect at each tap on a touch screen. The application makes one
// only when the input manager reports a touch screen, steps it with the frame
// and draws it over the frame. The input manager reports no taps itself, so
// the effect runs only when a tap reaches OnTap. Main thread only.
#include <memory>
#include <string>

#include "app/InputListenerInterface.h"
#include "foundation/Vector2.h"

namespace Engine {

class Graphics;
class ITapParticles;

class TapEffect : public InputListenerInterface {
public:
    TapEffect();
    ~TapEffect() override;

    // A new system from the particle resource replaces (and so ends) the
    // previous one; the new one, when there is one, fires at once at (x, y).
    void OnTap(float x, float y) override;
    void Update(float seconds);
    void Draw(Graphics& g);

    bool HasParticles() const { return mParticles != nullptr; }
    Vector2 GetLastTapPosition() const { return mLastTap; }
    const std::string& GetParticleId() const { return mParticleId; }

private:
    std::shared_ptr<ITapParticles> mParticles;
    std::string mParticleId = "PARTICLE_COMMON_GUI_TAP";
    Vector2 mLastTap;
};

}  // namespace Engine
