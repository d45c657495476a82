/*
 * Lists the candidate files of the current module's text tables and loads the ones that exist into
 * the application's text table. It then answers texts, links, level names and cutscene file names
 * through the IGameApplication it was built with. Cutscene lookups combine the application's
 * level, stage and flags with a pak open test.
 */
#include "game/shell/TContentLookups.h"

#include <algorithm>

#include "app/OSServices.h"
#include "app/System.h"
#include "foundation/PakFunctions.h"
#include "foundation/Strings.h"
#include "game/shell/GameDescriptor.h"
#include "game/shell/GameModules.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TProfileManager.h"

std::vector<TTextTableFile> ListTextTableFiles(const GameDescriptor& descriptor,
                                               const std::string& language) {
    // Backslashes become slashes and a trailing slash is added so that folder and name join
    // cleanly. An empty folder stays empty, which gives bare names.
    std::string folder = descriptor.mLocalizationFolder;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (!folder.empty() && folder.back() != '/') folder += '/';

    std::vector<TTextTableFile> files;
    for (const TextTableEntry& table : descriptor.mTextTables) {
        // Optional tables are read without reporting errors. For example, table "Menu" with both
        // variant and top-level flags, folder "loc" and language "fr" lists loc/Menu.xml,
        // loc/Menu_fr.xml, Menu.xml and Menu_fr.xml, in that order.
        const bool report = (table.mFlags & TextTableEntry::kOptional) == 0;
        // With an empty language no variant is listed, even for tables flagged as language
        // variants.
        const bool variant = !language.empty() && (table.mFlags & TextTableEntry::kLanguageVariant);
        const bool topLevel = (table.mFlags & TextTableEntry::kTopLevel) != 0;
        const std::string variantName = table.mName + "_" + language + ".xml";
        files.push_back({folder + table.mName + ".xml", report});
        if (variant) files.push_back({folder + variantName, report});
        if (topLevel) files.push_back({table.mName + ".xml", report});
        if (topLevel && variant) files.push_back({variantName, report});
    }
    return files;
}

void TContentLookups::LoadLocalizedData() {
    std::string language;
    if (const std::shared_ptr<Engine::OSServices> os = Engine::System::GetOSServices()) {
        language = os->GetLanguage();
        // Without OS services the language stays empty, so only the base files of each table are
        // read.
        if (language.empty()) language = os->GetPakLanguage();
    }
    LoadTextTables(language);
}

void TContentLookups::LoadTextTables(const std::string& language) {
    const GameDescriptor* module = GetCurrentGameModule();
    if (!module) return;
    // Each table's candidates are all tested before any of them is read.
    const std::vector<TTextTableFile> candidates = ListTextTableFiles(*module, language);
    // Existence is tested for all candidates in one pass before any load. Missing files are
    // skipped silently, whatever their report flag.
    std::vector<bool> exists;
    for (const TTextTableFile& file : candidates)
        exists.push_back(Engine::PakFileExists(file.mPath.c_str()));
    for (size_t i = 0; i < candidates.size(); ++i)
        if (exists[i])
            mApplication.LoadProperties(candidates[i].mPath, candidates[i].mReportErrors);
}

std::string TContentLookups::GetLocalizedText(const std::string& id) {
    std::wstring text;
    // A missing id yields an empty string, not the id.
    if (!mApplication.TryGetText(id, text)) return std::string();
    return Engine::NarrowString(text);
}

void TContentLookups::ComposeWindowTitle(std::wstring& title) {
    title = mApplication.GetText("COMMON_TITLE");
}

std::string TContentLookups::GetUrlMoreGames() {
    return GetLocalizedText("URL_MORE_GAMES");
}

std::string TContentLookups::GetUrlExtras() {
    return GetLocalizedText("URL_EXTRAS");
}

std::string TContentLookups::GetUrlRateMyApp() {
    return GetLocalizedText("URL_RATE_MY_APP");
}

std::string TContentLookups::GetAnalyticsKey() {
    const std::string key = GetLocalizedText("FLURRY_KEY");
    // A text equal to its own id counts as absent, so the key is empty.
    return key == "FLURRY_KEY" ? std::string() : key;
}

std::string TContentLookups::GetLevelName(int level) {
    // Level 3 gives "Level_03", the same prefix the game profile uses for its keys.
    return Engine::StringPrintf("Level_%02d", level);
}

std::string TContentLookups::GetCutsceneFile() {
    return ExistingCutscene("properties\\cutscene\\Cutscene_%02d_%02d.xml", true);
}

std::string TContentLookups::GetPostCutsceneFile() {
    return ExistingCutscene("properties\\cutscene\\PostCutscene_%02d_%02d.xml", false);
}

std::string TContentLookups::ExistingCutscene(const char* format, bool needsGameProfile) {
    // Only the pre-stage cutscene requires the current profile to be a TGameProfile. A missing
    // profile manager or a missing profile also yields empty.
    if (needsGameProfile) {
        const std::shared_ptr<TProfileManager> profiles = mApplication.GetProfileManager();
        const std::shared_ptr<TProfile> current =
            profiles ? profiles->GetCurrentProfile() : nullptr;
        if (!std::dynamic_pointer_cast<TGameProfile>(current)) return std::string();
    }
    if (mApplication.IsCutsceneShown() || mApplication.GetEndlessMode()) return std::string();
    // Level 2, stage 7 gives properties\cutscene\Cutscene_02_07.xml.
    const std::string name = Engine::StringPrintf(format, mApplication.GetCurrentLevel(),
                                                  mApplication.GetCurrentStage());
    // The file is opened only to test that it exists, then closed at once.
    Engine::PakFileHandle* file = Engine::PakFOpen(name.c_str(), "r");
    if (!file) return std::string();
    Engine::PakFClose(file);
    return name;
}
