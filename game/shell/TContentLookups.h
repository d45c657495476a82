#pragma once
// The application's content lookups: the text tables it loads at start-up,
// localised texts and links, level names and the cutscene files of the
// current stage. They read the current game module, the application's level,
// stage and flags, and the pak layer. Main thread only.
#include <string>
#include <vector>

class IGameApplication;
struct GameDescriptor;

// One file a text table may be read from.
struct TTextTableFile {
    std::string mPath;
    bool mReportErrors = false;
};

// Every candidate file of the descriptor's text tables, in the order they are
// read, whether or not they exist.
std::vector<TTextTableFile> ListTextTableFiles(const GameDescriptor& descriptor,
                                               const std::string& language);

class TContentLookups {
public:
    explicit TContentLookups(IGameApplication& application) : mApplication(application) {}

    // The language of the OS services, else the one found in the pak names.
    void LoadLocalizedData();
    // Reads every existing candidate of the current module's tables.
    void LoadTextTables(const std::string& language);

    // Empty when the table lacks the id; narrowed byte by byte.
    std::string GetLocalizedText(const std::string& id);
    // "COMMON_TITLE"; the id itself when the table lacks it.
    void ComposeWindowTitle(std::wstring& title);
    // Link texts are shipped data, returned as read; only the link opener
    // decides what may be opened.
    std::string GetUrlMoreGames();
    std::string GetUrlExtras();
    std::string GetUrlRateMyApp();
    // Empty also when the text is the id itself.
    std::string GetAnalyticsKey();
    static std::string GetLevelName(int level);
    // The current stage's cutscene file when it exists and is to be shown:
    // never without a game profile, once shown, or in endless play.
    std::string GetCutsceneFile();
    // The same after the stage; the profile is not consulted.
    std::string GetPostCutsceneFile();

private:
    std::string ExistingCutscene(const char* format, bool needsGameProfile);

    IGameApplication& mApplication;
};
