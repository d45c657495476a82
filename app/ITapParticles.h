#pragma once
// What the tap effect needs of the particle library: a particle system it can
// fire, step and draw, and a source that makes one from a particle resource.
// The particle library lives above this one, so its system implements
// ITapParticles and its resource manager ITapParticleSource.
#include <memory>
#include <string>

namespace Engine {

class Graphics;

class ITapParticles {
public:
    virtual ~ITapParticles() = default;
    // With delay 0 the system starts at (x, y) at once.
    virtual void FireAt(float x, float y, float delay) = 0;
    virtual void Update(float seconds) = 0;
    virtual void Draw(Graphics& g) = 0;
};

class ITapParticleSource {
public:
    // A new system made from the particle resource; empty when it is missing.
    virtual std::shared_ptr<ITapParticles> CreateTapParticles(const std::string& id) = 0;

protected:
    ~ITapParticleSource() = default;
};

}  // namespace Engine
