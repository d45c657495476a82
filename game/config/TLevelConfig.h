#pragma once
// One stage of a level: its duration, goals, expert-mode values, panel
// texts, cutscene and the customers it sends.
#include <memory>
#include <string>
#include <vector>

#include "game/config/TBaseConfig.h"

class IGameApplication;

class TLevelConfig : public TBaseConfig {
public:
    // False without a name or a usable "Customers" list (empty or an odd
    // number of tokens); a pair that does not convert is skipped whole.
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;
    // The hard values in expert mode, asked anew on every call.
    virtual float GetGoalPoints(const std::shared_ptr<IGameApplication>& application) const;
    virtual float GetExpertPoints(const std::shared_ptr<IGameApplication>& application) const;
    // A percentage; 0 outside expert mode.
    virtual float GetPatienceModifier(const std::shared_ptr<IGameApplication>& application) const;

    float mTime = 180.0f;
    float mGoalPoints = 5000.0f;
    float mExpertPoints = 7000.0f;
    float mHardGoalPoints = 5000.0f;
    float mHardExpertPoints = 7000.0f;
    float mHardPatienceModifier = 0.0f;
    // Parallel lists, one entry per accepted pair of "Customers".
    std::vector<float> mCustomerNumbers;
    std::vector<std::string> mCustomerNames;
    std::vector<int> mCustomerCounts;
    std::string mBriefingText;
    std::string mWinText;
    std::string mLoseText;
    std::string mCutscene;
};
