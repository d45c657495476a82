#include "scene/TCommandManager.h"

#include <utility>

namespace Engine {

TCommandManager::~TCommandManager() {
    // Moved out first: a command's captures may outlive the list while it is
    // being torn down.
    std::vector<std::shared_ptr<TCommand>> commands;
    commands.swap(mCommands);
}

std::shared_ptr<TCommand> TCommandManager::AddCommand(TCommand::UpdateCallback update,
                                                      float duration, float delay) {
    auto command = std::make_shared<TCommand>(std::move(update), duration, delay);
    mCommands.push_back(command);
    return command;
}

std::shared_ptr<TCommand> TCommandManager::AddNamedCommand(TCommand::UpdateCallback update,
                                                           float duration, float delay,
                                                           const std::string& name) {
    auto command = AddCommand(std::move(update), duration, delay);
    command->SetName(name);
    return command;
}

std::shared_ptr<TCommand> TCommandManager::AddProgressCommand(TCommand::ProgressCallback progress,
                                                              float duration, float delay) {
    auto command = std::make_shared<TCommand>(std::move(progress), duration, delay);
    mCommands.push_back(command);
    return command;
}

void TCommandManager::Update(float dt) {
    UpdateCommands(dt);
}

void TCommandManager::UpdateCommands(float dt) {
    const size_t count = mCommands.size();
    mUpdating = 1;
    for (size_t i = 0; i < count; ++i) {
        // A callback may append and so move the list: hold the command, not
        // a reference into the vector.
        const std::shared_ptr<TCommand> command = mCommands[i];
        command->Update(dt);
    }
    for (size_t i = count; i-- > 0;) {
        if (i >= mCommands.size() || !mCommands[i]->IsFinished()) continue;
        // Released after the erase, so whatever the command's captures do
        // when they die sees a consistent list.
        const std::shared_ptr<TCommand> finished = std::move(mCommands[i]);
        mCommands.erase(mCommands.begin() + static_cast<std::ptrdiff_t>(i));
    }
    mUpdating = 0;
}

}  // namespace Engine
