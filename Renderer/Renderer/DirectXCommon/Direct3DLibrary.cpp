/*
 * Holds the one loaded Direct3D module in a file-local handle. Loading frees any earlier handle
 * first, and freeing clears the handle whatever FreeLibrary returns.
 */
#include "Renderer/Renderer/DirectXCommon/Direct3DLibrary.h"

#include "platform/win32/WinModules.h"

namespace Engine {

namespace {

HMODULE gLibrary = nullptr;

}  // namespace

bool LoadDirect3DLibrary(const char* name) {
    FreeDirect3DLibrary();
    gLibrary = LoadLibraryA(name);
    return gLibrary != nullptr;
}

HMODULE GetDirect3DLibrary() {
    return gLibrary;
}

BOOL FreeDirect3DLibrary() {
    if (gLibrary == nullptr) return 0;
    const BOOL result = FreeLibrary(gLibrary);
    gLibrary = nullptr;
    return result;
}

}  // namespace Engine
