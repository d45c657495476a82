#pragma once
// The compiled-in record of one game module: its names and folders, its text
// tables and screens, and the settings the application and the profile list
// read from it. A module fills one statically and registers it (GameModules.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IGameApplication;
class TMenuBase;
class TProfile;

// One text table of the module. Bit 0 of the flags: parse errors are not
// reported; bit 1: a language variant is looked for too; bit 2: the table is
// looked for at the top level too.
struct TextTableEntry {
    enum FLAGS : int32_t { kOptional = 1, kLanguageVariant = 2, kTopLevel = 4 };
    std::string mName;
    int32_t mFlags = 0;
};

// The application is the game's TApplication, seen through its interface.
using TScreenFactory = std::function<std::shared_ptr<TMenuBase>(
    const std::shared_ptr<IGameApplication>&, const std::string&)>;

// One screen of the module; the kind becomes the screen registry's flag bits.
struct ScreenDescriptor {
    int32_t mId = 0;
    std::string mName;
    std::string mScreenFile;
    int32_t mKind = 0;
    TScreenFactory mFactory;
};

using TProfileFactory = std::function<std::shared_ptr<TProfile>(
    const std::shared_ptr<IGameApplication>&, const std::wstring&)>;

struct GameDescriptor {
    std::string mModuleName;
    std::string mProductName;
    std::string mPublisher;
    std::string mDataFolder;
    int32_t mGameNumber = 0;
    std::string mLocalizationFolder;
    std::vector<TextTableEntry> mTextTables;
    std::vector<ScreenDescriptor> mScreens;
    int32_t mFirstGameScreenId = 0;
    int32_t mMaxProfileNameLength = 0;
    bool mProfileNameAllowsWhiteSpace = false;
    TProfileFactory mProfileFactory;
    bool mEscapeEnabled = false;
    bool mConfirmExit = false;
    const char* mIconPath = nullptr;
};

void AddDescriptorTextTable(GameDescriptor& descriptor, const std::string& name, int32_t flags);
void AddDescriptorScreen(GameDescriptor& descriptor, int32_t id, const std::string& name,
                         const std::string& screenFile, int32_t kind, TScreenFactory factory);
