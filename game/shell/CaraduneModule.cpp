/*
 * Builds this game's module descriptor once, in a function-local static, and adds it to the module
 * registry during static initialisation through kCaraduneModuleLinked. Each screen is given an id,
 * a name, a file and a number, plus a factory from ScreenOf that looks the screen class up only
 * when called. That lets the descriptor be built before any screen class has registered its
 * factory.
 */
#include "game/shell/CaraduneModule.h"

#include "game/shell/GameDescriptor.h"
#include "game/shell/GameModules.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/TCuravelProfile.h"

namespace {

// The screen classes register their factories later; the descriptor's
// factories find them by id when called.
TScreenFactory ScreenOf(int32_t id) {
    // The id is captured by value. The application and screen file come from whoever creates the
    // screen.
    return [id](const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
        return CreateGameScreen(id, application, screenFile);
    };
}

}  // namespace

GameDescriptor& FillGameDescriptor() {
    // Made on first use and released by its own exit handler.
    static GameDescriptor descriptor;
    // A filled module name marks a finished descriptor, so later calls return it unchanged.
    if (!descriptor.mModuleName.empty()) return descriptor;
    descriptor.mModuleName = "Caradune";
    descriptor.mProductName = "Caradune";
    descriptor.mPublisher = "Orvelle";
    descriptor.mDataFolder = "data/curavel";
    descriptor.mGameNumber = 1;
    descriptor.mLocalizationFolder = "properties/localized/";
    AddDescriptorTextTable(descriptor, "Text", 4);
    AddDescriptorTextTable(descriptor, "TextPlatformSpecific", 5);
    AddDescriptorTextTable(descriptor, "Url", 7);
    // The two game screens have no file of their own; the buy dialog reads its menu file.
    AddDescriptorScreen(descriptor, EModuleScreen::ID_CURAVEL_GAME, "ID_CURAVEL_GAME", "", 3,
                        ScreenOf(EModuleScreen::ID_CURAVEL_GAME));
    AddDescriptorScreen(descriptor, EModuleScreen::ID_CLINIC_GAME, "ID_CLINIC_GAME", "", 2,
                        ScreenOf(EModuleScreen::ID_CLINIC_GAME));
    AddDescriptorScreen(descriptor, EModuleScreen::ID_BUY_DIALOG, "ID_BUY_DIALOG",
                        "properties/menu/MenuBuyDialog.xml", 0,
                        ScreenOf(EModuleScreen::ID_BUY_DIALOG));
    // Play starts on the Curavel game screen.
    descriptor.mFirstGameScreenId = EModuleScreen::ID_CURAVEL_GAME;
    descriptor.mMaxProfileNameLength = 15;
    descriptor.mProfileNameAllowsWhiteSpace = false;
    // New profiles are made by TCuravelProfile::Create.
    descriptor.mProfileFactory = &TCuravelProfile::Create;
    descriptor.mEscapeEnabled = false;
    descriptor.mConfirmExit = false;
    descriptor.mIconPath = "../Games/data/curavel/Icon/Icon.ico";
    return descriptor;
}

bool RegisterGameDescriptor() {
    RegisterGameModule(FillGameDescriptor());
    return true;
}

// Initialised at namespace scope, so registration runs during static initialisation; the value is
// always true.
const bool kCaraduneModuleLinked = RegisterGameDescriptor();
