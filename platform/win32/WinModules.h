#pragma once
// Module loading as the Windows kernel offers it, over a registry of modules
// built into this program: a module is a name ("d3d9.dll") with a table of
// named entry points. The platform registers its own system modules; other
// libraries register theirs at start-up. Tests mark modules absent to take the
// paths a machine without that system library would take. Names are compared
// ignoring ASCII case, as Windows compares file names.
#include <map>
#include <string>

#include "platform/win32/WinTypes.h"

using FARPROC = void (*)();

// The module's handle, or null when no such module is registered or it is
// marked absent. Each load must be balanced by a FreeLibrary.
HMODULE LoadLibraryA(const char* name);
HMODULE LoadLibraryW(const wchar_t* name);
// Null for an unknown handle or a name the module does not offer.
FARPROC GetProcAddress(HMODULE module, const char* name);
// FALSE for a handle that no load handed out.
BOOL FreeLibrary(HMODULE module);
// With no name, the executable's handle; otherwise the handle of a loaded
// module, or null.
HMODULE GetModuleHandleW(const wchar_t* name);

namespace Platform {

using ModuleSymbols = std::map<std::string, FARPROC>;

// Any function as a table entry; the caller of GetProcAddress casts it back.
template <class Function>
FARPROC ModuleEntry(Function* function) {
    return reinterpret_cast<FARPROC>(function);
}

// Adds a module or replaces the entry points of one already registered; a
// handle already handed out stays valid.
void RegisterModule(const std::string& name, ModuleSymbols symbols);
// While marked absent a module does not load; handles already held stay
// valid.
void SetModuleAbsent(const std::string& name, bool absent);
// Loads not yet balanced by FreeLibrary (tests check that callers unload).
int ModuleLoadCount(const std::string& name);

}  // namespace Platform
