/*
 * Hooks Direct3D 8 into the program. It registers the d3d8.dll entry point with the module
 * registry, and it makes a Direct3D 8 renderer only once that library has loaded.
 */
#include "Renderer/Renderer/DirectX8/D3D8Module.h"

#include "Renderer/Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Renderer/DirectXCommon/Direct3DLibrary.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d9/Presenter.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinWindow.h"

namespace Engine {

void RegisterDirect3D8Module() {
    // Devices present into the window behind their handle.
    SoftD3D::SetWindowResolver([](HWND w) -> void* { return Platform::SdlWindowFromHandle(w); });
    Platform::RegisterModule("d3d8.dll",
                             {{"Direct3DCreate8", Platform::ModuleEntry(&Direct3DCreate8)}});
}

std::shared_ptr<Renderer> CreateD3D8Renderer() {
    // When the library does not load, no renderer is made and renderer choice receives null.
    if (!LoadDirect3DLibrary("d3d8.dll")) return nullptr;
    return std::make_shared<D3D8Renderer>();
}

}  // namespace Engine
