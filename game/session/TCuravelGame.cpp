/*
 * Runs a stage's game screen. Init stores the current level's name, and GetResourceGroups adds
 * that name as both a resource group and an atlas. Initialise sets the stage's group mask on the
 * scene, loads the level file and creates the session, which is handed a pointer to mFailure so it
 * can write a reason. With no session, the screen logs the failure and posts a switch to the main
 * menu as a command. After that, every tick, pointer event, key and control click goes to the
 * session while one is held.
 */
#include "game/session/TCuravelGame.h"

#include <cstdio>

#include "app/System.h"
#include "game/session/LevelBuildError.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TContentLookups.h"
#include "game/shell/TMenuManager.h"
#include "resources/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

// The recreate function captures the screen file by value, so a rebuilt screen is made again
// through Create with the same file.
std::shared_ptr<TMenuBase> TCuravelGame::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto screen = std::make_shared<TCuravelGame>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

// Endless play takes precedence over the stage. Stage 3 gives 1 << 3 = 8, while stage -1 or 31
// gives bit 31. Endless play sets bit 10, the same bit as stage 10.
uint32_t TCuravelGame::GetStageGroupMask(bool endless, int stage) {
    if (endless) return 1u << 10;
    if (stage < 0 || stage > 30) return 1u << 31;
    return 1u << stage;
}

std::string TCuravelGame::GetLevelFile(const std::string& levelName) {
    return "properties\\level\\" + levelName + ".xml";
}

// The session is released before the level's group is deleted, so it is gone by then. The group is
// deleted only when the resource manager is an Engine::ResourceManager.
TCuravelGame::~TCuravelGame() {
    mSession.reset();
    if (const auto resources = std::dynamic_pointer_cast<Engine::ResourceManager>(
            Engine::System::GetResourceManager()))
        resources->DeleteGroup(GetLevelName());
}

// The scene file passed in is dropped. Without an application, level 0's name is used.
void TCuravelGame::Init(const std::weak_ptr<TMenuBase>& self,
                        const std::shared_ptr<IGameApplication>& application,
                        const std::string& /*sceneFile*/, RecreateFunction recreate) {
    TGameBase::Init(self, application, std::string(), std::move(recreate));
    SetLevelName(TContentLookups::GetLevelName(application ? application->GetCurrentLevel() : 0));
}

void TCuravelGame::GetResourceGroups(Engine::ResourceNameList& groups,
                                     Engine::ResourceNameList& atlases) {
    TGameBase::GetResourceGroups(groups, atlases);
    // The level's group and atlas are added after the base's entries.
    groups.push_back(GetLevelName());
    atlases.push_back(GetLevelName());
}

void TCuravelGame::Initialise() {
    TGameBase::Initialise();
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::string file = GetLevelFile(GetLevelName());
    bool loaded = false;
    if (scene) {
        // The mask is set before Load, so the load runs under the stage's mask.
        scene->SetGroupMask(GetStageGroupMask(application && application->GetEndlessMode(),
                                              application ? application->GetCurrentStage() : 0));
        loaded = scene->Load(file);
    }
    // The buttons are created whether or not the level loaded.
    CreateButtons();
    // The reason is cleared before Create, which may write a new one through the pointer.
    mFailure.clear();
    // A failed load gives, for example, "Level 'properties\level\X.xml' cannot be played: the file
    // does not load (…)", with empty parentheses when there is no scene.
    if (loaded)
        mSession = TCuravelImpl::Create(GetSelf<TGameBase>(), &mFailure);
    else
        mFailure = TLevelBuildError(file, "the file does not load (" +
                                              (scene ? scene->GetLastError() : std::string()) + ")")
                       .what();
    // This also covers a load that succeeded but gave no session.
    if (!mSession) LeaveUnplayableLevel();
}

void TCuravelGame::LeaveUnplayableLevel() {
    // This is the fallback used when the session creation left no reason.
    if (mFailure.empty()) mFailure = "the level cannot be played";
    WriteGameplayLog("%s", mFailure.c_str());
    std::fprintf(stderr, "%s\n", mFailure.c_str());
    // Not from inside the attach that runs this: the next frame's commands.
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const auto commands = application ? application->GetCommandManager() : nullptr;
    if (!commands) return;
    const std::weak_ptr<IGameApplication> weak = application;
    // The command holds only a weak pointer, so it does not keep the application alive. If the
    // application is gone when the command runs, nothing happens. Without a command manager, the
    // failure is logged but the screen never leaves.
    commands->AddCommand(
        [weak] {
            const std::shared_ptr<IGameApplication> app = weak.lock();
            if (const auto menus = app ? app->GetMenuManager() : nullptr)
                menus->SwitchTo(EMenuId::ID_MAIN);
        },
        0.0f, 0.0f);
}

void TCuravelGame::OnDetachedFromManager(Engine::WidgetManager* manager) {
    TGameBase::OnDetachedFromManager(manager);
    // The session is dropped after the base detaches, so GetSession is empty from here on.
    mSession.reset();
}

void TCuravelGame::TickTimed(float seconds) {
    TGameBase::TickTimed(seconds);
    // Held: the update may end up closing this screen.
    if (const std::shared_ptr<TCuravelImpl> session = mSession) session->Update(seconds);
}

void TCuravelGame::Render(Engine::Graphics& g) {
    TGameBase::Render(g);
    const std::shared_ptr<IGameApplication> application = GetApplication();
    // Endless play draws the scene alone, with no time or goal bar.
    if (application && application->GetEndlessMode()) return;
    DrawTimeBar(g);
    DrawGoalBar(g);
}

void TCuravelGame::OnPointerMove(int x, int y) {
    // The session sees the move before the base.
    if (const std::shared_ptr<TCuravelImpl> session = mSession) session->OnMouseMove(x, y);
    TGameBase::OnPointerMove(x, y);
}

void TCuravelGame::OnPointerDown(int x, int y, int buttonIndex, int clickCount) {
    if (const std::shared_ptr<TCuravelImpl> session = mSession)
        session->OnMouseDown(x, y, buttonIndex);
    TGameBase::OnPointerDown(x, y, buttonIndex, clickCount);
}

void TCuravelGame::OnPointerUp(int x, int y, int buttonIndex, int clickCount) {
    if (const std::shared_ptr<TCuravelImpl> session = mSession)
        session->OnMouseUp(x, y, buttonIndex);
    TGameBase::OnPointerUp(x, y, buttonIndex, clickCount);
}

void TCuravelGame::OnPointerDrag(int x, int y) {
    // A drag counts as a move, so both the session and the base receive it.
    OnPointerMove(x, y);
}

void TCuravelGame::OnControlClick(const ControlPtr& control) {
    // The base never sees control clicks; without a session they are dropped.
    if (const std::shared_ptr<TCuravelImpl> session = mSession) session->OnControlClick(control);
}

void TCuravelGame::OnKeyDown(int key) {
    // The base handles the key before the session; key-up goes to the session only.
    TGameBase::OnKeyDown(key);
    if (const std::shared_ptr<TCuravelImpl> session = mSession) session->OnKeyDown(key);
}

void TCuravelGame::OnKeyUp(int key) {
    if (const std::shared_ptr<TCuravelImpl> session = mSession) session->OnKeyUp(key);
}
