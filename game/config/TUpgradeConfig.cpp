/*
 * Reads an upgradeable record's level list and tracks the bought level. Load takes
 * "GlobalUpgrades" over "Upgrades", ReadLevels cuts the list into entries ending at ")", and
 * ReadLevel turns each entry into a TUpgrade with its price, options, value set and clip set. All
 * level getters pass through ValidateLevel, so an out-of-range mCurrentLevel reads as no level.
 * IsAvailable follows dependency names through the store's upgrade map and checks clips and group
 * masks against the game scene.
 */
#include "game/config/TUpgradeConfig.h"

#include "foundation/ConsolePrintf.h"
#include "foundation/Strings.h"
#include "game/config/ConfigText.h"
#include "game/config/GameLinks.h"
#include "game/config/TClipSet.h"
#include "game/config/TConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TValueSet.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/IGame.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

bool TUpgradeConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!TBaseConfig::Load(variable)) return false;
    mSource = variable;
    mGlobal = false;
    std::string list;
    variable->GetString("GlobalUpgrades", list, "");
    if (!list.empty())
        mGlobal = true;
    else
        variable->GetString("Upgrades", list, "");
    // Without a list the record loads with no levels, and Dependency, Icon, Title and Hint stay
    // unread.
    if (list.empty()) return true;
    variable->GetString("Dependency", mDependency, "");
    variable->GetString("Icon", mIcon, "");
    variable->GetString("Title", mTitle, "");
    variable->GetString("Hint", mHint, "");
    ReadLevels(Engine::TrimString(list, ConfigText::kTrimSet));
    return true;
}

// Entries end at a ")" and are separated by commas: "0,(value=1),150,(...)".
// Text after the last ")" is ignored.
void TUpgradeConfig::ReadLevels(const std::string& list) {
    std::string rest = list;
    for (size_t close = rest.find(')'); close != std::string::npos; close = rest.find(')')) {
        // Trace of "0,(value=1),150,(value=1.5)": the first entry is "0,(value=1)", erasing
        // through the comma after it leaves "150,(value=1.5)", which is read next and, with no
        // comma after its ")", erased to nothing.
        ReadLevel(Engine::TrimString(rest.substr(0, close + 1), ConfigText::kTrimSet));
        const size_t comma = rest.find(',', close);
        rest.erase(0, (comma != std::string::npos ? comma : close) + 1);
    }
}

void TUpgradeConfig::ReadLevel(const std::string& entry) {
    const size_t comma = entry.find(',');
    const size_t open = entry.find('(');
    const size_t close = entry.find(')');
    int price = 0;
    // The price is the text before the first comma, or the whole entry without one; an entry whose
    // price does not convert adds no level.
    if (!ConfigText::TryInt(entry.substr(0, comma), price)) return;

    // Options lie between "(" and the first ")"; without "(" they start at the entry's beginning,
    // so in "150,value=2)" the token "150" is skipped for lacking "=" and value 2 is kept.
    const size_t begin = open != std::string::npos ? open + 1 : 0;
    const std::string parameters =
        close != std::string::npos && close > begin ? entry.substr(begin, close - begin) : "";
    std::vector<float> values;
    std::vector<std::string> clips;
    uint32_t groupMask = 0xFFFFFFFFu;
    std::string title, hint, icon;

    std::vector<std::string> tokens;
    Engine::SplitString(parameters, tokens, ",", true);
    for (const std::string& token : tokens) {
        const size_t equals = token.find('=');
        // Tokens without "=" and unknown keys are ignored; repeated "value" or "clip" keys add
        // entries, while a repeated title, hint or icon keeps the last.
        if (equals == std::string::npos) continue;
        const std::string key = Engine::TrimString(token.substr(0, equals), ConfigText::kTrimSet);
        const std::string value =
            Engine::TrimString(token.substr(equals + 1), ConfigText::kTrimSet);
        if (key == "value")
            values.push_back(ConfigText::ToFloat(value));
        else if (key == "clip")
            clips.push_back(value);
        else if (key == "group")
            ParseBitMask(value, groupMask, 0xFFFFFFFFu);
        else if (key == "title")
            title = value;
        else if (key == "hint")
            hint = value;
        else if (key == "icon")
            icon = value;
    }
    mLevels.push_back(TUpgrade::Create(price, groupMask, title, hint, icon,
                                       TValueSet::Create(values), TClipSet::Create(clips)));
}

int TUpgradeConfig::ValidateLevel(int index) const {
    return index >= 0 && index < static_cast<int>(mLevels.size()) ? index : -1;
}

int TUpgradeConfig::SetLevel(int index) {
    mCurrentLevel = ValidateLevel(index);
    return mCurrentLevel;
}

void TUpgradeConfig::ResetLevel() {
    // Only the first level's price decides: prices -1,100 give level 0, prices 0,100 give none.
    mCurrentLevel = !mLevels.empty() && mLevels.front()->mPrice < 0 ? 0 : -1;
}

int TUpgradeConfig::GetNextPrice() const {
    const auto next = GetNextUpgrade();
    return next ? next->mPrice : -1;
}

int TUpgradeConfig::GetCurrentPrice() const {
    const auto current = GetCurrentUpgrade();
    return current ? current->mPrice : -1;
}

std::shared_ptr<TUpgrade> TUpgradeConfig::GetNextUpgrade() const {
    // From no level (-1) the next is 0; at the last level it is -1, so GetNextPrice answers -1.
    const int level = GetNextLevel();
    return level >= 0 ? mLevels[level] : nullptr;
}

std::shared_ptr<TUpgrade> TUpgradeConfig::GetCurrentUpgrade() const {
    const int level = GetLevel();
    return level >= 0 ? mLevels[level] : nullptr;
}

bool TUpgradeConfig::TryFirstValueOfCurrentLevel(float& value) const {
    const auto current = GetCurrentUpgrade();
    const auto values = current ? current->GetValueSet() : nullptr;
    if (!values || values->mValues.empty()) return false;
    value = values->mValues.front();
    return true;
}

float TUpgradeConfig::FirstValueOfCurrentLevel() const {
    float value = 1.0f;
    TryFirstValueOfCurrentLevel(value);
    return value;
}

void TUpgradeConfig::Apply(const std::shared_ptr<IGame>& game) {
    if (!game) return;
    // Every level is reverted before the current one is applied, so the clips of a level bought
    // earlier are hidden again; with no current level all are only reverted.
    for (const auto& level : mLevels) level->Revert(game);
    if (const auto current = GetCurrentUpgrade()) current->Apply(game);
}

bool TUpgradeConfig::IsAvailable(const std::shared_ptr<IGame>& game) {
    std::set<const TUpgradeConfig*> chain;
    return IsAvailable(game, chain);
}

bool TUpgradeConfig::IsAvailable(const std::shared_ptr<IGame>& game,
                                 std::set<const TUpgradeConfig*>& chain) {
    if (!game) return false;
    const std::shared_ptr<TConfig> store = game->GetConfig();
    if (!store) return false;
    // A record that depends on itself, directly or through others, would
    // recurse without end: level data error, reported once.
    if (!chain.insert(this).second) {
        Engine::ConsolePrintf(3, "Upgrade '%s': dependency cycle, not available\n", mName.c_str());
        return false;
    }
    if (!mDependency.empty()) {
        const auto& upgrades = store->GetUpgrades();
        const auto found = upgrades.find(mDependency);
        // The dependency's mCurrentLevel is compared raw, so any stored index of 0 or more counts
        // as bought.
        if (found == upgrades.end() || !found->second->IsAvailable(game, chain) ||
            found->second->mCurrentLevel < 0)
            return false;
    }
    const std::shared_ptr<Engine::Scene> scene = GetGameScene(game);
    if (!scene) return false;
    const uint32_t sceneMask = scene->GetGroupMask();
    bool available = true;
    // The loop runs to the end, so every clip of every level is checked; one level with group mask
    // 0x2 in a scene with mask 0x1 makes the record unavailable.
    for (const auto& level : mLevels) {
        for (const std::string& name : level->GetClipSet()->mNames)
            if (!TClipSet::FindClip(game, name)) available = false;
        if ((level->mGroupMask & sceneMask) == 0) available = false;
    }
    return available;
}
