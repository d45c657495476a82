#pragma once
// This game's one module, "Caradune". Its static initialiser registers it
// before the entry function runs; the entry function names
// kCaraduneModuleLinked so that a static link always keeps this object.
struct GameDescriptor;

// Fills the module's descriptor on the first call (later calls change nothing)
// and returns it.
GameDescriptor& FillGameDescriptor();
// Fills the descriptor and enters it in the registry of game modules.
bool RegisterGameDescriptor();

extern const bool kCaraduneModuleLinked;
