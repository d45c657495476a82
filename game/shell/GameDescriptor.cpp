/*
 * Appends text-table and screen entries to a module descriptor in call order, moving the screen
 * factory into the new entry.
 */
#include "game/shell/GameDescriptor.h"

#include <utility>

void AddDescriptorTextTable(GameDescriptor& descriptor, const std::string& name, int32_t flags) {
    descriptor.mTextTables.push_back({name, flags});
}

void AddDescriptorScreen(GameDescriptor& descriptor, int32_t id, const std::string& name,
                         const std::string& screenFile, int32_t kind, TScreenFactory factory) {
    descriptor.mScreens.push_back({id, name, screenFile, kind, std::move(factory)});
}
