#pragma once
// What the menu screens reach through their screen: the game application
// (when it is the game's own), the menu manager, the current game profile,
// and the one way every dialog closes itself.
#include <memory>

#include "app/Widget.h"

class TApplication;
class TGameProfile;
class TMenuBase;
class TMenuManager;

// Empty when the screen's application is not the game's TApplication.
std::shared_ptr<TApplication> GameApplicationOf(const TMenuBase& screen);
std::shared_ptr<TMenuManager> MenuManagerOf(const TMenuBase& screen);
// Empty without a current player.
std::shared_ptr<TGameProfile> CurrentGameProfileOf(const TMenuBase& screen);
// The groups the main menu and the level selection load, as groups and as
// atlases: the level-selection groups load together with the main menu.
void AddMenuResourceGroups(Engine::ResourceNameList& groups, Engine::ResourceNameList& atlases);
// Takes the top dialog off the stack (ID_BACK, no callback).
void CloseDialog(const TMenuBase& screen);
