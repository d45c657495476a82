#pragma once
// Owns the running timed commands and advances them once per frame from its
// owner's update. Callers usually drop the returned pointer at once, so a
// command lives until it has run out. Main thread only; callbacks may add
// commands while the manager updates, but must not destroy it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/TCommand.h"

namespace Engine {

class TCommandManager {
public:
    TCommandManager() = default;
    TCommandManager(const TCommandManager&) = delete;
    TCommandManager& operator=(const TCommandManager&) = delete;
    virtual ~TCommandManager();

    std::shared_ptr<TCommand> AddCommand(TCommand::UpdateCallback update, float duration,
                                         float delay);
    std::shared_ptr<TCommand> AddNamedCommand(TCommand::UpdateCallback update, float duration,
                                              float delay, const std::string& name);
    std::shared_ptr<TCommand> AddProgressCommand(TCommand::ProgressCallback progress,
                                                 float duration, float delay);

    void Update(float dt);
    // Runs every command that was in the list when it started, in the order
    // they were added, then drops those that finished. Commands added by a
    // callback first run in the next update.
    void UpdateCommands(float dt);

private:
    std::vector<std::shared_ptr<TCommand>> mCommands;
    uint8_t mUpdating = 0;
};

}  // namespace Engine
