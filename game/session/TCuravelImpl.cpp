/*
 * Holds the session's creation, teardown, game-interface accessors and small helpers that post
 * state changes and move clips. Create builds the session, gives it its weak self before
 * BuildScene, and turns any std::exception from the build into an empty result plus the message.
 * Screen, scene, application and profile are all reached through the weak screen pointer and come
 * back empty once the screen is gone. Callbacks made by Bind and BindState hold only the weak
 * self, so commands queued on the command manager do nothing after the session is destroyed.
 */
#include "game/session/TCuravelImpl.h"

#include <boost/lexical_cast.hpp>

#include "foundation/ParameterStrings.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/config/TCuravelConfig.h"
#include "game/session/LevelBuildError.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelRoom.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "scene/sVar.h"

namespace {

// The element at `index`; empty out of range.
template <class T>
std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, int index) {
    // A negative index is rejected before the cast to size_t. For example, -1 or 3 in a
    // three-element list gives empty, and 2 gives the last element.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
}

}  // namespace

std::shared_ptr<TCuravelImpl> TCuravelImpl::Create(const std::shared_ptr<TGameBase>& screen,
                                                   std::string* error) {
    try {
        auto session = std::make_shared<TCuravelImpl>();
        session->SetScreen(screen);
        // Bind and BindState copy mSelf, so it is set before the build; anything the build binds
        // then gets a weak self that can lock.
        session->SetSelf(session);
        session->BuildScene();
        return session;
    } catch (const std::exception& failure) {
        // The message is written only when a destination is given. Exceptions not derived from
        // std::exception are not caught here.
        if (error != nullptr) *error = failure.what();
        return nullptr;
    }
}

TCuravelImpl::TCuravelImpl() {
    // A new session starts with empty level content, the same state Teardown leaves.
    Reset();
}

TCuravelImpl::~TCuravelImpl() {
    Teardown();
}

void TCuravelImpl::Teardown() {
    Engine::ReportEvent("LEVEL", "");
    SetState(ECuravelState::None);
    // During destruction the screen may already be gone; then the controls are only dropped from
    // the session's containers, not removed from a screen.
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    if (screen) {
        for (const auto& entry : mControls) screen->RemoveControl(entry.second);
        // Shadowed controls were also put on the screen, so they are removed alongside the map's
        // controls.
        for (const ControlPtr& control : mShadowedControls) screen->RemoveControl(control);
    }
    mControls.clear();
    mShadowedControls.clear();
    mActions.clear();
    // The store writes the upgrade levels back when it goes.
    mConfig.reset();
    // Characters are released before Reset empties the content, so their mutual references are cut
    // while the session still holds them.
    ReleaseCharacters();
    Reset();
    // Posted callbacks and stored requests may hold objects that hold the
    // session's objects; they go with it.
    mRequests.clear();
    mPointEffects.clear();
}

std::shared_ptr<TMenuBase> TCuravelImpl::GetScreen() {
    return mScreen.lock();
}

void TCuravelImpl::SetScreen(const std::shared_ptr<TGameBase>& screen) {
    mScreen = screen;
}

std::shared_ptr<Engine::Scene> TCuravelImpl::GetScene() {
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    return screen ? screen->GetScene() : nullptr;
}

std::shared_ptr<IGameApplication> TCuravelImpl::GetApplication() {
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    return screen ? screen->GetApplication() : nullptr;
}

std::shared_ptr<TGameProfile> TCuravelImpl::GetProfile() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    // Empty when there is no application, no profile manager, no current profile, or a current
    // profile that is not a TGameProfile.
    return std::dynamic_pointer_cast<TGameProfile>(profiles ? profiles->GetCurrentProfile()
                                                            : nullptr);
}

std::shared_ptr<TConfig> TCuravelImpl::GetConfig() {
    return mConfig;
}

std::shared_ptr<TPlayerCharacter> TCuravelImpl::GetNurse() {
    return mNurse;
}

std::shared_ptr<TElevator> TCuravelImpl::GetObjectAt(int index) {
    return At(mElevators, index);
}

std::shared_ptr<TCuravelDoctor> TCuravelImpl::GetDoctor(int index) {
    return At(mDoctors, index);
}

void TCuravelImpl::StoreObject(const std::string& key, const std::shared_ptr<TRequest>& request) {
    mRequests[key].push_back(request);
}

const std::deque<std::shared_ptr<TRequest>>* TCuravelImpl::GetRequestQueue(
    const std::string& name) const {
    const auto found = mRequests.find(name);
    // A pointer into the map's node. It stays valid across later inserts, but not after mRequests
    // is cleared, as Teardown does.
    return found == mRequests.end() ? nullptr : &found->second;
}

void TCuravelImpl::DiscardObject(const std::shared_ptr<void>&) {}

void TCuravelImpl::ShowInGameMenu() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus =
        application ? application->GetMenuManager() : nullptr;
    if (!menus) return;
    const int32_t top = menus->GetTopScreenId();
    const bool overGame = top == EModuleScreen::ID_CURAVEL_GAME;
    // For example, in Shop with the upgrade dialog on top, the menu opens; in Play with the same
    // dialog on top, it does not.
    if ((mState == ECuravelState::Play && overGame) ||
        (mState == ECuravelState::Shop && (overGame || top == EMenuId::ID_UPGRADE_DIALOG)))
        menus->ShowDialog(EMenuId::ID_IN_GAME);
}

void TCuravelImpl::Restart() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    if (!application) return;
    // Only application flags are set here; switching to the game screen is left to the
    // application.
    application->SetCutsceneShown(true);
    application->SetGameScreenId(EModuleScreen::ID_CURAVEL_GAME);
}

void TCuravelImpl::AddPoints(int32_t points) {
    if (mNurse) mNurse->AddPoints(points);
}

std::function<void()> TCuravelImpl::Bind(void (TCuravelImpl::*method)()) {
    const std::weak_ptr<TCuravelImpl> weak = mSelf;
    return [weak, method] {
        // Once the session is destroyed, lock fails and the call does nothing.
        if (const std::shared_ptr<TCuravelImpl> session = weak.lock()) ((*session).*method)();
    };
}

std::function<void()> TCuravelImpl::BindState(int state) {
    const std::weak_ptr<TCuravelImpl> weak = mSelf;
    return [weak, state] {
        if (const std::shared_ptr<TCuravelImpl> session = weak.lock()) session->SetState(state);
    };
}

void TCuravelImpl::OpenShop() {
    // The state change is posted rather than made directly, so it runs when the command manager
    // does, not inside the caller. Without a command manager, nothing happens.
    if (mCommands) mCommands->AddCommand(BindState(ECuravelState::Shop), 0.0f, 0.0f);
}

void TCuravelImpl::FinishStage() {
    if (mCommands) mCommands->AddCommand(BindState(ECuravelState::StageEnd), 0.0f, 0.0f);
}

std::shared_ptr<TCuravelRoom> TCuravelImpl::FindRoom(int roomNumber) {
    const auto found = mRooms.find(roomNumber);
    return found == mRooms.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TCuravelRoom>> TCuravelImpl::GetRoomsWithIndex(int floor) {
    std::vector<std::shared_ptr<TCuravelRoom>> rooms;
    // mRooms is ordered by room number, so the result comes out in ascending room number; empty
    // entries are skipped.
    for (const auto& entry : mRooms)
        if (entry.second && entry.second->GetFloorNumber() == floor) rooms.push_back(entry.second);
    return rooms;
}

int TCuravelImpl::GetRequestPoints(const std::string& kind) {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    if (!scene) return 0;
    const auto& variables = scene->GetVariables();
    const auto found = variables.find("RequestPoints");
    // A missing variable, an empty one, or one without fields gives 0 before any lookup of the
    // kind.
    if (found == variables.end() || !found->second || !found->second->mFields ||
        found->second->mFields->empty())
        return 0;
    std::string text;
    found->second->GetString(kind.c_str(), text, std::string());
    // The whole text as a decimal int, as the configuration converts.
    try {
        // The whole text must convert: "12" gives 12, while "12a" or "" throw and give 0.
        return boost::lexical_cast<int>(text);
    } catch (const boost::bad_lexical_cast&) {
        return 0;
    }
}

void TCuravelImpl::OnAirConditionerChanged(bool working) {
    for (const auto& paramedic : mParamedics)
        if (paramedic) paramedic->SetAirConditionerWorking(working);
    if (mNurse) mNurse->SetAirConditionerWorking(working);
}

void TCuravelImpl::OnDepartmentChanged(const std::shared_ptr<TCuravelDepartment>& department) {
    if (department) department->PlayComboParticles();
}

void TCuravelImpl::TClipMove::Step(float dt) {
    if (!mClip || mDuration <= 0.0f) return;
    // Each step moves the share dt/duration of the offset. For example, offset (100, 0), duration
    // 2 and dt 0.5 move the clip 25 along x.
    mClip->MoveBy(mOffset.x * (dt / mDuration), mOffset.y * (dt / mDuration));
}

void TCuravelImpl::StartClipMove(const ClipPtr& clip, const Engine::Vector2& start,
                                 const Engine::Vector2& end, float duration) {
    if (!clip) return;
    // The clip is put at the start first, so the offset below is measured from the position the
    // clip reports after that.
    clip->SetWorldPositionV(start);
    // With no duration or no command manager, the clip jumps straight to the end point.
    if (duration <= 0.0f || !mCommands) {
        clip->SetWorldPositionV(end);
        return;
    }
    auto move = std::make_shared<TClipMove>();
    move->mClip = clip;
    move->mEnd = end;
    move->mDuration = duration;
    const Engine::Vector2 from = clip->GetWorldPositionV();
    move->mOffset = Engine::Vector2(end.x - from.x, end.y - from.y);
    // The lambda shares ownership of the move, keeping the clip alive while the command runs.
    mCommands->AddProgressCommand([move](float dt) { move->Step(dt); }, duration, 0.0f);
}

int TCuravelImpl::GetScore() {
    // Without a nurse, the score is the banked points alone.
    return (mNurse ? mNurse->GetPoints() : 0) + mBankedPoints;
}

void TCuravelImpl::OnControlClick(const ControlPtr& control) {
    // Only the retry button is handled; every other control is ignored here.
    if (control && control->mName == "RetryButton") Restart();
}
