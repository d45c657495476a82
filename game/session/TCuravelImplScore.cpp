// Goals, score, upgrade affordability, point effects and the victory
// firework.
#include "foundation/Color.h"
#include "game/characters/TCuravelNurse.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TUpgradeConfig.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TGameProfile.h"
#include "game/world/TCuravelPointEffect.h"
#include "scene/TCommandManager.h"

namespace {

// Screen position of the goal point effects and the goal firework.
const float kGoalX = 500.0f;
const float kGoalY = 350.0f;
const Engine::Color kGoalColor(255, 154, 10, 255);
const int32_t kGoalReachedKind = 12;
const int32_t kExpertReachedKind = 13;

}  // namespace

// Without a level config the goal is 0, which CheckGoals counts as reached at any score of zero or
// more.
float TCuravelImpl::GetGoalPoints() {
    const auto level = mConfig ? mConfig->GetLevelConfig() : nullptr;
    return level ? level->GetGoalPoints(GetApplication()) : 0.0f;
}

float TCuravelImpl::GetExpertPoints() {
    const auto level = mConfig ? mConfig->GetLevelConfig() : nullptr;
    return level ? level->GetExpertPoints(GetApplication()) : 0.0f;
}

// Level time is 0 without a level config.
float TCuravelImpl::GetLevelTime() {
    const auto level = mConfig ? mConfig->GetLevelConfig() : nullptr;
    return level ? level->mTime : 0.0f;
}

// Awards at most one milestone per call, the goal before the expert mark: with goal 1000, expert
// 2000 and a score of 2500, the goal fires on this call and the expert mark on the next.
void TCuravelImpl::CheckGoals() {
    const float score = GetScoreAsFloat();
    const char* particles = nullptr;
    int32_t kind = 0;
    int effects = 0;
    const char* line = nullptr;
    if (GetGoalPoints() <= score && !mGoalReached) {
        mGoalReached = true;
        particles = "PARTICLE_H_FIREWORKS";
        kind = kGoalReachedKind;
        // Number of large point effects: one for the goal, two for the expert mark.
        effects = 1;
        line = " \tGoal Reached!";
    } else if (GetExpertPoints() <= score && !mExpertReached) {
        mExpertReached = true;
        particles = "PARTICLE_H_FIREWORKS2";
        kind = kExpertReachedKind;
        effects = 2;
        line = " \tExpert Reached!";
    } else {
        return;
    }
    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    if (screen) screen->PlaySound("SOUND_H_FIREWORKS");
    // The particles are queued with zero timing values; through the weak pointer, a screen gone by
    // then spawns nothing.
    if (mCommands) {
        const std::weak_ptr<TGameBase> weakScreen = screen;
        const std::string name = particles;
        mCommands->AddCommand(
            [weakScreen, name] {
                if (const auto target = weakScreen.lock())
                    target->SpawnSceneParticles(name, kGoalX, kGoalY);
            },
            0.0f, 0.0f);
    }
    for (int i = 0; i < effects; ++i) {
        // A level without the template still gets its sound, firework and log.
        if (const auto effect = CreatePointEffect(kGoalX, kGoalY, "LargePointEffect"))
            effect->AddPointLine(kind, kGoalColor);
    }
    WriteGameplayLog("%s", line);
}

// The budget is the profile's banked level points plus the nurse's unbanked ones: 300 + 150 = 450
// buys a 400 tier. It is false without a config, when self has expired, or when no available
// upgrade has a next tier within the budget.
bool TCuravelImpl::CanBuyUpgrade() {
    const std::shared_ptr<TGameProfile> profile = GetProfile();
    const int budget =
        (profile ? profile->GetCurrentLevelPoints() : 0) + (mNurse ? mNurse->GetPoints() : 0);
    const std::shared_ptr<TCuravelImpl> self = mSelf.lock();
    if (!mConfig || !self) return false;
    for (const auto& entry : mConfig->GetUpgrades()) {
        const std::shared_ptr<TUpgradeConfig>& upgrade = entry.second;
        if (!upgrade || !upgrade->IsAvailable(self)) continue;
        const std::shared_ptr<TUpgrade> next = upgrade->GetNextUpgrade();
        if (next && next->mPrice <= budget) return true;
    }
    return false;
}

std::shared_ptr<TPointEffect> TCuravelImpl::CreatePointEffect(float x, float y) {
    return CreatePointEffect(x, y, "PointEffect");
}

std::shared_ptr<TPointEffect> TCuravelImpl::CreatePointEffectAt(const Engine::Vector2& position) {
    return CreatePointEffect(position.x, position.y);
}

// The effect is kept in mPointEffects only when Init succeeds; otherwise, or when self has
// expired, the result is null.
std::shared_ptr<TPointEffect> TCuravelImpl::CreatePointEffect(float x, float y,
                                                              const std::string& templateName) {
    const std::shared_ptr<TCuravelImpl> self = mSelf.lock();
    if (!self) return nullptr;
    auto effect = std::make_shared<TCuravelPointEffect>();
    if (!effect->Init(self, self, x, y, templateName)) return nullptr;
    mPointEffects.push_back(effect);
    return effect;
}

void TCuravelImpl::SpawnVictoryParticles(const std::shared_ptr<Engine::Scene>& scene) {
    struct Burst {
        float delay;
        float x;
        float y;
    };
    // Three bursts; the last argument passed to AddCommand is 0.8 and 1.2 for the first two and 0
    // for the third.
    static const Burst kBursts[] = {{0.8f, 100.0f, 350.0f}, {1.2f, 900.0f, 150.0f},
                                    {0.0f, 512.0f, 550.0f}};
    if (!mCommands) return;
    const std::weak_ptr<TGameBase> weakScreen = mScreen;
    const std::weak_ptr<Engine::Scene> weakScene = scene;
    // Weak pointers make a burst spawn nothing if the screen or the scene is gone when its command
    // runs.
    for (const Burst& burst : kBursts) {
        const float x = burst.x;
        const float y = burst.y;
        mCommands->AddCommand(
            [weakScreen, weakScene, x, y] {
                const auto target = weakScreen.lock();
                const auto where = weakScene.lock();
                if (target && where) target->SpawnParticles(where, "PARTICLE_H_VICTORY", x, y);
            },
            0.0f, burst.delay);
    }
}
