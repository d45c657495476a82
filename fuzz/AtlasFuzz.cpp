// Reads the input as an atlas description (and, through the name variants,
// looks for the generated ones beside it), then declares a manifest image
// that the description may have placed.
#include <cstdint>
#include <string>

#include "foundation/Paths.h"
#include "fuzz/FuzzMemoryFile.h"
#include "resources/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    Engine::ResourceManager manager;
    manager.SetAtlasPathPrefix(Engine::GetFileDir(path));
    manager.SetImagePathPrefix("textures");
    manager.LoadAtlases(Engine::GetFileName(path));
    manager.LoadAtlases(Engine::GetFileName(path));
    manager.FindImageRes("gfx/a");
    manager.DeleteGroup(std::string());
    return 0;
}
