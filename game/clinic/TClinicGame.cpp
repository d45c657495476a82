// The Clinic screen: set-up, hearts, the screen's own buttons and Escape.
#include "game/clinic/TClinicGame.h"

#include "app/System.h"
#include "game/clinic/ClinicVariants.h"
#include "game/config/TClipSet.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TTutorial.h"
#include "game/shell/TextClips.h"
#include "music/MusicInterface.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

namespace {

// The key code OnKeyDown compares against: 27 is the ASCII Escape character.
const int kEscapeKey = 27;

}  // namespace

// The recreate function captures the screen file by value, so a rebuilt screen goes through this
// same factory and loads the same file.
std::shared_ptr<TMenuBase> TClinicGame::Create(const std::shared_ptr<IGameApplication>& application,
                                               const std::string& screenFile) {
    auto screen = std::make_shared<TClinicGame>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

TClinicGame::TClinicGame() = default;

TClinicGame::~TClinicGame() {
    // A buy dialog still open ends as a cancel: the configuration, released
    // right after this, writes the levels to the profile.
    if (!mOpenUpgrade.empty() && mConfig)
        GiveLevelBack(mConfig->GetUpgrades(), mOpenUpgrade, nullptr);
    WriteGameplayLog(" CLINIC: EXIT");
    // The application may already be gone while the screen is destroyed; then no screen id is set.
    if (const std::shared_ptr<IGameApplication> application = GetApplication())
        application->SetGameScreenId(EModuleScreen::ID_CURAVEL_GAME);
}

void TClinicGame::Init(const std::weak_ptr<TMenuBase>& self,
                       const std::shared_ptr<IGameApplication>& application,
                       const std::string& sceneFile, RecreateFunction recreate) {
    TGameBase::Init(self, application, sceneFile, std::move(recreate));
    SetLevelName("Clinic");
    // Starting as "BackButton" means a cancel that arrives before any entry was clicked returns
    // early in OnBuyCancelled and gives no level back.
    mLastControl = "BackButton";
    WriteGameplayLog(" CLINIC: ENTER");
}

void TClinicGame::Initialise() {
    TGameBase::Initialise();
    if (const auto music =
            std::dynamic_pointer_cast<Engine::MusicInterface>(Engine::System::GetMusicInterface()))
        music->SelectGroup("Menu");
    if (const std::shared_ptr<Engine::Scene> scene = GetScene())
        scene->Load("properties\\level\\" + GetLevelName() + ".xml");
    CreateButtons();

    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<IGame> face = Face();
    // The configuration reaches the scene through the running game.
    if (application) application->SetGame(face);
    // Created after SetGame, so the configuration is built against this screen as the running
    // game.
    mConfig = TCuravelConfig::Create(face);
    mCommandManager = std::make_shared<Engine::TCommandManager>();
    const std::shared_ptr<TGameProfile> profile = CurrentProfile();
    // Hearts are read before BuildEntries because each entry compares its next price against
    // mHearts to decide whether it is locked.
    if (profile) SetHearts(profile->GetSpecialPointCount());
    // BuildEntries and ShowOwnedVariants both need mConfig and the loaded scene, so they run only
    // after both exist.
    BuildEntries();
    ShowOwnedVariants();
    if (application)
        application->SetGameScreenId(application->GetGameStarted()
                                         ? static_cast<int>(EModuleScreen::ID_CURAVEL_GAME)
                                         : static_cast<int>(EMenuId::ID_MAIN));

    mTutorial = TTutorial::Create(face, std::string(), nullptr, nullptr);
    if (!mTutorial) return;
    // LeaveClinic stores 1 under this key; a profile without it reads -1, so the tutorial starts
    // at its first step on the first visit.
    if (profile && profile->GetInt("Clinic.TutorialDone", -1) >= 1)
        mTutorial->Skip();
    else
        mTutorial->NextStep(nullptr);
}

void TClinicGame::GetResourceGroups(Engine::ResourceNameList& groups,
                                    Engine::ResourceNameList& atlases) {
    // Each name is added both as a resource group and as an atlas of the same name.
    for (const std::string& name : {GetLevelName(), std::string("ClinicLocalized")}) {
        groups.push_back(name);
        atlases.push_back(name);
    }
}

void TClinicGame::TickTimed(float seconds) {
    TGameBase::TickTimed(seconds);
    // Commands are updated before PassEntries, which on every tick hides the tooltips and applies
    // or reverts each entry's preview.
    if (mCommandManager) mCommandManager->Update(seconds);
    PassEntries();
}

void TClinicGame::OnControlClick(const ControlPtr& control) {
    HandleScreenButton(control);
}

void TClinicGame::OnCheckChanged(const ControlPtr& control) {
    // A null control is reported as handled, so SelectEntry never receives null; any checkable
    // control other than Back and Reset is taken as a board entry.
    if (!HandleScreenButton(control)) SelectEntry(control);
}

void TClinicGame::OnKeyDown(int key) {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus =
        application ? application->GetMenuManager() : nullptr;
    // Escape only acts when the menu manager exists and allows it; during a tutorial step the
    // first press skips the step instead of leaving.
    if (key != kEscapeKey || !menus || !menus->IsEscapeEnabled()) return;
    if (mTutorial && mTutorial->HasCurrentStep()) {
        mTutorial->Skip();
        return;
    }
    LeaveClinic();
}

std::shared_ptr<IGame> TClinicGame::GetGame() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    return application ? application->GetGame() : nullptr;
}

std::string TClinicGame::GetSelectedClip() {
    return mSelectedClip;
}

int TClinicGame::GetSelectedVariant() {
    return mSelectedVariant;
}

void TClinicGame::SetHearts(int32_t count) {
    // Nothing changes on a negative count: mHearts, the profile and the "HeartCount" text all keep
    // their old values.
    if (count < 0) return;
    mHearts = count;
    if (const std::shared_ptr<TGameProfile> profile = CurrentProfile())
        profile->SetSpecialPointCount(count);
    SetTextClipNarrow(FindClip("HeartCount"), std::to_string(count));
}

void TClinicGame::AddHearts(int32_t hearts) {
    // Summed wide: a sum beyond an int is ignored like a negative one.
    const int64_t sum = static_cast<int64_t>(hearts) + mHearts;
    // Example: with mHearts 5, adding -10 gives -5 and is ignored; with mHearts 2147483000, adding
    // 1000 exceeds INT32_MAX, becomes -1 and is ignored too.
    SetHearts(sum > INT32_MAX ? -1 : static_cast<int32_t>(sum));
}

std::shared_ptr<TMenuBase> TClinicGame::GetScreen() {
    return GetSelf();
}

std::shared_ptr<TConfig> TClinicGame::GetConfig() {
    return mConfig;
}

std::shared_ptr<IGame> TClinicGame::Face() {
    return GetSelf<TClinicGame>();
}

std::shared_ptr<TGameProfile> TClinicGame::CurrentProfile() const {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    return profiles ? std::dynamic_pointer_cast<TGameProfile>(profiles->GetCurrentProfile())
                    : nullptr;
}

// The map is reached through the application's running game, not through mConfig; once Initialise
// has set this screen as the game, that game's GetConfig returns mConfig.
std::map<std::string, std::shared_ptr<TUpgradeConfig>>* TClinicGame::RunningUpgrades() {
    const std::shared_ptr<IGame> game = GetGame();
    const std::shared_ptr<TConfig> config = game ? game->GetConfig() : nullptr;
    return config ? &config->GetUpgrades() : nullptr;
}

bool TClinicGame::TutorialStepShown() const {
    return mTutorial && mTutorial->HasCurrentStep();
}

std::shared_ptr<Engine::Clip> TClinicGame::FindClip(const std::string& path) const {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    // Null when the scene or its root is missing, and for an empty path, which is never looked up.
    return root && !path.empty() ? root->FindChild(path) : nullptr;
}

bool TClinicGame::HandleScreenButton(const ControlPtr& control) {
    // Each non-null click clears the selection and records the control's name; OnBuyCancelled
    // later gives the level back to the upgrade named by mLastControl.
    if (!control) return true;
    mSelectedClip.clear();
    mLastControl = control->mName;
    if (control->mName == "BackButton") {
        LeaveClinic();
        return true;
    }
    if (control->mName == "ResetButton") {
        ResetUpgrades();
        return true;
    }
    return false;
}

void TClinicGame::LeaveClinic() {
    // The tutorial counts as done only once the player leaves, so the next visit skips it.
    if (const std::shared_ptr<TGameProfile> profile = CurrentProfile())
        profile->SetInt("Clinic.TutorialDone", 1);
    const std::shared_ptr<IGameApplication> application = GetApplication();
    if (const std::shared_ptr<TMenuManager> menus =
            application ? application->GetMenuManager() : nullptr)
        menus->SwitchTo(EMenuId::ID_NEXT);
}

// Hearts are not refunded and the owned looks stay in the profile.
void TClinicGame::ResetUpgrades() {
    // Every upgrade has its level reset and every one of its levels reverted in the running game;
    // the board is then rebuilt to match.
    if (auto* upgrades = RunningUpgrades()) {
        const std::shared_ptr<IGame> game = GetGame();
        for (const auto& entry : *upgrades) {
            entry.second->ResetLevel();
            for (const auto& level : entry.second->mLevels) level->Revert(game);
        }
    }
    RefreshEntries();
}

void TClinicGame::ShowOwnedVariants() {
    if (!mConfig) return;
    const std::shared_ptr<TGameProfile> profile = CurrentProfile();
    for (const auto& entry : mConfig->GetUpgrades()) {
        const std::shared_ptr<TUpgrade> current = entry.second->GetCurrentUpgrade();
        if (!current || !current->GetClipSet()) continue;
        for (const std::string& item : current->GetClipSet()->mNames) {
            // An item with no stored look shows look 1; for item "A.B" with look 2 the flagged
            // clip is "A.B.B_2".
            const int variant = profile ? profile->GetInt("Clinic." + item, 1) : 1;
            if (const std::shared_ptr<Engine::Clip> clip = FindClip(item)) clip->Show(true);
            SetClipContentFlag(FindClip(ClinicVariants::SetupVariantPath(item, variant)), true);
        }
    }
}
