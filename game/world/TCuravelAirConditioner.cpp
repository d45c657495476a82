/*
 * Models a breakdown-prone air conditioner found by clip name in the current scene. Init wires the
 * clips and the fan rotator, reads the working-time bounds from a scene variable, and draws the
 * first working time. Each Update counts that time down. Below zero, the fan gets the run-down
 * rate and the unit stays broken, showing lightning and the heat overlay, until Repair restarts
 * the fan and draws a new time.
 */
#include "game/world/TCuravelAirConditioner.h"

#include <cmath>

#include "foundation/CRandom.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/IGame.h"
#include "game/shell/TGameBase.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRotator.h"
#include "scene/sVar.h"

namespace {

// Fan rate set at breakdown; the spin-up rate that Repair sets has the opposite sign.
constexpr float kRunDownRate = 0.51f;
constexpr float kSpinUpRate = -0.431f;
// Share of the base speed that a repaired fan restarts at: a base speed of 2.0 restarts at 1.3.
constexpr float kRestartShare = 0.65f;

}  // namespace

std::shared_ptr<TCuravelAirConditioner> TCuravelAirConditioner::Create(
    const std::weak_ptr<IGame>& owner) {
    auto conditioner = std::make_shared<TCuravelAirConditioner>();
    if (!conditioner->Init(conditioner, owner)) return nullptr;
    return conditioner;
}

TCuravelAirConditioner::~TCuravelAirConditioner() = default;

bool TCuravelAirConditioner::Init(const std::weak_ptr<TCuravelAirConditioner>& self,
                                  const std::weak_ptr<IGame>& owner) {
    mSelf = self;
    mOwner = owner;
    const std::shared_ptr<IGame> game = owner.lock();
    const std::shared_ptr<TMenuBase> screen = game ? game->GetScreen() : nullptr;
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    // Any missing link from owner to screen, scene or root clip fails Init; mSelf and mOwner are
    // already stored by then.
    if (!root) return false;

    mClip = root->FindChild("AirConditioner");
    mHeatOverlay = root->FindChild("HeatOverlay");
    if (!mClip || !mHeatOverlay) return false;
    mHeatOverlay->Show(false);

    const ClipPtr animation = mClip->FindChild("Animation");
    mLightning = mClip->FindChild("Lightning");
    if (!animation || !mLightning) return false;
    mLightning->Show(false);

    mFan = std::dynamic_pointer_cast<Engine::TRotator>(animation->GetTransModifier());
    if (!mFan) return false;
    mBaseSpeed = mFan->GetSpeed();

    if (animation->GetChildCount() == 0 ||
        !Engine::GetClipContentAs<Engine::TImageExRenderable>(animation->GetChildAt(0)))
        return false;

    // The clip's name plus "Def" names both the screen control that must exist and the scene
    // variable holding the working-time bounds, type and group.
    const std::string name = mClip->GetName() + "Def";
    if (!screen->GetControl(name)) return false;

    const auto variable = scene->GetVariables().find(name);
    if (variable == scene->GetVariables().end() || !variable->second) return false;
    const Engine::sVar& settings = *variable->second;
    float penalty = -1.0f;  // read; nothing depends on it
    std::string typeText;
    std::string groupText;
    settings.GetFloat("min_working_time", mMinWorkingTime, -1.0f);
    settings.GetFloat("max_working_time", mMaxWorkingTime, -1.0f);
    settings.GetFloat("penalty", penalty, -1.0f);
    settings.GetString("type", typeText, "Normal");
    settings.GetString("group", groupText, "");
    mType = ParseType(typeText);
    uint32_t group = 0;
    ParseBitMask(groupText, group, 0xFFFFFFFFu);

    // The unit only exists on stages whose group mask shares at least one bit with the configured
    // group.
    if ((group & scene->GetGroupMask()) == 0) return false;
    // Written as negated comparisons so that NaN fails too; a bound left at -1 fails here.
    if (!(mMinWorkingTime >= 0.0f) || !(mMaxWorkingTime >= 0.0f)) return false;

    DrawWorkingTime();
    mBroken = 0;
    mBreakdownSoundPlayed = 0;
    return true;
}

void TCuravelAirConditioner::DrawWorkingTime() {
    // The shared 15-bit generator over 32766: its top value lands just past
    // the maximum.
    const double r = static_cast<double>(Engine::Rand());
    // Linear in the draw: with bounds 10 and 20, r = 0 gives 10 and r = 16383 gives about 15.
    mWorkingTime = static_cast<float>(
        static_cast<double>(mMinWorkingTime) +
        (r / 32766.0) * (static_cast<double>(mMaxWorkingTime) - mMinWorkingTime));
}

void TCuravelAirConditioner::Update(float dt) {
    if (mBroken == 0) {
        mWorkingTime -= dt;
        // An overshooting frame still breaks the unit: 0.3 left and dt 0.5 give -0.2, so it breaks
        // this frame.
        if (mWorkingTime < 0.0f) {
            if (mFan) mFan->SetRate(kRunDownRate);
            mBroken = 1;
        }
    }
    // Ends the spin-up after a repair.
    if (mBroken == 0 && mFan && std::fabs(mFan->GetSpeed()) > std::fabs(mBaseSpeed)) {
        // Sign is ignored: once the speed's magnitude passes the base speed's, the fan is set to
        // exactly the base speed and its rate to zero.
        mFan->SetSpeed(mBaseSpeed);
        mFan->SetRate(0.0f);
    }
    if (mBroken != 0) {
        if (mLightning) mLightning->Show(true);
        if (mHeatOverlay) mHeatOverlay->Show(true);
        // Lightning and overlay are re-shown on every broken frame, but the flag limits the sound
        // to once per breakdown.
        if (mBreakdownSoundPlayed == 0) {
            mBreakdownSoundPlayed = 1;
            PlaySound("SOUND_H_AIR_COND_BROKEN");
        }
    }
}

void TCuravelAirConditioner::Repair() {
    if (mBroken == 0) return;
    if (mFan) {
        float speed = mBaseSpeed * kRestartShare;
        // A fan still turning faster than the restart speed keeps its speed, so a repair never
        // slows it. With base 2.0, a current speed of 1.5 stays 1.5, while 0.4 jumps to 1.3.
        if (std::fabs(mFan->GetSpeed()) > std::fabs(speed)) speed = mFan->GetSpeed();
        mFan->SetSpeed(speed);
        mFan->SetRate(kSpinUpRate);
    }
    mBroken = 0;
    // Clearing the flag lets the next breakdown play its sound again.
    mBreakdownSoundPlayed = 0;
    PlaySound("SOUND_H_REQUEST_DONE");
    DrawWorkingTime();
    if (mLightning) mLightning->Show(false);
    if (mHeatOverlay) mHeatOverlay->Show(false);
}

void TCuravelAirConditioner::PlaySound(const char* name) const {
    const std::shared_ptr<IGame> game = mOwner.lock();
    const auto screen = game ? std::dynamic_pointer_cast<TGameBase>(game->GetScreen()) : nullptr;
    // Silent when the owner has gone or its screen is not a TGameBase.
    if (screen) screen->PlaySound(name);
}

int32_t TCuravelAirConditioner::ParseType(const std::string& text) {
    // Case-sensitive, so "cold" parses as Normal.
    if (text == "Cold") return EAirConditionerType::Cold;
    if (text == "Hot") return EAirConditionerType::Hot;
    return EAirConditionerType::Normal;
}

std::string TCuravelAirConditioner::GetTypeName(int32_t type) {
    switch (type) {
        case EAirConditionerType::Normal: return "Normal";
        case EAirConditionerType::Cold: return "Cold";
        case EAirConditionerType::Hot: return "Hot";
        default: return "Default";
    }
}
