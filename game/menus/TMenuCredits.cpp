/*
 * Builds a credits screen from the screen file and gives it a recreate function that builds a
 * fresh one from the same file for any application passed in.
 */
#include "game/menus/TMenuCredits.h"

std::shared_ptr<TMenuBase> TMenuCredits::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto screen = std::make_shared<TMenuCredits>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}
