/*
 * Keeps registered descriptor pointers in a list built on first use, looks modules up by name with
 * a linear scan, and remembers the selected one in a file-level pointer.
 */
#include "game/shell/GameModules.h"

#include "game/shell/GameDescriptor.h"

namespace {
const GameDescriptor* gCurrentModule = nullptr;
}  // namespace

std::vector<const GameDescriptor*>& GetGameModuleRegistry() {
    static std::vector<const GameDescriptor*> registry;
    return registry;
}

void RegisterGameModule(const GameDescriptor& descriptor) {
    GetGameModuleRegistry().push_back(&descriptor);
}

const GameDescriptor* FindGameModule(const std::string& name) {
    for (const GameDescriptor* descriptor : GetGameModuleRegistry())
        if (descriptor->mModuleName == name) return descriptor;
    return nullptr;
}

const GameDescriptor* SelectGameModule(const std::string& name) {
    // A failed lookup clears any earlier selection.
    gCurrentModule = FindGameModule(name);
    return gCurrentModule;
}

const GameDescriptor* GetCurrentGameModule() {
    return gCurrentModule;
}
