#pragma once
// The atlas target's run: the bytes as an atlas description (the loader
// also looks for the generated variants beside it), read twice, then a
// manifest image that the description may have placed is looked up.
#include <cstdint>
#include <string>

#include "foundation/Paths.h"
#include "fuzz/FuzzMemoryFile.h"
#include "resources/ResourceManager.h"

namespace FuzzSupport {

// True when the loader read the bytes as a description. The loader goes by
// the ".xml" name, so the memory file is opened through a link of that name.
inline bool ReadAtlasInput(const uint8_t* data, size_t size) {
    WriteMemoryFile(data, size);
    static const std::string path = MemoryFileNamed("atlas.xml");
    Engine::ResourceManager manager;
    manager.SetAtlasPathPrefix(Engine::GetFileDir(path, true));
    manager.SetImagePathPrefix("textures");
    const bool read = manager.LoadAtlases("atlas.xml");
    manager.LoadAtlases("atlas");
    manager.FindImageRes("gfx/a");
    manager.DeleteGroup(std::string());
    return read;
}

}  // namespace FuzzSupport
