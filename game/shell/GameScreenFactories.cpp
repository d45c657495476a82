/*
 * Keeps screen factories in a map keyed by screen id, built on first use, and calls the matching
 * one to make a screen.
 */
#include "game/shell/GameScreenFactories.h"

#include <map>
#include <utility>

namespace {

std::map<int32_t, TScreenFactory>& Factories() {
    static std::map<int32_t, TScreenFactory> factories;
    return factories;
}

}  // namespace

void RegisterGameScreenFactory(int32_t id, TScreenFactory factory) {
    Factories()[id] = std::move(factory);
}

std::shared_ptr<TMenuBase> CreateGameScreen(int32_t id,
                                            const std::shared_ptr<IGameApplication>& application,
                                            const std::string& screenFile) {
    const auto found = Factories().find(id);
    // An empty function stored under the id counts as unregistered.
    if (found == Factories().end() || !found->second) return nullptr;
    return found->second(application, screenFile);
}
