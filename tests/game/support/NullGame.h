#pragma once
// A running game that holds nothing and does nothing: test and fuzz stand-ins
// derive from it and override only what they look at.
#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/IGame.h"

class NullGame : public IGame {
public:
    std::shared_ptr<TMenuBase> GetScreen() override { return nullptr; }
    std::shared_ptr<TConfig> GetConfig() override { return nullptr; }
    std::shared_ptr<TPlayerCharacter> GetNurse() override { return nullptr; }
    std::shared_ptr<TTutorial> GetTutorial() override { return nullptr; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override { return nullptr; }
    std::shared_ptr<TElevator> GetObjectAt(int) override { return nullptr; }
    void StoreObject(const std::string&, const std::shared_ptr<TRequest>&) override {}
    void DiscardObject(const std::shared_ptr<void>&) override {}
    void ShowInGameMenu() override {}
    void Restart() override {}
    void AddPoints(int32_t) override {}
    void AddHearts(int32_t) override {}
    void OpenShop() override {}
    void FinishStage() override {}
};
