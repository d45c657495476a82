#pragma once
// The loading screen: every update it shows the application's loading
// fraction by scaling "ProgressBar" horizontally and by scrubbing the
// timeline of "Bar" (around "PIVOT_Bar.Bar") between its "Begin" and "End"
// frames. It has no buttons of its own and ignores keys. Main thread only.
#include <memory>
#include <string>

#include "game/shell/TMenuBase.h"

namespace Engine {
class Clip;
}

class TMenuLoading : public TMenuBase {
public:
    // The registry's factory.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    void TickTimed(float seconds) override;
    // The loading screen asks for no resource group.
    void GetResourceGroups(Engine::ResourceNameList& /*groups*/,
                           Engine::ResourceNameList& /*atlases*/) override {}
    void Initialise() override;
    void OnControlClick(const ControlPtr& /*control*/) override {}
    void OnKeyDown(int /*key*/) override {}

    // Moves both displays to the fraction (0 to 1).
    void ShowProgress(float fraction);

private:
    std::shared_ptr<Engine::Clip> mProgressBarClip;
};
