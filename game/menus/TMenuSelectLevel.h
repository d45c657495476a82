#pragma once
// The map on which the player picks a level and a stage before play. Level
// buttons unlock as the player reaches the levels and act as radio buttons;
// within the selected level the stage buttons unlock as the stages are
// reached, an expert button standing in for a stage finished at the expert
// goal. Paths between the level nodes animate when the selection moves
// forward. Every visit and every return from a dialog rebuilds the map from
// the profile, selecting the highest level and stage reached, so the
// application's level and stage always mirror the checked buttons. Main
// thread only.
#include <memory>
#include <string>

#include "game/shell/TMenuBase.h"

namespace Engine {
class Clip;
}

class TApplication;
class TGameProfile;

class TMenuSelectLevel : public TMenuBase {
public:
    static constexpr int kLevelCount = 5;
    static constexpr int kStageCount = 10;
    // The stage endless play runs.
    static constexpr int kEndlessStage = 10;

    // The registry's factory.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    // The number in a level or stage button's name: the two characters after
    // the five-letter prefix, both decimal digits; -1 for any other name.
    static int ButtonNumber(const std::string& name);

    void OnAttachedToManager(Engine::WidgetManager* manager) override;
    // Becoming the active screen again refreshes the map.
    void SetInactive(bool inactive) override;
    void GetResourceGroups(Engine::ResourceNameList& groups,
                           Engine::ResourceNameList& atlases) override;
    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    void OnCheckChanged(const ControlPtr& control) override;
    void OnKeyDown(int key) override;

    virtual void Refresh();
    // All ten stages of the level were finished at the expert goal.
    virtual bool IsLevelExpert(int level);
    virtual void ResetStageButtons();
    virtual void ShowLevelStages();
    virtual void SelectStage();
    virtual void AnimatePaths(int previousLevel);

    int GetLastClickedLevel() const { return mLastClickedLevel; }

private:
    std::shared_ptr<TApplication> GetGameApplication() const;
    std::shared_ptr<TGameProfile> GetGameProfile() const;
    std::shared_ptr<Engine::Clip> FindRootChild(const std::string& path) const;
    ControlPtr LevelButton(int level) const;
    ControlPtr StageButton(int stage) const;
    ControlPtr ExpertStageButton(int stage) const;
    // Profile values; 0 and false without a profile.
    int LevelReached() const;
    int StageReached(int level) const;
    bool IsStageExpert(int level, int stage) const;
    bool IsEndless() const;
    void SelectMenuMusic() const;
    void UseFirstGameScreen() const;
    void StartPlay();
    void SwitchToMain();

    int mLastClickedLevel = -1;
};
