#pragma once
// The credits: everything they show and do comes from their screen file,
// whose controls leave through the targets they name. Escape never closes
// them. Main thread only.
#include <memory>
#include <string>

#include "game/shell/TMenuBase.h"

class TMenuCredits : public TMenuBase {
public:
    // The registry's factory.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    void OnControlClick(const ControlPtr& /*control*/) override {}
    void OnKeyDown(int /*key*/) override {}
};
