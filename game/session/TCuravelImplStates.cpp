// The session's state machine: the frame update and the handlers of the
// states around play (the Play handlers are in TCuravelImplPlay.cpp).
#include "foundation/ParameterStrings.h"
#include "foundation/SaturatingCast.h"
#include "game/characters/TCuravelNurse.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

void TCuravelImpl::SetState(int state) {
    if (state < ECuravelState::None || state > ECuravelState::Shop) return;
    const int previous = mState;
    // Only Shop has an exit handler.
    if (previous == ECuravelState::Shop) OnShopExit(state);
    mState = static_cast<ECuravelState::TYPE>(state);
    switch (mState) {
    case ECuravelState::StageStart: OnStageStartEnter(previous); break;
    case ECuravelState::Play: OnPlayEnter(previous); break;
    case ECuravelState::StageEnd: OnStageEndEnter(previous); break;
    case ECuravelState::Shop: OnShopEnter(previous); break;
    default: break;
    }
}

// Transitions:
//   any        -> None        level build start, teardown
//   None       -> StageStart  end of the level build
//   StageStart -> Shop/Play   after the counter, screen uncovered (Shop when an
//                             upgrade is affordable)
//   Play       -> Pause       screen covered
//   Pause      -> Play        screen uncovered
//   Play       -> StageEnd    end of the stage, 2.5 s later; FinishStage
//   any        -> Shop        "ShopButton" at once; OpenShop next update
//   Shop       -> Play        after the counter, screen uncovered
//   StageEnd   -> main menu   after the counter, screen uncovered
// Handlers run in ascending state order, the state read again before each
// test: a move to a higher state runs that update in the same frame, a move
// to a lower one from the next frame.
void TCuravelImpl::Update(float dt) {
    if (mCommands) {
        // Held for the update: the manager must outlive its callbacks.
        const std::shared_ptr<Engine::TCommandManager> commands = mCommands;
        commands->Update(dt);
    }
    // Read again before each test: a move to a later state runs its update
    // in the same frame.
    if (mState == ECuravelState::StageStart) OnStageStartUpdate(dt);
    if (mState == ECuravelState::Play) OnPlayUpdate(dt);
    if (mState == ECuravelState::Pause) OnPauseUpdate(dt);
    if (mState == ECuravelState::StageEnd) OnStageEndUpdate(dt);
    if (mState == ECuravelState::Shop) OnDialogStateUpdate(dt);
}

bool TCuravelImpl::IsScreenCovered() {
    const std::shared_ptr<TMenuBase> screen = GetScreen();
    return screen && screen->IsInactive();
}

bool TCuravelImpl::WaitForScreen() {
    if (mFrameCounter >= 0) {
        --mFrameCounter;
        UpdateHud();
        return true;
    }
    if (IsScreenCovered()) {
        UpdateHud();
        return true;
    }
    return false;
}

void TCuravelImpl::OnStageStartEnter(int) {
    mFrameCounter = 5;
    const std::shared_ptr<IGameApplication> application = GetApplication();
    WriteGameplayLog(" START Level: %d, Stage: %d", application ? application->GetCurrentLevel() : 0,
                     application ? application->GetCurrentStage() : 0);
    if (mCommands) mCommands->AddCommand(Bind(&TCuravelImpl::ShowBriefing), 0.0f, 0.0f);
}

void TCuravelImpl::OnStageStartUpdate(float) {
    if (WaitForScreen()) return;
    SetState(CanBuyUpgrade() ? ECuravelState::Shop : ECuravelState::Play);
}

void TCuravelImpl::OnPauseUpdate(float) {
    if (IsScreenCovered()) return;
    SetState(ECuravelState::Play);
    Engine::ReportEvent("PAUSE", "enable=0");
}

void TCuravelImpl::OnStageEndEnter(int) {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const int score = GetScore();
    const int goal = Engine::SaturatingCast<int>(GetGoalPoints());
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    if (screen) screen->PlaySound(score >= goal ? "SOUND_H_SHIFT_END" : "SOUND_H_SHIFT_END_FAIL");
    mFrameCounter = 5;
    WriteGameplayLog(" \tPatients lost: %d, Points earned: %d, Hearts earned: %d", mPatientsMoved,
                     score, mHeartsEarned);
    WriteGameplayLog(" END STAGE Level: %d, Stage: %d",
                     application ? application->GetCurrentLevel() : 0,
                     application ? application->GetCurrentStage() : 0);
    if (mCommands) mCommands->AddCommand(Bind(&TCuravelImpl::ShowSummary), 0.0f, 0.0f);
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    if (scene && scene->GetRootClip()) PauseClipTree(scene->GetRootClip());
}

void TCuravelImpl::OnStageEndUpdate(float) {
    if (WaitForScreen()) return;
    const std::shared_ptr<IGameApplication> application = GetApplication();
    if (const auto menus = application ? application->GetMenuManager() : nullptr)
        menus->SwitchTo(EMenuId::ID_MAIN);
}

void TCuravelImpl::OnShopEnter(int) {
    mFrameCounter = 5;
    mHiddenControls.clear();
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    if (screen) {
        for (const char* name : {"RetryButton", "PauseButton"}) {
            const ControlPtr control = screen->GetControl(name);
            if (!control || !control->IsVisible()) continue;
            control->SetVisible(false);
            mHiddenControls.push_back(control);
        }
    }
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    if (const ClipPtr hud = root ? root->FindChild("HUD") : nullptr) hud->Show(false);
    if (mNurse) {
        mNurse->StopAndDetach();
        mNurse->PlaceAtNode(FindGraphNode("ChartDef"));
        mNurse->SetActionAndDirection(1, 1, 0);
        mNurse->Update(0.0f);
    }
    // The nurse's queued actions are dropped without the Deny and its sound.
    DropAllActions();
    // Banked only where the profile keeps them too; without a profile the
    // points stay on the nurse's counter.
    const int points = mNurse ? mNurse->GetPoints() : 0;
    if (const std::shared_ptr<TGameProfile> profile = GetProfile()) {
        mBankedPoints += points;
        profile->SetCurrentLevelPoints(profile->GetCurrentLevelPoints() + points);
        if (mNurse) mNurse->AddPoints(-points);
    }
    const std::shared_ptr<IGameApplication> application = GetApplication();
    if (const auto menus = application ? application->GetMenuManager() : nullptr)
        menus->ShowDialog(EMenuId::ID_UPGRADE_DIALOG);
}

void TCuravelImpl::OnDialogStateUpdate(float) {
    if (WaitForScreen()) return;
    SetState(ECuravelState::Play);
}

void TCuravelImpl::OnShopExit(int) {
    const std::shared_ptr<TCuravelImpl> self = mSelf.lock();
    if (mConfig && self)
        for (const auto& upgrade : mConfig->GetUpgrades())
            if (upgrade.second) upgrade.second->Apply(self);
    for (const ControlPtr& control : mHiddenControls)
        if (control) control->SetVisible(true);
    mHiddenControls.clear();
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    if (const ClipPtr hud = root ? root->FindChild("HUD") : nullptr) hud->Show(true);
}
