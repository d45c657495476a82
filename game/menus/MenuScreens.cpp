/*
 * Maps each menu identifier to a function that builds that screen. Most entries go through
 * MakeScreen, which creates the screen, initialises it with a pointer to itself and gives it a
 * recreate function that builds a new instance of the same class on the same file. The remaining
 * entries use the class's own Create function.
 */
#include "game/menus/MenuScreens.h"

#include <memory>
#include <string>

#include "game/menus/TMenuChooseDifficultyDialog.h"
#include "game/menus/TMenuChooseProfile.h"
#include "game/menus/TMenuConfirmDialog.h"
#include "game/menus/TMenuCreateProfileDialog.h"
#include "game/menus/TMenuCredits.h"
#include "game/menus/TMenuCutscene.h"
#include "game/menus/TMenuExitDialog.h"
#include "game/menus/TMenuInGame.h"
#include "game/menus/TMenuIntro.h"
#include "game/menus/TMenuLoading.h"
#include "game/menus/TMenuMain.h"
#include "game/menus/TMenuReportProfileCorruptionDialog.h"
#include "game/menus/TMenuSelectLevel.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "game/menus/TMenuSkipTutorialDialog.h"
#include "game/menus/TMenuSummaryDialog.h"
#include "game/menus/TMenuTryExpertModeDialog.h"
#include "game/menus/TMenuUpgradeDialog.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/TMenuManager.h"

namespace {

// A fresh screen of the class on the registry's file; it can make itself
// again on the same file.
template <class T>
std::shared_ptr<TMenuBase> MakeScreen(const std::shared_ptr<IGameApplication>& application,
                                      const std::string& screenFile) {
    // The screen is shared-owned from the start, because Init receives this shared pointer as the
    // screen's self reference.
    const std::shared_ptr<T> screen = std::make_shared<T>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     // The lambda captures the file name by value, so the recreate function still
                     // works after this call returns and always rebuilds the same class from the
                     // same file.
                     return MakeScreen<T>(app, screenFile);
                 });
    return screen;
}

template <class T>
void Register(int32_t id) {
    // Each instantiation of MakeScreen<T> is an ordinary function, so its address can go straight
    // into the factory table.
    RegisterGameScreenFactory(id, &MakeScreen<T>);
}

}  // namespace

void RegisterMenuScreens() {
    Register<TMenuMain>(EMenuId::ID_MAIN);
    Register<TMenuChooseProfile>(EMenuId::ID_CHOOSE_PROFILE);
    Register<TMenuCreateProfileDialog>(EMenuId::ID_CREATE_PROFILE);
    Register<TMenuConfirmDialog>(EMenuId::ID_CONFIRM_DIALOG);
    // Both confirmation identifiers build the same dialog class; the screen that opens it supplies
    // the Yes action through SetCallback.
    Register<TMenuConfirmDialog>(EMenuId::ID_CONFIRM_RESET_PROFILE_DIALOG);
    Register<TMenuSkipTutorialDialog>(EMenuId::ID_SKIP_TUTORIAL_DIALOG);
    Register<TMenuChooseDifficultyDialog>(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG);
    Register<TMenuTryExpertModeDialog>(EMenuId::ID_TRY_EXPERT_MODE_DIALOG);
    // These classes provide their own Create function with the factory signature, in place of
    // MakeScreen.
    RegisterGameScreenFactory(EMenuId::ID_SETTINGS_DIALOG, &TMenuSettingsDialog::Create);
    RegisterGameScreenFactory(EMenuId::ID_SELECT_LEVEL, &TMenuSelectLevel::Create);
    RegisterGameScreenFactory(EMenuId::ID_CREDITS, &TMenuCredits::Create);
    RegisterGameScreenFactory(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG,
                              &TMenuReportProfileCorruptionDialog::Create);
    RegisterGameScreenFactory(EMenuId::ID_UPGRADE_DIALOG, &TMenuUpgradeDialog::Create);
    // The panels, the pause menu, the quit question and the cutscenes.
    Register<TMenuExitDialog>(EMenuId::ID_EXIT_DIALOG);
    Register<TMenuInGame>(EMenuId::ID_IN_GAME);
    // The briefing and the summary share TMenuSummaryDialog, each built on the file the table
    // gives its identifier.
    Register<TMenuSummaryDialog>(EMenuId::ID_BREIFING);
    Register<TMenuSummaryDialog>(EMenuId::ID_SUMMARY);
    Register<TMenuCutscene>(EMenuId::ID_CUTSCENE);
    RegisterGameScreenFactory(EMenuId::ID_INTRO, &TMenuIntro::Create);
    RegisterGameScreenFactory(EMenuId::ID_LOADING, &TMenuLoading::Create);
}
