/*
 * FuzzGameApplication answers from four public fields that a target fills before use: `profiles`,
 * `menus`, `gameScreenId` and `cutsceneFile`. Every other query gets a constant. SetGameScreenId
 * ignores its argument, so the screen id a target compares against stays as the target assigned
 * it. A subclass can override SetGameScreenId to record the id instead.
 */
#pragma once
// The game application as fuzz targets' screens reach it: plain answers
// from fields, no trophies, texts that are their own ids, and screens shown
// or hidden directly.
#include <memory>
#include <string>

#include "app/Widget.h"
#include "foundation/Strings.h"
#include "game/shell/IGameApplication.h"

namespace FuzzSupport {

class FuzzGameApplication : public IGameApplication {
public:
    bool GetEndlessMode() override { return false; }
    int GetCurrentLevel() override { return 1; }
    int GetCurrentStage() override { return 1; }
    bool IsCutsceneShown() override { return false; }
    std::shared_ptr<TTrophyManager> GetTrophyManager() override { return nullptr; }
    std::shared_ptr<TProfileManager> GetProfileManager() override { return profiles; }
    // A text id comes back as itself widened, so a text lookup never fails for lack of data.
    std::wstring GetText(const std::string& id) override { return Engine::WidenString(id); }
    bool TryGetText(const std::string&, std::wstring&) override { return false; }
    bool LoadProperties(const std::string&, bool) override { return false; }
    int GetGameScreenId() override { return gameScreenId; }
    // The id is not stored, so `gameScreenId` keeps its assigned value.
    void SetGameScreenId(int) override {}
    std::string GetCutsceneFile() override { return cutsceneFile; }
    void OnExitRequested() override {}
    // A null screen is ignored, not dereferenced.
    void SetScreenShown(Engine::Widget* screen, bool shown) override {
        if (screen != nullptr) screen->SetShown(shown);
    }
    Engine::ScreenManager* GetScreenManager() override { return nullptr; }
    std::shared_ptr<TMenuManager> GetMenuManager() override { return menus; }
    void PlaySoundNamedSimple(const std::string&) override {}

    std::shared_ptr<TProfileManager> profiles;
    std::shared_ptr<TMenuManager> menus;
    // The default id, which targets read back to check where the screen stack ended.
    int gameScreenId = 0x10001;
    std::string cutsceneFile;
};

}  // namespace FuzzSupport
