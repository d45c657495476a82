// Loads the input as a particle description file (XML first, then binary)
// and, when it loads, runs and draws the effect for a few steps, so that
// whatever numbers a file holds go through the simulation.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzMemoryFile.h"
#include "graphics/Graphics.h"
#include "graphics/NullImage.h"
#include "resources/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    Particles::ParticleSystem system;
    if (!system.Load(path)) return 0;
    const auto image = std::make_shared<Engine::NullImage>();
    system.SetTexture(image);
    Engine::Graphics g;
    system.FireAt(10.0f, 20.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        system.Update(Particles::ParticleSystem::kStep);
        system.Render(g);
    }
    Particles::ParticleSystem copy(system);
    copy.Update(Particles::ParticleSystem::kStep);
    return 0;
}
