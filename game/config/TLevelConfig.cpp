/*
 * Reads one stage: time, goals with expert-mode variants, panel texts, cutscene and the
 * "Customers" list of number and "Name(count)" pairs kept in three parallel vectors. The getters
 * pick the hard values only when an application is given and reports expert mode; a null
 * application counts as normal mode.
 */
#include "game/config/TLevelConfig.h"

#include "foundation/Strings.h"
#include "game/config/ConfigText.h"
#include "game/shell/IGameApplication.h"
#include "scene/sVar.h"

namespace {

bool IsExpert(const std::shared_ptr<IGameApplication>& application) {
    return application && application->IsExpertMode();
}

}  // namespace

bool TLevelConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!TBaseConfig::Load(variable)) return false;
    variable->GetFloat("Time", mTime, 180.0f);
    variable->GetFloat("GoalPoints", mGoalPoints, 5000.0f);
    variable->GetFloat("ExpertPoints", mExpertPoints, 7000.0f);
    // The hard values default to the normal ones just read, so these reads must come after them:
    // GoalPoints 4000 with no HardGoalPoints gives 4000 in expert mode too.
    variable->GetFloat("HardGoalPoints", mHardGoalPoints, mGoalPoints);
    variable->GetFloat("HardExpertPoints", mHardExpertPoints, mExpertPoints);
    variable->GetFloat("HardPatienceModifier", mHardPatienceModifier, 0.0f);
    variable->GetString("BriefingText", mBriefingText, "");
    variable->GetString("WinText", mWinText, "");
    variable->GetString("LoseText", mLoseText, "");
    variable->GetString("Cutscene", mCutscene, "");

    std::string text;
    variable->GetString("Customers", text, "");
    if (text.empty()) return false;
    std::vector<std::string> tokens;
    Engine::SplitString(text, tokens, ",", true);
    if (tokens.empty() || tokens.size() % 2 != 0) return false;

    mCustomerNumbers.clear();
    mCustomerNames.clear();
    mCustomerCounts.clear();
    for (size_t at = 0; at < tokens.size(); at += 2) {
        float number = 0.0f;
        int count = 0;
        std::string name, countText;
        // Each skip drops the whole pair before any push, so the three vectors stay equal in
        // length.
        if (!ConfigText::TryFloat(tokens[at], number)) continue;
        // Only a split that succeeds with a non-integer count drops the pair; a token that does
        // not split is kept with count 0.
        if (ConfigText::SplitParenthesis(tokens[at + 1], name, countText) &&
            !ConfigText::TryInt(countText, count))
            continue;
        mCustomerNumbers.push_back(number);
        mCustomerNames.push_back(name);
        mCustomerCounts.push_back(count);
    }
    return true;
}

float TLevelConfig::GetGoalPoints(const std::shared_ptr<IGameApplication>& application) const {
    return IsExpert(application) ? mHardGoalPoints : mGoalPoints;
}

float TLevelConfig::GetExpertPoints(const std::shared_ptr<IGameApplication>& application) const {
    return IsExpert(application) ? mHardExpertPoints : mExpertPoints;
}

float TLevelConfig::GetPatienceModifier(
    const std::shared_ptr<IGameApplication>& application) const {
    return IsExpert(application) ? mHardPatienceModifier : 0.0f;
}
