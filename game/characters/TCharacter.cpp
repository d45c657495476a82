/*
 * Implements the character's animation side, plus its colour, its log and its setup. Setup
 * collects the clip's "Anim" children into mAnimations. SetAction, SetDirection and
 * SetActionAndDirection record the previous state, then replay the look-up. PlayAnimation hides
 * every animation child and shows the first name that matches from a list built once per action
 * and direction. When nothing matches, it retries with the fallback action. OnAnimationChanged
 * runs only when the action or the direction really changed. PerformAction plays the current clip
 * once and then hands over to CompleteAction.
 */
#include "game/characters/TCharacter.h"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "foundation/Strings.h"
#include "foundation/ConsolePrintf.h"
#include "game/config/TCharacterConfig.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/IGame.h"
#include "scene/Clip.h"

namespace {

// Indexed by the EAction value, so the order must follow the enum; its size is EAction::Count.
const char* const kActionNames[EAction::Count] = {
    "None",       "Idle", "Walk",  "Deny",    "Clean",      "Hit",  "Reception",
    "Pick",       "Joy",  "Sorrow", "Wheelchair", "Room", "GoOut", "Special",
    "SpecialEnd", "Ring", "Wash",  "GetOut",  "Bad"};

// The console sends nothing longer than this.
constexpr size_t kMaxLogLine = 2047;

// The names FindAnimationClip tries, in order, for every action and
// direction: built once, since walkers look them up every frame.
class AnimationNames {
public:
    AnimationNames() {
        // Starts at 1, so action None keeps empty lists and never matches a clip.
        for (uint32_t action = 1; action < EAction::Count; ++action) {
            const std::string base = std::string("Anim") + kActionNames[action];
            for (uint32_t direction = 0; direction < 16; ++direction) {
                auto& names = mNames[action][direction];
                names.push_back(base + TCharacter::GetDirectionName(direction));
                // Masking out the Up and Down bits keeps the horizontal part: UpLeft (6) also
                // tries "...Left".
                if ((direction & ~12u) != 0)
                    names.push_back(base + TCharacter::GetDirectionName(direction & ~12u));
                // Above 3 a vertical bit is set, and masking out Right and Left keeps it. UpLeft
                // (6) therefore lists "AnimWalkUpLeft", "AnimWalkLeft", "AnimWalkUp", "AnimWalk".
                // For Right (1) and Up (4) the own name appears twice, which only costs a second
                // failed look-up.
                if (direction > 3)
                    names.push_back(base + TCharacter::GetDirectionName(direction & ~3u));
                names.push_back(base);
            }
            mOddNames[action].push_back(base);
        }
    }
    // Empty for action 0 or an action without a name.
    const std::vector<std::string>& Get(uint32_t action, uint32_t direction) const {
        static const std::vector<std::string> none;
        if (action == 0 || action >= EAction::Count) return none;
        // Directions 16 and above fall back to the bare "Anim" + action name.
        if (direction >= 16) return mOddNames[action];
        return mNames[action][direction];
    }

private:
    std::array<std::array<std::vector<std::string>, 16>, EAction::Count> mNames;
    // Directions above 15 have no name and reduce to none: "Anim" + action.
    std::array<std::vector<std::string>, EAction::Count> mOddNames;
};

const AnimationNames& Names() {
    // A function-local static, built on first use rather than at start-up.
    static const AnimationNames names;
    return names;
}

}  // namespace

TCharacter::TCharacter() = default;

TCharacter::~TCharacter() = default;

const char* TCharacter::GetActionName(uint32_t action) {
    // An action at or beyond Count gives an empty name instead of reading past the table.
    return action < EAction::Count ? kActionNames[action] : "";
}

const char* TCharacter::GetDirectionName(uint32_t direction) {
    switch (direction) {
    case 1: return "Right";
    case 2: return "Left";
    case 4: return "Up";
    case 8: return "Down";
    case 5: return "UpRight";
    case 6: return "UpLeft";
    case 9: return "DownRight";
    case 10: return "DownLeft";
    default: return "";
    }
}

Engine::Color TCharacter::ColorFromIndex(int32_t index) {
    switch (index) {
    case 1: return Engine::Color(220, 15, 0, 255);
    case 2: return Engine::Color(25, 180, 0, 255);
    case 3: return Engine::Color(0, 50, 190, 255);
    case 4: return Engine::Color(255, 200, 0, 255);
    case 5: return Engine::Color(0, 218, 255, 255);
    // Index 0 and anything outside 1 to 5 give opaque white.
    default: return Engine::Color(255, 255, 255, 255);
    }
}

void TCharacter::Log(int level, const TCharacter* character, const char* format, ...) {
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    const std::string message = Engine::VFormatString(format, args);
    va_end(args);

    std::string name = "<unnamed>";
    int count = 0;
    if (character != nullptr) {
        // An unnamed clip or a null character keeps "<unnamed>" and a count of 0.
        if (character->mClip) name = character->mClip->GetName();
        const long holders = character->mSelf.use_count();
        // use_count counts the shared owners. Subtracting one leaves the other holders, and an
        // expired self gives 0 rather than -1.
        count = holders > 0 ? static_cast<int>(holders - 1) : 0;
    }
    char number[16];
    // "%2d" pads to two columns; 16 bytes holds any int with its sign.
    std::snprintf(number, sizeof number, "%2d", count);
    std::string line = name + "(" + number + "): " + message;
    if (line.size() > kMaxLogLine) line.resize(kMaxLogLine);
    // The line goes in as an argument to "%s", so a '%' in a clip name or message is not read as a
    // format.
    Engine::ConsolePrintf(level, "%s", line.c_str());
}

std::shared_ptr<IGame> TCharacter::GetOwner() const {
    return mOwner.lock();
}

bool TCharacter::Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                       const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) {
    mSelf = self;
    mOwner = owner;
    mClip = clip;
    mConfig = config;
    // Every state field is reset, so Setup can be called again on a used character.
    mAction = mPreviousAction = EAction::None;
    mDirection = mPreviousDirection = EDirection::Right;
    mWalking = mWalkPaused = 0;
    mOnArrive = nullptr;
    mWaitingForElevator = mRidingElevator = mBusy = 0;
    mHitWidth = mHitHeight = 0.0f;
    mRectangleHit = 0;
    mAnimations.clear();
    if (mClip) {
        for (const ClipPtr& child : mClip->GetChildren()) {
            const std::string& name = child->GetName();
            // Only children named "Anim..." are kept. A later child with the same name replaces
            // the earlier one in the map.
            if (!name.empty() && name.compare(0, 4, "Anim") == 0) mAnimations[name] = child;
        }
    }
    StartVariantCycles(mClip);
    // Still returns true: a missing record is not fatal.
    if (!mConfig) Log(3, this, "No configuration record: walking at the default speed");
    return true;
}

float TCharacter::GetSpeed() const {
    return mConfig ? mConfig->GetSpeed() : 1.0f;
}

void TCharacter::SetActionAndDirection(uint32_t action, uint32_t direction, uint32_t fallback) {
    bool changed = false;
    // GetAction is virtual, so a derived class's reported action decides whether this counts as a
    // change.
    if (action != GetAction()) {
        mPreviousAction = mAction;
        mAction = action;
        changed = true;
    }
    if (direction != mDirection) {
        mPreviousDirection = mDirection;
        mDirection = direction;
        changed = true;
    }
    // The look-up runs every time: later moods and climates change the clips.
    PlayAnimation(action, direction, fallback);
    if (changed) OnAnimationChanged();
}

void TCharacter::SetAction(uint32_t action, uint32_t fallback) {
    const bool changed = action != GetAction();
    if (changed) {
        mPreviousAction = mAction;
        mAction = action;
    }
    PlayAction(action, fallback);
    if (changed) OnAnimationChanged();
}

void TCharacter::SetDirection(uint32_t direction) {
    const bool changed = direction != mDirection;
    if (changed) {
        mPreviousDirection = mDirection;
        mDirection = direction;
    }
    // Replays the current action with no fallback, so a direction without a matching clip leaves
    // every animation hidden.
    PlayAnimation(GetAction(), direction, 0);
    if (changed) OnAnimationChanged();
}

TCharacter::ClipPtr TCharacter::GetAnimationClip() {
    // AdjustAnimationClip lets derived classes substitute a clip; the base returns it as is.
    return AdjustAnimationClip(mAnimationClip);
}

TCharacter::ClipPtr TCharacter::FindAnimationClip(uint32_t action, uint32_t direction) const {
    // The first name in the list that exists wins. Facing UpLeft with only "AnimWalkUp" and
    // "AnimWalk" present returns "AnimWalkUp".
    for (const std::string& name : Names().Get(action, direction)) {
        const auto found = mAnimations.find(name);
        if (found != mAnimations.end()) return found->second;
    }
    return nullptr;
}

bool TCharacter::TryPlayAnimation(uint32_t action, uint32_t direction) {
    // Everything is hidden first, so this method leaves only the chosen clip shown.
    for (const auto& animation : mAnimations) HideAnimationClip(animation.second);
    // None counts as success, with no clip shown and no current clip.
    if (action == EAction::None) {
        mAnimationClip.reset();
        return true;
    }
    mAnimationClip = FindAnimationClip(action, direction);
    // No match leaves all clips hidden and the current clip null.
    if (!mAnimationClip) return false;
    ShowAnimationClip(mAnimationClip);
    return true;
}

bool TCharacter::PlayAnimation(uint32_t action, uint32_t direction, uint32_t fallback) {
    if (TryPlayAnimation(action, direction)) return true;
    // The retry passes fallback 0, so at most two actions are tried.
    return fallback != 0 && PlayAnimation(fallback, direction, 0);
}

bool TCharacter::PlayAction(uint32_t action, uint32_t fallback) {
    return PlayAnimation(action, mDirection, fallback);
}

bool TCharacter::StopAnimation() {
    return PlayAction(EAction::None, 0);
}

void TCharacter::ShowAnimationClip(const ClipPtr& clip) {
    if (clip) clip->Show(true);
}

void TCharacter::HideAnimationClip(const ClipPtr& clip) {
    if (clip) clip->Show(false);
}

void TCharacter::PerformAction(uint32_t follow, Callback callback) {
    if (mOnActionDone) {
        // A pending callback is run, not dropped, before a new action replaces it. It is moved out
        // first so that it does not see itself still pending.
        Callback earlier = std::move(mOnActionDone);
        mOnActionDone = nullptr;
        earlier();
    }
    mOnActionDone = std::move(callback);
    // The animation may outlive the character.
    const std::weak_ptr<TCharacter> weak = mSelf;
    // The follow action is captured now, and the clip is taken through AdjustAnimationClip.
    PlayClipAnimationOnce(GetAnimationClip(), [weak, follow] {
        if (const auto character = weak.lock()) character->CompleteAction(follow);
    });
}

void TCharacter::CompleteAction(uint32_t action) {
    // The follow action is set before the callback runs, so the callback sees it. None keeps the
    // current action.
    if (action != EAction::None) SetAction(action, 0);
    if (!mOnActionDone) return;
    // Cleared before running, so the callback may start another PerformAction.
    Callback done = std::move(mOnActionDone);
    mOnActionDone = nullptr;
    done();
}

uint32_t TCharacter::DirectionFromVector(const Engine::Vector2& vector) const {
    const Engine::Vector2 n = vector.Normalized();
    // A vector that does not normalise to roughly unit length, such as a degenerate one, faces
    // Right.
    if (n.LengthSquared() < 0.5f) return EDirection::Right;
    // Left or Right comes from the sign of x, plus Up or Down when |y/x| exceeds 0.1919. (1, 0.1)
    // gives Right, while (1, 0.3) gives Right|Down = 9, DownRight. Negative y gives Up.
    uint32_t direction = n.x < 0.0f ? EDirection::Left : EDirection::Right;
    // A vertical vector (x = 0) is steep.
    if (n.y != 0.0f && (n.x == 0.0f || std::fabs(n.y / n.x) > 0.1919f))
        direction |= n.y < 0.0f ? EDirection::Up : EDirection::Down;
    return direction;
}

void TCharacter::SetColor(int32_t index) {
    // Stores the index for GetColor, then tints the whole clip tree with its colour.
    mColor = index;
    TintClipTree(mClip, ColorFromIndex(index));
}
