#pragma once
// The module screens' classes live in libraries above this one; each of them
// enters its factory here under its screen id, and the module's descriptor
// looks the factory up only when a screen is made. So the order in which
// static initialisers run never matters. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/GameDescriptor.h"

// Ids of this module's screens, above every id of the fixed screens.
struct EModuleScreen {
    enum TYPE : int32_t {
        ID_CLINIC_GAME = 0x10000,
        ID_CURAVEL_GAME = 0x10001,
        ID_BUY_DIALOG = 0x10002
    };
};

// Replaces an earlier factory of the id.
void RegisterGameScreenFactory(int32_t id, TScreenFactory factory);
// The screen made by the id's factory; empty when no factory is registered.
std::shared_ptr<TMenuBase> CreateGameScreen(int32_t id,
                                            const std::shared_ptr<IGameApplication>& application,
                                            const std::string& screenFile);
