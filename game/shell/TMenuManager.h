#pragma once
// The screen registry and stack: which screens and dialogs the game knows,
// which are open, and the framework's screen stack kept in step. The
// manager's stack changes at once, the framework's through operations queued
// for its next frame step, so a screen closed from its own handler lives on
// until then. Every entry and exit is reported as a "MENU" event. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameDescriptor.h"

class ICutsceneScreen;
class IGameApplication;
class TMenuBase;

struct EMenuId {
    enum TYPE : int32_t {
        ID_NONE = -1,
        ID_BACK = -2,
        ID_NEXT = -3,
        ID_CLOSE = -4,
        ID_MAIN = 0,
        ID_CHOOSE_PROFILE = 1,
        ID_SETTINGS_DIALOG = 2,
        ID_EXIT_DIALOG = 3,
        ID_IN_GAME = 4,
        ID_BREIFING = 5,
        ID_SUMMARY = 6,
        ID_SELECT_LEVEL = 7,
        ID_CREDITS = 8,
        ID_CREATE_PROFILE = 9,
        ID_CUTSCENE = 11,
        ID_CONFIRM_DIALOG = 12,
        ID_UPGRADE_DIALOG = 13,
        ID_INTRO = 14,
        ID_LOADING = 15,
        ID_SKIP_TUTORIAL_DIALOG = 16,
        ID_CHOOSE_DIFFICULTY_DIALOG = 17,
        ID_TRY_EXPERT_MODE_DIALOG = 18,
        ID_REPORT_PROFILE_CORRUPTION_DIALOG = 19,
        ID_CONFIRM_RESET_PROFILE_DIALOG = 20
    };
};

// Runs with the screen a call has just created and pushed.
using TScreenCreated = std::function<void(const std::shared_ptr<TMenuBase>&)>;

struct MenuEntry {
    // Registration flag bits.
    enum FLAGS : int32_t { kCutsceneFirst = 1, kTransient = 2, kOpaque = 4 };

    int32_t mId = 0;
    std::string mName;
    std::string mScreenFile;
    bool mCutsceneFirst = false;
    bool mTransient = false;
    bool mOpaque = false;
    TScreenFactory mFactory;
};

using MenuRegistry = std::vector<MenuEntry>;

struct MenuStackEntry {
    int32_t mId = 0;
    bool mDialog = false;
    std::shared_ptr<TMenuBase> mScreen;
};

class TMenuManager {
public:
    static std::shared_ptr<TMenuManager> Create(const std::shared_ptr<IGameApplication>& application,
                                                int32_t firstId);

    TMenuManager() = default;
    TMenuManager(const TMenuManager&) = delete;
    TMenuManager& operator=(const TMenuManager&) = delete;
    // Leaves the framework's stack alone.
    virtual ~TMenuManager();
    // The visibility pass; the frame time is not used.
    virtual void Update(float frameTime);
    virtual void Start(const std::shared_ptr<TMenuManager>& self,
                       const std::shared_ptr<IGameApplication>& application, int32_t firstId);

    void SwitchTo(int32_t id, const TScreenCreated& onCreated = nullptr);
    void OpenDialog(int32_t id, const std::string& screenFileOverride,
                    const TScreenCreated& onCreated = nullptr);
    void ShowDialog(int32_t id, const TScreenCreated& onCreated = nullptr);
    // Registry names and the four special names; other names do nothing.
    void GoToTarget(const std::string& target, const TScreenCreated& onCreated = nullptr);
    void OpenDialogTarget(const std::string& target, const std::string& screenFileOverride,
                          const TScreenCreated& onCreated = nullptr);
    void ShowDialogTarget(const std::string& target, const TScreenCreated& onCreated = nullptr);

    // Null when the stack is empty.
    const MenuStackEntry* GetTopEntry() const;
    std::shared_ptr<TMenuBase> GetTopScreen() const;
    // The top screen when it is the cutscene screen.
    std::shared_ptr<ICutsceneScreen> GetCurrentCutscene() const;
    // The lowest entry whose screen is not inactive; -1 when none is.
    int32_t GetTopScreenId() const;
    const std::vector<MenuStackEntry>& GetStack() const { return mStack; }
    // Where the "MENU" events go; the framework's event hook by default.
    using EventReporter = std::function<void(const std::string&, const std::string&)>;
    void SetEventReporter(EventReporter reporter) { mReportEvent = std::move(reporter); }
    bool IsEscapeEnabled() const { return mEscapeEnabled; }
    void SetEscapeEnabled(bool enabled) { mEscapeEnabled = enabled; }

    // Filled on the first call from the fixed rows and the current game
    // module's screens; the same list afterwards.
    static const MenuRegistry& RegisterMenus();
    static void AddEntry(MenuRegistry& registry, int32_t id, const std::string& name,
                         const std::string& screenFile, int32_t flags, TScreenFactory factory);
    static const MenuEntry* FindEntryById(int32_t id);
    static const MenuEntry* FindEntryByName(const std::string& name);
    // False for an id that is not registered.
    static bool IsTransient(int32_t id);
    // The same operation under the name other parts of the game use.
    static bool IsKeptOnSwitch(int32_t id) { return IsTransient(id); }
    static bool IsGameScreenId(int32_t id);
    // The registry name of the id; empty when not registered.
    static std::string GetEntryName(int32_t id);

private:
    // Pops the screens above index `keep` (all with -1) on both stacks.
    void RemoveAbove(int keep);
    void Report(const std::string& name, const char* action, bool dialog) const;
    void Push(const MenuEntry& entry, const std::string& screenFile, bool dialog,
              const TScreenCreated& onCreated);

    std::weak_ptr<TMenuManager> mSelf;
    std::weak_ptr<IGameApplication> mApplication;
    std::vector<MenuStackEntry> mStack;
    bool mEscapeEnabled = true;
    EventReporter mReportEvent;
};
