/*
 * Keeps a registry of named modules, each a table of entry points with a count of loads not yet
 * balanced, built on first use with the platform's own shell and security entries. A handle is the
 * address of a module's entry and is found again by a linear search, so LoadLibrary,
 * GetProcAddress and FreeLibrary all meet in one registry under its mutex. Marking a name absent
 * makes its loads fail without touching the entry or its count.
 */
#include "platform/win32/WinModules.h"

#include <memory>
#include <mutex>
#include <set>

#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinSecurity.h"
#include "platform/win32/WinShell.h"

namespace {

struct Module {
    Platform::ModuleSymbols symbols;
    int loads = 0;
};

// Only ASCII letters fold: "D3D9.DLL" and "d3d9.dll" give the same key.
std::string Key(const std::string& name) {
    std::string key = name;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
}

struct Registry {
    std::mutex mutex;
    // Keyed by the lowered name; entries are never removed, so handles
    // (pointers to the entries) stay valid for the whole run.
    std::map<std::string, std::unique_ptr<Module>> modules;
    // Lowered names whose loads fail; a name may be here whether or not it is registered.
    std::set<std::string> absent;

    Registry() {
        using Platform::ModuleEntry;
        // The shell's folder function: newer systems have it in shell32,
        // older ones only in the redistributable shfolder.
        Add("shell32.dll", {{"SHGetFolderPathW", ModuleEntry(&SHGetFolderPathW)}});
        Add("shfolder.dll", {{"SHGetFolderPathW", ModuleEntry(&SHGetFolderPathW)}});
        Add("advapi32.dll",
            {{"SetFileSecurityW", ModuleEntry(&SetFileSecurityW)},
             {"SetSecurityDescriptorDacl", ModuleEntry(&SetSecurityDescriptorDacl)},
             {"InitializeSecurityDescriptor", ModuleEntry(&InitializeSecurityDescriptor)},
             {"AllocateAndInitializeSid", ModuleEntry(&AllocateAndInitializeSid)},
             {"SetEntriesInAclA", ModuleEntry(&SetEntriesInAclA)},
             {"FreeSid", ModuleEntry(&FreeSid)}});
    }

    void Add(const std::string& name, Platform::ModuleSymbols symbols) {
        // Adding a name again keeps its Module, so handles and load counts survive and only the
        // symbols change.
        std::unique_ptr<Module>& entry = modules[Key(name)];
        if (!entry) entry = std::make_unique<Module>();
        entry->symbols = std::move(symbols);
    }

    Module* Find(HMODULE handle) {
        for (auto& entry : modules)
            if (entry.second.get() == handle) return entry.second.get();
        return nullptr;
    }
};

Registry& TheRegistry() {
    // Built on the first call from any function here, so a module registered during other static
    // initialisation never meets an unbuilt registry.
    static Registry registry;
    return registry;
}

// Stands for the executable itself: a handle that is no registered module.
char gExecutable;

}  // namespace

HMODULE LoadLibraryA(const char* name) {
    if (!name) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const std::string key = Key(name);
    // The absent mark is checked before the table, so it wins even over a registered module.
    if (registry.absent.count(key)) return nullptr;
    auto found = registry.modules.find(key);
    if (found == registry.modules.end()) return nullptr;
    ++found->second->loads;
    return found->second.get();
}

HMODULE LoadLibraryW(const wchar_t* name) {
    if (!name) return nullptr;
    return LoadLibraryA(Platform::WideToUtf8(name).c_str());
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    if (!module || !name) return nullptr;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    Module* entry = registry.Find(module);
    if (!entry) return nullptr;
    // Symbol names are matched exactly, case included, unlike module names.
    auto found = entry->symbols.find(name);
    return found == entry->symbols.end() ? nullptr : found->second;
}

BOOL FreeLibrary(HMODULE module) {
    if (!module) return FALSE;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    Module* entry = registry.Find(module);
    // At zero the count stays put: an extra FreeLibrary fails instead of driving the count
    // negative.
    if (!entry || entry->loads == 0) return FALSE;
    --entry->loads;
    return TRUE;
}

HMODULE GetModuleHandleW(const wchar_t* name) {
    // &gExecutable matches no entry, so GetProcAddress returns null for it and FreeLibrary returns
    // FALSE.
    if (!name) return &gExecutable;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.modules.find(Key(Platform::WideToUtf8(name)));
    // Only a module that is currently loaded is found, and finding it adds no load; the absent
    // mark is not consulted.
    if (found == registry.modules.end() || found->second->loads == 0) return nullptr;
    return found->second.get();
}

namespace Platform {

void RegisterModule(const std::string& name, ModuleSymbols symbols) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.Add(name, std::move(symbols));
}

void SetModuleAbsent(const std::string& name, bool absent) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (absent)
        registry.absent.insert(Key(name));
    else
        registry.absent.erase(Key(name));
}

int ModuleLoadCount(const std::string& name) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto found = registry.modules.find(Key(name));
    return found == registry.modules.end() ? 0 : found->second->loads;
}

}  // namespace Platform
