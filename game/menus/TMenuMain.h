#pragma once
// The title menu: starts career or endless play, deletes the profile after a
// confirmation (touch layout), opens the external offers, and decides which
// start-up dialogs come first (the damaged-profile report, the mandatory
// first profile, the difficulty). The main menu stays in the screen history,
// so one object sees many visits: its pending start is cleared as soon as it
// is used, while "first show done" stays set.
#include <memory>

#include "game/shell/TMenuBase.h"

namespace Particles {
class ParticleManager;
}

class TMenuMain : public TMenuBase {
public:
    void OnAttachedToManager(Engine::WidgetManager* manager) override;
    void Tick() override;
    void TickTimed(float seconds) override;
    void Render(Engine::Graphics& g) override;
    void SetInactive(bool inactive) override;
    void RenderOverlay(Engine::Graphics& g) override;
    void GetResourceGroups(Engine::ResourceNameList& groups,
                           Engine::ResourceNameList& atlases) override;
    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    void OnControlEnter(const ControlPtr& control) override;
    void OnKeyDown(int key) override;
    // The once-only start-up step.
    virtual void OnFirstShow();

    void UpdateWelcomeText();
    void UpdateProfileNameButton();
    void ApplyTouchLayout();
    void OnResetConfirmed();

    bool IsStartPending() const { return mStartPending; }
    bool IsFirstShowDone() const { return mFirstShowDone; }

private:
    // The current player's name; one blank when empty or without a player.
    std::wstring PlayerName() const;
    // Opens the difficulty question when the current player has not chosen.
    void AskDifficultyIfNeeded();
    void SelectMenuMusic();

    bool mStartPending = false;
    bool mFirstShowDone = false;
    std::shared_ptr<Particles::ParticleManager> mParticles;
};
