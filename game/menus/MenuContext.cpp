/*
 * Helpers that menu screens use to reach shared objects through their own screen. Each one looks
 * up the screen's application, walks to the manager or profile it needs, and returns empty at the
 * first missing link, so callers only have to test the result. It also closes dialogs and lists
 * the menu resource groups.
 */
#include "game/menus/MenuContext.h"

#include "game/shell/IGameApplication.h"
#include "game/shell/TApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"

std::shared_ptr<TApplication> GameApplicationOf(const TMenuBase& screen) {
    // dynamic_pointer_cast gives an empty pointer, not an error, when the application is some
    // other IGameApplication.
    return std::dynamic_pointer_cast<TApplication>(screen.GetApplication());
}

std::shared_ptr<TMenuManager> MenuManagerOf(const TMenuBase& screen) {
    const std::shared_ptr<IGameApplication> application = screen.GetApplication();
    return application ? application->GetMenuManager() : nullptr;
}

std::shared_ptr<TGameProfile> CurrentGameProfileOf(const TMenuBase& screen) {
    const std::shared_ptr<IGameApplication> application = screen.GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    // Empty when there is no application, no profile manager or no current profile, or when the
    // current profile is not a TGameProfile.
    return profiles ? std::dynamic_pointer_cast<TGameProfile>(profiles->GetCurrentProfile())
                    : nullptr;
}

void CloseDialog(const TMenuBase& screen) {
    // ShowDialog with ID_BACK removes the top dialog; without a menu manager nothing happens.
    if (const std::shared_ptr<TMenuManager> menus = MenuManagerOf(screen))
        menus->ShowDialog(EMenuId::ID_BACK);
}

void AddMenuResourceGroups(Engine::ResourceNameList& groups, Engine::ResourceNameList& atlases) {
    static const char* const kGroups[] = {"Menu",
                                          "MainMenuBackground",
                                          "MainMenuLocalized",
                                          "MenuSelectLevel",
                                          "MenuSelectLevelHQ",
                                          "MenuSelectLevelLocalized",
                                          "MenuSimpleButtons"};
    // Each name is appended to both lists, after what is already there and in table order;
    // duplicates are not filtered.
    for (const char* name : kGroups) {
        groups.push_back(name);
        atlases.push_back(name);
    }
}
