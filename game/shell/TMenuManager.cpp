/*
 * Keeps the menu screens as a stack and moves between them by numeric id or by name. A registry,
 * built once from the fixed rows and the current game module's screens, maps each id to a name,
 * screen file, flags and factory. SwitchTo replaces the top-level screen after closing open
 * dialogs and dropping transient screens, while OpenDialog stacks a dialog over it. Both report
 * enter and leave events and push new screens to the framework's screen manager. Update then
 * decides, from the top of the stack down, which screens are shown.
 */
#include "game/shell/TMenuManager.h"

#include "app/ScreenManager.h"
#include "foundation/ParameterStrings.h"
#include "game/shell/GameModules.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/MenuScreenInterfaces.h"
#include "game/shell/TMenuBase.h"

namespace {

// A class not registered yet makes a plain screen on the row's file, so
// every factory of the registry answers a screen.
std::shared_ptr<TMenuBase> OrPlainScreen(std::shared_ptr<TMenuBase> screen,
                                         const std::shared_ptr<IGameApplication>& application,
                                         const std::string& screenFile) {
    return screen ? screen : TMenuBase::CreatePlain(application, screenFile);
}

// Each fixed row's factory first asks the game's screen factory for its id.
TScreenFactory ScreenClass(int32_t id) {
    return [id](const std::shared_ptr<IGameApplication>& application, const std::string& file) {
        return OrPlainScreen(CreateGameScreen(id, application, file), application, file);
    };
}

// A module row with no factory always falls back to a plain screen.
TScreenFactory ModuleScreen(const TScreenFactory& factory) {
    return [factory](const std::shared_ptr<IGameApplication>& application,
                     const std::string& file) {
        return OrPlainScreen(factory ? factory(application, file) : nullptr, application, file);
    };
}

// Example: "LEVEL_GAME" ends with "_GAME"; a tail longer than the text never matches.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One fixed registry row; flags combine the MenuEntry bits that AddEntry decodes.
struct FixedRow {
    int32_t id;
    const char* name;
    const char* file;
    int32_t flags;
};

constexpr int32_t kOpaque = MenuEntry::kOpaque;
constexpr int32_t kTransient = MenuEntry::kTransient;

// These rows are registered before module screens, so when a module reuses an id the fixed row is
// found first. The ID_CUTSCENE factory receives an empty file name.
const FixedRow kFixedRows[] = {
    {EMenuId::ID_MAIN, "ID_MAIN", "properties/menu/MenuMain.xml", 0},
    {EMenuId::ID_CHOOSE_PROFILE, "ID_CHOOSE_PROFILE", "properties/menu/MenuChooseProfile.xml",
     kOpaque},
    {EMenuId::ID_SETTINGS_DIALOG, "ID_SETTINGS_DIALOG", "properties/menu/MenuSettingsDialog.xml", 0},
    {EMenuId::ID_EXIT_DIALOG, "ID_EXIT_DIALOG", "properties/menu/MenuExitDialog.xml", 0},
    {EMenuId::ID_IN_GAME, "ID_IN_GAME", "properties/menu/MenuInGame.xml", 0},
    {EMenuId::ID_BREIFING, "ID_BREIFING", "properties/menu/MenuBriefing.xml", 0},
    {EMenuId::ID_SUMMARY, "ID_SUMMARY", "properties/menu/MenuSummary.xml", 0},
    {EMenuId::ID_SELECT_LEVEL, "ID_SELECT_LEVEL", "properties/menu/MenuSelectLevel.xml", 0},
    {EMenuId::ID_CREDITS, "ID_CREDITS", "properties/menu/MenuCredits.xml", kOpaque},
    {EMenuId::ID_CREATE_PROFILE, "ID_CREATE_PROFILE", "properties/menu/MenuCreateProfileDialog.xml",
     0},
    {EMenuId::ID_CONFIRM_DIALOG, "ID_CONFIRM_DIALOG", "properties/menu/MenuConfirmDialog.xml", 0},
    {EMenuId::ID_CONFIRM_RESET_PROFILE_DIALOG, "ID_CONFIRM_RESET_PROFILE_DIALOG",
     "properties/menu/MenuConfirmResetProfileDialog.xml", 0},
    {EMenuId::ID_UPGRADE_DIALOG, "ID_UPGRADE_DIALOG", "properties/menu/MenuUpgradeDialog.xml", 0},
    {EMenuId::ID_INTRO, "ID_INTRO", "properties/menu/MenuIntro.xml", 0},
    {EMenuId::ID_LOADING, "ID_LOADING", "properties/menu/MenuLoading.xml", kOpaque},
    {EMenuId::ID_SKIP_TUTORIAL_DIALOG, "ID_SKIP_TUTORIAL_DIALOG",
     "properties/menu/MenuSkipTutorialDialog.xml", kTransient},
    {EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG, "ID_CHOOSE_DIFFICULTY_DIALOG",
     "properties/menu/MenuChooseDifficultyDialog.xml", kTransient},
    {EMenuId::ID_TRY_EXPERT_MODE_DIALOG, "ID_TRY_EXPERT_MODE_DIALOG",
     "properties/menu/MenuTryExpertModeDialog.xml", kTransient},
    {EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG, "ID_REPORT_PROFILE_CORRUPTION_DIALOG",
     "properties/menu/MenuReportProfileCorruptionDialog.xml", kTransient},
    {EMenuId::ID_CUTSCENE, "ID_CUTSCENE", "", kTransient},
};

}  // namespace

std::shared_ptr<TMenuManager> TMenuManager::Create(
    const std::shared_ptr<IGameApplication>& application, int32_t firstId) {
    std::shared_ptr<TMenuManager> manager = std::make_shared<TMenuManager>();
    manager->Start(manager, application, firstId);
    return manager;
}

TMenuManager::~TMenuManager() = default;

void TMenuManager::Start(const std::shared_ptr<TMenuManager>& self,
                         const std::shared_ptr<IGameApplication>& application, int32_t firstId) {
    // The weak self and the application are stored before the first switch, which needs the
    // application to push the screen.
    mSelf = self;
    mApplication = application;
    mEscapeEnabled = true;
    SwitchTo(firstId);
}

const MenuRegistry& TMenuManager::RegisterMenus() {
    // Filled on the first call only; later calls return the same list even if the game module
    // changes. The list does not grow after this fill, so pointers returned by the finders stay
    // valid.
    static MenuRegistry registry;
    static bool filled = false;
    if (filled) return registry;
    filled = true;
    for (const FixedRow& row : kFixedRows)
        AddEntry(registry, row.id, row.name, row.file, row.flags, ScreenClass(row.id));
    if (const GameDescriptor* module = GetCurrentGameModule()) {
        for (const ScreenDescriptor& screen : module->mScreens)
            AddEntry(registry, screen.mId, screen.mName, screen.mScreenFile, screen.mKind,
                     ModuleScreen(screen.mFactory));
    }
    return registry;
}

void TMenuManager::AddEntry(MenuRegistry& registry, int32_t id, const std::string& name,
                            const std::string& screenFile, int32_t flags, TScreenFactory factory) {
    MenuEntry entry;
    entry.mId = id;
    entry.mName = name;
    entry.mScreenFile = screenFile;
    // The flags are independent bits; for example, kOpaque alone sets only mOpaque.
    entry.mCutsceneFirst = (flags & MenuEntry::kCutsceneFirst) != 0;
    entry.mTransient = (flags & MenuEntry::kTransient) != 0;
    entry.mOpaque = (flags & MenuEntry::kOpaque) != 0;
    entry.mFactory = std::move(factory);
    registry.push_back(std::move(entry));
}

// Linear scan in registry order; the first match wins.
const MenuEntry* TMenuManager::FindEntryById(int32_t id) {
    for (const MenuEntry& entry : RegisterMenus())
        if (entry.mId == id) return &entry;
    return nullptr;
}

const MenuEntry* TMenuManager::FindEntryByName(const std::string& name) {
    for (const MenuEntry& entry : RegisterMenus())
        if (entry.mName == name) return &entry;
    return nullptr;
}

bool TMenuManager::IsTransient(int32_t id) {
    const MenuEntry* entry = FindEntryById(id);
    return entry != nullptr && entry->mTransient;
}

bool TMenuManager::IsGameScreenId(int32_t id) {
    const MenuEntry* entry = FindEntryById(id);
    return entry != nullptr && EndsWith(entry->mName, "_GAME");
}

std::string TMenuManager::GetEntryName(int32_t id) {
    const MenuEntry* entry = FindEntryById(id);
    return entry != nullptr ? entry->mName : std::string();
}

// Example: "ID_MAIN" with "enter" for a dialog gives "id=ID_MAIN;action=enter;kind=dialog". When
// mReportEvent is set, it is used instead of Engine::ReportEvent.
void TMenuManager::Report(const std::string& name, const char* action, bool dialog) const {
    std::string text = "id=" + name + ";action=" + action;
    if (dialog) text += ";kind=dialog";
    if (mReportEvent)
        mReportEvent("MENU", text);
    else
        Engine::ReportEvent("MENU", text);
}

// Special ids are resolved first. ID_NEXT becomes the game screen id the application remembers,
// and ID_CLOSE asks the application to exit.
void TMenuManager::SwitchTo(int32_t id, const TScreenCreated& onCreated) {
    const std::shared_ptr<IGameApplication> application = mApplication.lock();
    if (id == EMenuId::ID_NEXT) {
        if (!application) return;
        id = application->GetGameScreenId();
    }
    if (id == EMenuId::ID_CLOSE) {
        if (application) application->OnExitRequested();
        return;
    }
    const MenuStackEntry* top = GetTopEntry();
    // Back over a dialog closes only that dialog.
    if (id == EMenuId::ID_BACK && top != nullptr && top->mDialog) {
        ShowDialog(EMenuId::ID_BACK);
        return;
    }
    const std::string previous = top != nullptr ? GetEntryName(top->mId) : std::string();
    // Open dialogs are closed one by one before any switch.
    if (top != nullptr && top->mDialog) {
        ShowDialog(EMenuId::ID_BACK);
        // The recursion repeats until no dialog is on top, then switches with the original id.
        SwitchTo(id, onCreated);
        return;
    }
    const MenuEntry* entry = FindEntryById(id);
    // Unknown non-negative ids are ignored. Negative ids without an entry continue, so the stack
    // is still trimmed.
    if (id >= 0 && entry == nullptr) return;

    // start is the highest index that may stay. Back starts below the top. A non-transient id
    // already on the stack is reused in place; a transient one is replaced, starting below it.
    const int count = static_cast<int>(mStack.size());
    int start = count - 1;
    bool reused = false;
    if (id == EMenuId::ID_BACK) {
        if (count == 0) return;
        start = count - 2;
    } else {
        for (int i = 0; i < count; ++i) {
            if (mStack[static_cast<size_t>(i)].mId != id) continue;
            reused = !IsTransient(id);
            start = reused ? i : i - 1;
            break;
        }
    }
    // keep is the highest non-transient index at or below start, or -1 if there is none. Example:
    // stack MAIN, SELECT_LEVEL, CUTSCENE and a switch to CREDITS gives start 2 and keep 1, so the
    // transient cutscene is removed before CREDITS is pushed.
    int keep = -1;
    for (int i = start; i >= 0; --i) {
        if (!IsTransient(mStack[static_cast<size_t>(i)].mId)) {
            keep = i;
            break;
        }
    }
    RemoveAbove(keep);
    // A reused screen becomes the top again without being recreated, and onCreated is not called.
    if (reused) {
        if (!previous.empty()) Report(previous, "leave", false);
        Report(entry->mName, "enter", false);
        return;
    }

    // For a cutscene-first game screen, while the application reports its cutscene unshown: the
    // game id is stored, the cutscene screen is pushed and given the script, and ID_NEXT later
    // resolves to the stored id.
    if (application && entry != nullptr && entry->mCutsceneFirst && IsGameScreenId(id)) {
        const std::string cutscene = application->GetCutsceneFile();
        if (!cutscene.empty() && !application->IsCutsceneShown()) {
            application->SetGameScreenId(id);
            SwitchTo(EMenuId::ID_CUTSCENE);
            if (const std::shared_ptr<ICutsceneScreen> screen = GetCurrentCutscene())
                screen->SetScript(cutscene, 1);
            return;
        }
    }
    // Negative ids stop here, after trimming; only real entries are reported and pushed.
    if (id < 0 || entry == nullptr) return;
    if (!previous.empty()) Report(previous, "leave", false);
    Report(entry->mName, "enter", false);
    Push(*entry, entry->mScreenFile, false, onCreated);
}

// Like SwitchTo, but stacks the new screen as a dialog without closing what lies below it.
void TMenuManager::OpenDialog(int32_t id, const std::string& screenFileOverride,
                              const TScreenCreated& onCreated) {
    const std::shared_ptr<IGameApplication> application = mApplication.lock();
    if (id == EMenuId::ID_NEXT) {
        if (!application) return;
        id = application->GetGameScreenId();
    }
    if (id == EMenuId::ID_CLOSE) {
        if (application) application->OnExitRequested();
        return;
    }
    const MenuStackEntry* top = GetTopEntry();
    // Back with a plain screen on top becomes a normal back switch; with nothing on top it is
    // ignored.
    if (id == EMenuId::ID_BACK) {
        if (top == nullptr) return;
        if (!top->mDialog) {
            SwitchTo(EMenuId::ID_BACK);
            return;
        }
    }
    const MenuEntry* entry = FindEntryById(id);
    if (id >= 0 && entry == nullptr) return;
    // Opening the dialog that is already on top does nothing.
    if (top != nullptr && top->mId == id) return;
    if (id == EMenuId::ID_BACK) {
        Report(GetEntryName(top->mId), "leave", true);
        // Removes only the top dialog.
        RemoveAbove(static_cast<int>(mStack.size()) - 2);
        return;
    }
    if (id < 0 || entry == nullptr) return;
    Report(entry->mName, "enter", true);
    // An override file lets one registry entry be shown with a different screen file.
    Push(*entry, screenFileOverride.empty() ? entry->mScreenFile : screenFileOverride, true,
         onCreated);
}

void TMenuManager::ShowDialog(int32_t id, const TScreenCreated& onCreated) {
    OpenDialog(id, std::string(), onCreated);
}

namespace {

// The special names, in the order they are compared.
const std::pair<const char*, int32_t> kSpecialTargets[] = {
    {"ID_BACK", EMenuId::ID_BACK},
    {"ID_NONE", EMenuId::ID_NONE},
    {"ID_NEXT", EMenuId::ID_NEXT},
    {"ID_CLOSE", EMenuId::ID_CLOSE},
};

// Exact, case-sensitive match against kSpecialTargets.
bool FindSpecialTarget(const std::string& target, int32_t& id) {
    for (const auto& special : kSpecialTargets) {
        if (target != special.first) continue;
        id = special.second;
        return true;
    }
    return false;
}

}  // namespace

// Registry names are tried before the special names; onCreated is passed on only for registry
// entries.
void TMenuManager::GoToTarget(const std::string& target, const TScreenCreated& onCreated) {
    int32_t id = 0;
    if (const MenuEntry* entry = FindEntryByName(target))
        SwitchTo(entry->mId, onCreated);
    else if (FindSpecialTarget(target, id))
        SwitchTo(id);
}

void TMenuManager::OpenDialogTarget(const std::string& target,
                                    const std::string& screenFileOverride,
                                    const TScreenCreated& onCreated) {
    int32_t id = 0;
    if (const MenuEntry* entry = FindEntryByName(target))
        OpenDialog(entry->mId, screenFileOverride, onCreated);
    else if (FindSpecialTarget(target, id))
        id == EMenuId::ID_CLOSE ? ShowDialog(id) : OpenDialog(id, screenFileOverride);
}

void TMenuManager::ShowDialogTarget(const std::string& target, const TScreenCreated& onCreated) {
    OpenDialogTarget(target, std::string(), onCreated);
}

void TMenuManager::Update(float /*frameTime*/) {
    const std::shared_ptr<IGameApplication> application = mApplication.lock();
    if (!application) return;
    // Over a copy: a screen's show operation may open or close screens.
    const std::vector<MenuStackEntry> stack = mStack;
    bool visible = true;
    bool opaqueSeen = false;
    // Walks from the top down. Example: MAIN under the opaque CHOOSE_PROFILE. CHOOSE_PROFILE is
    // shown, is opaque and is not a dialog, so MAIN is hidden. The walk stops after hiding the
    // screen just below the first non-dialog, so lower screens keep their last shown state.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        application->SetScreenShown(it->mScreen.get(), visible && !opaqueSeen);
        if (!visible) break;
        const MenuEntry* entry = FindEntryById(it->mId);
        if (entry != nullptr && entry->mOpaque) opaqueSeen = true;
        visible = it->mDialog;
    }
}

const MenuStackEntry* TMenuManager::GetTopEntry() const {
    return mStack.empty() ? nullptr : &mStack.back();
}

std::shared_ptr<TMenuBase> TMenuManager::GetTopScreen() const {
    return mStack.empty() ? nullptr : mStack.back().mScreen;
}

std::shared_ptr<ICutsceneScreen> TMenuManager::GetCurrentCutscene() const {
    return std::dynamic_pointer_cast<ICutsceneScreen>(GetTopScreen());
}

// Scans from the bottom of the stack, so it returns the lowest entry whose screen is not inactive,
// or -1.
int32_t TMenuManager::GetTopScreenId() const {
    for (const MenuStackEntry& entry : mStack)
        if (entry.mScreen && !entry.mScreen->IsInactive()) return entry.mId;
    return -1;
}

void TMenuManager::RemoveAbove(int keep) {
    const std::shared_ptr<IGameApplication> application = mApplication.lock();
    Engine::ScreenManager* screens = application ? application->GetScreenManager() : nullptr;
    // keep -1 removes the whole stack; a keep at or above the top index removes nothing.
    const size_t first = static_cast<size_t>(keep + 1);
    if (first >= mStack.size()) return;
    // Lowest first; the framework holds each screen until its next step.
    for (size_t i = first; i < mStack.size(); ++i)
        if (screens != nullptr) screens->PopScreen(mStack[i].mScreen.get());
    mStack.erase(mStack.begin() + static_cast<std::ptrdiff_t>(first), mStack.end());
}

void TMenuManager::Push(const MenuEntry& entry, const std::string& screenFile, bool dialog,
                        const TScreenCreated& onCreated) {
    const std::shared_ptr<IGameApplication> application = mApplication.lock();
    // A missing factory, or one that returns null, pushes nothing and skips onCreated.
    const std::shared_ptr<TMenuBase> screen =
        entry.mFactory ? entry.mFactory(application, screenFile) : nullptr;
    if (!screen) return;
    Engine::ScreenManager* screens = application ? application->GetScreenManager() : nullptr;
    if (screens != nullptr) screens->PushScreen(screen, false);
    // The entry is added after the framework push, so onCreated sees the screen already on the
    // stack.
    mStack.push_back({entry.mId, dialog, screen});
    if (onCreated) onCreated(screen);
}
