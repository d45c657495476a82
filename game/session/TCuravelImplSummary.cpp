// The briefing before a stage, the summary after it (the stage settled into
// the player's profile) and the continuation that leads on from it.
#include <cstdio>
#include <functional>

#include "app/System.h"
#include "game/characters/TCuravelNurse.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/menus/TMenuTryExpertModeDialog.h"
#include "game/session/HudText.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/MenuScreenInterfaces.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TextClips.h"
#include "music/MusicInterface.h"
#include "resources/particles/ParticleManager.h"
#include "scene/Clip.h"
#include "scene/GetClipContentAt.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"

namespace {

// Stages are counted as level * 10 + stage, so level 2, stage 3 is stage 23.
const int kStagesPerLevel = 10;
// The last stage overall: 49 / 10 is level 4 and 49 % 10 is stage 9.
const int kLastStageIndex = 49;
// Special points needed to switch the next screen to the clinic while the profile has not yet
// visited the special stage. After a visit, the profile's own minimum applies instead.
const int kClinicThreshold = 10;

// "COMMON_LEVEL" and the stage's number: level + 1 in endless play, else
// the stage's index + 1.
std::wstring StageNumberText(IGameApplication& application) {
    std::wstring text;
    // A missing text key leaves only the digits.
    if (!application.TryGetText("COMMON_LEVEL", text)) text.clear();
    const int level = application.GetCurrentLevel();
    // Level 2, stage 3 shows 24 in normal play. In endless play it shows 3, because the stage is
    // ignored there.
    const int number = application.GetEndlessMode()
                           ? level + 1
                           : level * kStagesPerLevel + application.GetCurrentStage() + 1;
    // Sixteen bytes hold any 32-bit int with its sign.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    return text + Engine::WidenString(digits);
}

void ShowClip(const std::shared_ptr<Engine::Clip>& root, const char* path, bool shown) {
    // Nothing happens for an empty root or a path that is not found.
    if (const auto clip = root ? root->FindChild(path) : nullptr) clip->Show(shown);
}

// The dialog of the id over the game screen, filled now or, while it still
// loads, by `fill` at its first attach. Empty when there is nothing to fill.
std::shared_ptr<TMenuBase> OpenPanel(const std::shared_ptr<IGameApplication>& application,
                                            int32_t id, std::function<void()> fill) {
    const std::shared_ptr<TMenuManager> menus =
        application ? application->GetMenuManager() : nullptr;
    if (!menus) return nullptr;
    // The result is read back from the top of the stack. When another entry is on top, or the
    // entry has no screen, nothing is filled.
    menus->ShowDialog(id);
    const MenuStackEntry* top = menus->GetTopEntry();
    if (top == nullptr || top->mId != id || !top->mScreen) return nullptr;
    // A screen that is still loading gets `fill` as its on-shown callback, and the caller stops.
    // Both callers pass themselves, so the whole method runs again once the screen is ready.
    if (!top->mScreen->IsInitialised()) {
        top->mScreen->SetOnShown(std::move(fill));
        return nullptr;
    }
    return top->mScreen;
}

}  // namespace

void TCuravelImpl::ShowBriefing() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuBase> panel =
        OpenPanel(application, EMenuId::ID_BREIFING, Bind(&TCuravelImpl::ShowBriefing));
    const std::shared_ptr<Engine::Scene> scene = panel ? panel->GetScene() : nullptr;
    if (!scene) return;
    const bool endless = application->GetEndlessMode();
    SetTextClipByName(scene, "Panel.LevelStageText", StageNumberText(*application));
    const auto level = mConfig ? mConfig->GetLevelConfig() : nullptr;
    SetTextKeyClipByName(scene, "Panel.BriefingText",
                         level ? level->mBriefingText : std::string());
    // Endless play has no per-stage picture. Otherwise the picture named by two-digit level and
    // stage is shown when the scene has it; level 1, stage 4 gives Level01Stage04.
    if (!endless) {
        char path[96];
        std::snprintf(path, sizeof path, "_root.Panel.BriefingImages.Level%02dStage%02d",
                      application->GetCurrentLevel(), application->GetCurrentStage());
        if (const auto image = Engine::GetClipContentAtAs<Engine::TImageExRenderable>(scene, path))
            image->SetShown(true);
    }
    // Goals are written as whole numbers even in endless play; the panel holding them is hidden
    // there below.
    SetTextClipByNameNarrow(scene, "Panel.GoalPanel.Goal.Value",
                            std::to_string(TruncateToInt(GetGoalPoints())));
    SetTextClipByNameNarrow(scene, "Panel.GoalPanel.ExpertGoal.Value",
                            std::to_string(TruncateToInt(GetExpertPoints())));
    ShowClip(scene->GetRootClip(), "Panel.GoalPanel", !endless);
}

void TCuravelImpl::ShowSummary() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuBase> panel =
        OpenPanel(application, EMenuId::ID_SUMMARY, Bind(&TCuravelImpl::ShowSummary));
    const std::shared_ptr<Engine::Scene> scene = panel ? panel->GetScene() : nullptr;
    if (!scene) return;
    // Group music stops only when the music interface is the engine's MusicInterface.
    if (const auto music =
            std::dynamic_pointer_cast<Engine::MusicInterface>(Engine::System::GetMusicInterface()))
        music->StopGroupMusic(false);

    const int level = application->GetCurrentLevel();
    const int stage = application->GetCurrentStage();
    const bool endless = application->GetEndlessMode();
    const int goal = TruncateToInt(GetGoalPoints());
    const int expertPoints = TruncateToInt(GetExpertPoints());
    const int score = GetScore();
    // Endless play can never be won or reach expert. A score of 900 against a goal of 900 wins;
    // 899 does not.
    const bool won = score >= goal && !endless;
    const bool expert = score >= expertPoints && !endless;
    // False for stage 49 (level 4, stage 9), the last one, so beating it unlocks nothing further.
    const bool notLast = !endless && level * kStagesPerLevel + stage < kLastStageIndex;
    mStageWon = won;

    // The summary draws with the game scene's particle manager. It is set before
    // SpawnVictoryParticles so the particles go into that shared manager.
    if (const std::shared_ptr<Engine::Scene> gameScene = GetScene())
        scene->SetParticleManager(gameScene->GetParticleManager());
    if (expert) SpawnVictoryParticles(scene);

    const std::shared_ptr<TGameProfile> profile = GetProfile();
    // The nurse's points move into the profile and mBankedPoints and are taken off the nurse, so a
    // later summary can't bank them again. The stage's hearts add to the profile's special points.
    // A lost stage outside endless play banks nothing.
    if (won || endless) {
        const int points = mNurse ? mNurse->GetPoints() : 0;
        if (profile) {
            profile->SetCurrentLevelPoints(profile->GetCurrentLevelPoints() + points);
            profile->SetSpecialPointCount(profile->GetSpecialPointCount() + mHeartsEarned);
        }
        mBankedPoints += points;
        if (mNurse) mNurse->AddPoints(-points);
    }
    if (won && profile) {
        profile->SetStageComplete(level, stage, true);
        if (notLast) {
            // Stages 0 to 8 unlock the next stage only when the beaten stage is the profile's
            // furthest stage in that level. Beating stage 3 with furthest stage 3 sets it to 4;
            // replaying stage 3 with furthest stage 5 changes nothing. Stage 9 instead raises the
            // profile's level to level + 1 when it is lower.
            if (stage < kStagesPerLevel - 1 && profile->GetLevelStage(level) == stage)
                profile->SetLevelStage(level, stage + 1);
            else if (stage == kStagesPerLevel - 1 && profile->GetLevel() < level + 1)
                profile->SetLevel(level + 1);
        }
        if (expert) profile->SetStageExpert(level, stage, true);
        // At least 1.2 times the expert points, in whole numbers: 5 x >= 6 e.
        if (expert && static_cast<long long>(mBankedPoints) * 5 >=
                          static_cast<long long>(expertPoints) * 6) {
            // The banked total counts here, not the score. With expert points 1000, a bank of 1200
            // gives 6000 >= 6000 and extends the streak, while 1199 gives 5995 and resets it. From
            // the fourth such stage in a row, a profile never asked marks the expert-mode offer. A
            // lost stage leaves the streak untouched.
            const int streak = profile->GetExpertInRow() + 1;
            profile->SetExpertInRow(streak);
            if (streak > 3 && !profile->GetExpertInRowAsked()) mOfferExpertMode = true;
        } else {
            profile->SetExpertInRow(0);
        }
    }

    const std::shared_ptr<Engine::Clip> root = scene->GetRootClip();
    SetTextClipByName(scene, "Panel.LevelStageText", StageNumberText(*application));
    // The win and fail clips are opposites, so exactly one image and one button row show.
    ShowClip(root, "Panel.WinImage", won);
    ShowClip(root, "Panel.WinButtons", won);
    ShowClip(root, "Panel.FailImage", !won);
    ShowClip(root, "Panel.FailButtons", !won);
    const auto levelConfig = mConfig ? mConfig->GetLevelConfig() : nullptr;
    SetTextKeyClipByName(scene, "Panel.GoalReachedText",
                         levelConfig ? (won ? levelConfig->mWinText : levelConfig->mLoseText)
                                     : std::string());
    // The expert text replaces the goal text, whose key still follows win or lose.
    ShowClip(root, "Panel.GoalReachedText", !expert);
    ShowClip(root, "Panel.ExpertReachedText", expert);

    // Each statistic is written as narrow decimal text; the score is read again from GetScore.
    const std::pair<const char*, int> statistics[] = {
        {"Panel.Stats.PatientsHealed.Value", mPatientsHealed},
        {"Panel.Stats.PatientsMoved.Value", mPatientsMoved},
        {"Panel.Stats.SpecialPointsCollected.Value", mHeartsEarned},
        {"Panel.Stats.BestCombo.Value", mBestCombo},
        {"Panel.Stats.Score.Value", GetScore()},
        {"Panel.Stats.Goal.Value", goal},
        {"Panel.Stats.ExpertGoal.Value", expertPoints},
    };
    for (const auto& statistic : statistics)
        SetTextClipByNameNarrow(scene, statistic.first, std::to_string(statistic.second));
    // Endless play has no goals, so both goal rows hide, though their values were written above.
    ShowClip(root, "Panel.Stats.Goal", !endless);
    ShowClip(root, "Panel.Stats.ExpertGoal", !endless);

    // Hearts of a lost stage are not banked; they are gone either way.
    mHeartsEarned = 0;

    // The lambda holds panel by reference and is used only within this call. A missing control, or
    // one without a widget, is skipped.
    const auto bindPress = [&panel](const char* name, std::function<void()> callback) {
        const ControlPtr control = panel->GetControl(name);
        if (control && control->mWidget) control->mWidget->SetPressCallback(std::move(callback));
    };
    // Both copies of each button do the same thing.
    for (const char* name : {"ContinueButton", "Continue2Button"})
        bindPress(name, Bind(&TCuravelImpl::ContinueAfterSummary));
    for (const char* name : {"RetryButton", "Retry2Button"})
        bindPress(name, Bind(&TCuravelImpl::Restart));
}

void TCuravelImpl::ContinueAfterSummary() {
    // Held: the switch below releases the game screen and with it this
    // session.
    const std::shared_ptr<TCuravelImpl> keep = mSelf.lock();
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus =
        application ? application->GetMenuManager() : nullptr;
    if (!menus) return;
    // ShowSummary handed this manager to the summary scene, so the victory particles are killed
    // here too.
    if (const std::shared_ptr<Engine::Scene> scene = GetScene())
        if (const auto particles = scene->GetParticleManager()) particles->KillAll();

    // The offer shows once. ID_BACK and then the dialog go on the stack, and the dialog calls this
    // method back. By then the flag is cleared, so that second run goes on to the next stage. In
    // expert mode the flag stays set and is ignored.
    if (!application->IsExpertMode() && mOfferExpertMode) {
        menus->ShowDialog(EMenuId::ID_BACK);
        menus->ShowDialog(EMenuId::ID_TRY_EXPERT_MODE_DIALOG);
        if (const auto dialog = GetTopTryExpertModeDialog(*menus))
            dialog->SetCallback(Bind(&TCuravelImpl::ContinueAfterSummary));
        mOfferExpertMode = false;
        return;
    }

    // Level 1, stage 9 gives 20, which is level 2, stage 0.
    const int next = application->GetCurrentLevel() * kStagesPerLevel +
                     application->GetCurrentStage() + 1;
    int nextLevel = next / kStagesPerLevel;
    int nextStage = next % kStagesPerLevel;

    const std::shared_ptr<TGameProfile> profile = GetProfile();
    if (profile) {
        // With 12 special points and the special stage not yet visited, 12 >= 10 chooses the
        // clinic screen.
        const int threshold = profile->GetSpecialStageVisited()
                                  ? profile->GetSpecialStageMinimumPoints()
                                  : kClinicThreshold;
        if (profile->GetSpecialPointCount() >= threshold)
            application->SetGameScreenId(EModuleScreen::ID_CLINIC_GAME);
    }
    // Past stage 49, the position stays on the last stage. The game screen id goes to 0 unless the
    // clinic was just chosen, and the game counts as not started.
    if (next > kLastStageIndex) {
        nextLevel = kLastStageIndex / kStagesPerLevel;
        nextStage = kLastStageIndex % kStagesPerLevel;
        if (application->GetGameScreenId() != EModuleScreen::ID_CLINIC_GAME)
            application->SetGameScreenId(0);
        application->SetGameStarted(false);
    }
    // Without a post-stage cutscene the menus move to ID_NEXT; otherwise the cutscene screen gets
    // its file. Level and stage are stored before either switch.
    const std::string cutscene = application->GetPostCutsceneFile();
    application->SetCurrentLevel(nextLevel);
    application->SetCurrentStage(nextStage);
    if (cutscene.empty()) {
        menus->SwitchTo(EMenuId::ID_NEXT);
        return;
    }
    menus->SwitchTo(EMenuId::ID_CUTSCENE);
    if (const std::shared_ptr<ICutsceneScreen> screen = menus->GetCurrentCutscene())
        screen->SetScript(cutscene, 2);
}

// Get and Set copy the same four counters, so a round trip restores them exactly.
TCuravelImpl::TStageCounters TCuravelImpl::GetStageCounters() const {
    TStageCounters counters;
    counters.mPatientsHealed = mPatientsHealed;
    counters.mPatientsMoved = mPatientsMoved;
    counters.mHeartsEarned = mHeartsEarned;
    counters.mBestCombo = mBestCombo;
    return counters;
}

void TCuravelImpl::SetStageCounters(const TStageCounters& counters) {
    mPatientsHealed = counters.mPatientsHealed;
    mPatientsMoved = counters.mPatientsMoved;
    mHeartsEarned = counters.mHeartsEarned;
    mBestCombo = counters.mBestCombo;
}
