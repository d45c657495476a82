#pragma once
// What the game shell's profiles, profile list, trophies and content lookups
// need of the game application. The application implements it; its text
// operations are the application base's own.
#include <memory>
#include <string>

class TProfileManager;
class TTrophyManager;

class IGameApplication {
public:
    virtual ~IGameApplication() = default;

    // Endless play keeps its own points and hearts.
    virtual bool GetEndlessMode() = 0;
    virtual int GetCurrentLevel() = 0;
    virtual int GetCurrentStage() = 0;
    // The current stage's cutscene has been played.
    virtual bool IsCutsceneShown() = 0;
    // Either may be empty.
    virtual std::shared_ptr<TTrophyManager> GetTrophyManager() = 0;
    virtual std::shared_ptr<TProfileManager> GetProfileManager() = 0;

    // The text of the id; the id itself when the table lacks it.
    virtual std::wstring GetText(const std::string& id) = 0;
    // False when the table lacks the id.
    virtual bool TryGetText(const std::string& id, std::wstring& text) = 0;
    // Reads a properties file into the text table.
    virtual bool LoadProperties(const std::string& fileName, bool reportErrors) = 0;
};
