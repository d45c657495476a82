/*
 * Stores the game's per-player progress as named integer, float and boolean profile values. These
 * cover the level and stage reached, point banks per level with separate endless banks, tutorial
 * and difficulty flags, and per-stage marks. Point and special-point accessors follow the owning
 * application's current level and endless mode. When timing starts or stops, and before each save,
 * the trophy manager is synced with the profile and the summary values CurrentLevel, CurrentStage
 * and PointCount are rewritten.
 */
#include "game/shell/TGameProfile.h"

#include <cstdint>
#include <limits>

#include "foundation/Strings.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TTrophyManager.h"

namespace {

// The career's five levels of ten stages.
constexpr int kCareerLevelCount = 5;

// Level 4 gives "Level_04".
std::string LevelPrefix(int level) {
    return Engine::StringPrintf("Level_%02d", level);
}

// BankKey(2, true) gives "Level_02.Endless.PointCount"; BankKey(2, false) gives
// "Level_02.PointCount".
std::string BankKey(int level, bool endless) {
    return LevelPrefix(level) + (endless ? ".Endless" : "") + ".PointCount";
}

// The flag is appended directly, so tutorial "Intro" with ".Skip" gives "Tutorial.Id.Intro.Skip".
std::string TutorialKey(const std::string& tutorialId, const char* flag) {
    return "Tutorial.Id." + tutorialId + flag;
}

std::shared_ptr<TTrophyManager> TrophiesOf(const TProfile& profile) {
    const std::shared_ptr<IGameApplication> owner = profile.GetOwner();
    // Without an owner there is no trophy manager, and trophy syncing is skipped.
    return owner ? owner->GetTrophyManager() : nullptr;
}

}  // namespace

bool TGameProfile::IsEndless() const {
    const std::shared_ptr<IGameApplication> owner = GetOwner();
    // Without an owner the profile counts as not endless, so the career banks are used.
    return owner && owner->GetEndlessMode();
}

int TGameProfile::CurrentLevel() const {
    const std::shared_ptr<IGameApplication> owner = GetOwner();
    return owner ? owner->GetCurrentLevel() : 0;
}

std::string TGameProfile::LevelPointsKey(int level) const {
    return BankKey(level, IsEndless());
}

std::string TGameProfile::SpecialPointsKey() const {
    return IsEndless() ? "Endless.SpecialPointCount" : "SpecialPointCount";
}

// Sums the non-endless banks of levels 0 to 4, whatever the current mode. The sum is 64-bit and
// then clamped, so two banks at INT_MAX give INT_MAX rather than wrapping.
int TGameProfile::CareerPoints() const {
    int64_t sum = 0;
    for (int level = 0; level < kCareerLevelCount; ++level)
        sum += GetInt(BankKey(level, false), 0);
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void TGameProfile::StoreListedProgress() {
    const int level = GetLevel();
    SetInt("CurrentLevel", level);
    // The stored stage is the one for the profile's own Level value, not the application's current
    // level.
    SetInt("CurrentStage", GetLevelStage(level));
    SetInt("PointCount", CareerPoints());
}

void TGameProfile::StartPlayingTimer() {
    // The base timer starts first, then trophies are loaded from the profile, then the summary
    // values are written.
    TProfile::StartPlayingTimer();
    if (const std::shared_ptr<TTrophyManager> trophies = TrophiesOf(*this))
        trophies->LoadFromProfile();
    StoreListedProgress();
}

void TGameProfile::StopPlayingTimer() {
    // The order is reversed: trophies and the summary are written into the profile before the base
    // timer stops.
    if (const std::shared_ptr<TTrophyManager> trophies = TrophiesOf(*this))
        trophies->StoreToProfile();
    StoreListedProgress();
    TProfile::StopPlayingTimer();
}

void TGameProfile::InitNewProfile() {
    // Zeroes the bank of the application's current level and the special count, under whichever
    // mode (endless or career) is active at that moment.
    TProfile::InitNewProfile();
    SetCurrentLevelPoints(0);
    SetSpecialPointCount(0);
    SetProgress(0.0f);
}

void TGameProfile::OnBeforeSave() {
    if (const std::shared_ptr<TTrophyManager> trophies = TrophiesOf(*this))
        trophies->StoreToProfile();
    StoreListedProgress();
    // Trophies and the summary are written before the base OnBeforeSave runs.
    TProfile::OnBeforeSave();
}

void TGameProfile::SetLevel(int level) {
    SetInt("Level", level);
}
int TGameProfile::GetLevel() {
    return GetInt("Level", 0);
}

void TGameProfile::SetLevelStage(int level, int stage) {
    // Uses no separator or padding: level 3 gives "Level3Stage", unlike the Level_%02d keys.
    SetInt("Level" + std::to_string(level) + "Stage", stage);
}
int TGameProfile::GetLevelStage(int level) {
    return GetInt("Level" + std::to_string(level) + "Stage", 0);
}

void TGameProfile::SetCurrentLevelPoints(int points) {
    SetLevelPoints(points, CurrentLevel());
}
int TGameProfile::GetCurrentLevelPoints() {
    return GetLevelPoints(CurrentLevel());
}

void TGameProfile::SetLevelPoints(int points, int level) {
    // The key depends on endless mode at call time, so one level keeps separate career and endless
    // points.
    SetInt(LevelPointsKey(level), points);
}
int TGameProfile::GetLevelPoints(int level) {
    return GetInt(LevelPointsKey(level), 0);
}

void TGameProfile::SetSpecialPointCount(int count) {
    // Reads and writes switch key with endless mode, just as the level banks do.
    SetInt(SpecialPointsKey(), count);
}
int TGameProfile::GetSpecialPointCount() {
    return GetInt(SpecialPointsKey(), 0);
}

void TGameProfile::SetProgress(float progress) {
    SetFloat("Progress", progress);
}
float TGameProfile::GetProgress() {
    return GetFloat("Progress", 0.0f);
}

void TGameProfile::SetExpertMode(bool expert) {
    // Written as the integer 1 or 0 and read back through GetBool.
    SetInt("ExpertMode", expert ? 1 : 0);
}
bool TGameProfile::GetExpertMode() {
    return GetBool("ExpertMode", false);
}

bool TGameProfile::GetTutorialSkipped(const std::string& tutorialId) {
    return GetBool(TutorialKey(tutorialId, ".Skip"), false);
}
void TGameProfile::SetTutorialFlags(const std::string& tutorialId, bool skip, bool asked) {
    // Both flags are always written together.
    SetBool(TutorialKey(tutorialId, ".Skip"), skip);
    SetBool(TutorialKey(tutorialId, ".Asked"), asked);
}
bool TGameProfile::GetTutorialAsked(const std::string& tutorialId) {
    return GetBool(TutorialKey(tutorialId, ".Asked"), false);
}

bool TGameProfile::GetAllTutorialsSkipped() {
    return GetBool("Tutorial.All.Skip", false);
}
void TGameProfile::SetAllTutorialsFlags(bool skip, bool asked) {
    // These all-tutorial flags are separate from the per-id tutorial keys.
    SetBool("Tutorial.All.Skip", skip);
    SetBool("Tutorial.All.Asked", asked);
}
bool TGameProfile::GetAllTutorialsAsked() {
    return GetBool("Tutorial.All.Asked", false);
}

bool TGameProfile::GetDifficultySelected() {
    return GetBool("DifficultySelected", false);
}
void TGameProfile::SetDifficultySelected(bool selected) {
    SetBool("DifficultySelected", selected);
}

void TGameProfile::SetStageExpert(int level, int stage, bool expert) {
    // Level 1, stage 5 gives "Level_01.Stage5.Expert".
    SetBool(LevelPrefix(level) + ".Stage" + std::to_string(stage) + ".Expert", expert);
}
bool TGameProfile::GetStageExpert(int level, int stage) {
    return GetBool(LevelPrefix(level) + ".Stage" + std::to_string(stage) + ".Expert", false);
}

void TGameProfile::SetStageComplete(int level, int stage, bool complete) {
    // Level 1, stage 5 gives "Level1Stage5Complete", without the padding of the expert keys.
    SetBool("Level" + std::to_string(level) + "Stage" + std::to_string(stage) + "Complete",
            complete);
}

void TGameProfile::SetSpecialStageVisited(bool visited) {
    SetBool("SpecialStageVisited", visited);
}
bool TGameProfile::GetSpecialStageVisited() {
    return GetBool("SpecialStageVisited", false);
}

void TGameProfile::SetSpecialStageMinimumPoints(int points) {
    SetInt("SpecialStageMinimumPoints", points);
}
int TGameProfile::GetSpecialStageMinimumPoints() {
    return GetInt("SpecialStageMinimumPoints", 0);
}

void TGameProfile::SetExpertInRow(int count) {
    SetInt("ExpertInRow", count);
}
int TGameProfile::GetExpertInRow() {
    return GetInt("ExpertInRow", 0);
}

void TGameProfile::SetExpertInRowAsked(bool asked) {
    SetBool("ExpertInRowAsked", asked);
}
bool TGameProfile::GetExpertInRowAsked() {
    return GetBool("ExpertInRowAsked", false);
}

void TGameProfile::SetRateMyAppStage(int stage) {
    // The stage is written as given, with no range check.
    SetInt("RateMyAppStage", stage);
}
