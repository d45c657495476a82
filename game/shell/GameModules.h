#pragma once
// The process-wide registry of game modules and the module this run plays.
// Modules register from static initialisers, so the registry is made on its
// first use, whatever the order of those initialisers. Main thread only after
// start-up.
#include <string>
#include <vector>

struct GameDescriptor;

// Descriptors live for the whole process; the registry only refers to them.
std::vector<const GameDescriptor*>& GetGameModuleRegistry();
void RegisterGameModule(const GameDescriptor& descriptor);
// The first registered module with exactly that name; null when none.
const GameDescriptor* FindGameModule(const std::string& name);
// FindGameModule, whose answer (null too) becomes the current module.
const GameDescriptor* SelectGameModule(const std::string& name);
// Null until a module is selected.
const GameDescriptor* GetCurrentGameModule();
