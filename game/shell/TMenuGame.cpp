/*
 * Creates game screens whose recreate function rebuilds them from the same file name. Init
 * discards that file, so the base loads no scene file.
 */
#include "game/shell/TMenuGame.h"

std::shared_ptr<TMenuBase> TMenuGame::Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile) {
    std::shared_ptr<TMenuGame> screen = std::make_shared<TMenuGame>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

void TMenuGame::Init(const std::weak_ptr<TMenuBase>& self,
                     const std::shared_ptr<IGameApplication>& application,
                     const std::string& /*sceneFile*/, RecreateFunction recreate) {
    TMenuBase::Init(self, application, std::string(), std::move(recreate));
}
