#pragma once
// The game screen of a stage: loads the level scene under the stage's group
// mask, creates the level session over it and forwards every frame, pointer
// event, key and control click to the session while there is one. A level
// that cannot be played leaves no session: the screen logs why and returns
// to the main menu. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "game/shell/TGameBase.h"

class TCuravelImpl;

class TCuravelGame : public TGameBase {
public:
    // The factory of EModuleScreen::ID_CURAVEL_GAME; the file is ignored.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);
    // Bit n for stage n, bit 10 in endless play, bit 31 for a stage outside
    // 0..30.
    static uint32_t GetStageGroupMask(bool endless, int stage);
    // "properties\level\<level name>.xml".
    static std::string GetLevelFile(const std::string& levelName);

    // Deletes the level's resource group.
    ~TCuravelGame() override;

    void OnDetachedFromManager(Engine::WidgetManager* manager) override;
    void TickTimed(float seconds) override;
    void Render(Engine::Graphics& g) override;
    void OnPointerMove(int x, int y) override;
    void OnPointerDown(int x, int y, int buttonIndex, int clickCount) override;
    void OnPointerUp(int x, int y, int buttonIndex, int clickCount) override;
    void OnPointerDrag(int x, int y) override;
    // The level's group, to load and to release with the screen.
    void GetResourceGroups(Engine::ResourceNameList& groups,
                           Engine::ResourceNameList& atlases) override;
    // The game base's with an empty scene file; stores the level name.
    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    // Loads the level and creates the session.
    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;

    // The HUD bars over the scene, outside endless play.
    virtual void DrawTimeBar(Engine::Graphics& g);
    virtual void DrawGoalBar(Engine::Graphics& g);

    // Empty before Initialise, after detach and when the level failed.
    const std::shared_ptr<TCuravelImpl>& GetSession() const { return mSession; }
    // Why the level could not be played; empty otherwise.
    const std::string& GetFailure() const { return mFailure; }

private:
    // Logs the failure and posts the return to the main menu.
    void LeaveUnplayableLevel();

    std::shared_ptr<TCuravelImpl> mSession;
    std::string mFailure;
};
