// Reads the input as a resource manifest, then counts, loads and releases
// whatever groups it declared (no renderer: images stay empty).
#include <cstdint>
#include <string>

#include "fuzz/FuzzMemoryFile.h"
#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    Engine::ResourceManager manager;
    manager.ParseManifest(path);
    manager.GetLastError();
    manager.CountGroupResources(std::string());
    for (const char* group : {"Menu", "Game", "a", ""}) manager.LoadGroup(group);
    manager.GetDefaultFont();
    manager.CreateParticleSystem("p");
    manager.DeleteGroup(std::string());
    return 0;
}
