/*
 * Puts this program's software Direct3D 9 into the module registry under "d3d9.dll", with a window
 * resolver for its devices, and makes Direct3D 9 renderers once that library loads.
 */
#include "Renderer/Renderer/DirectX/D3D9Module.h"

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectXCommon/Direct3DLibrary.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/Presenter.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinWindow.h"

namespace Engine {

void RegisterDirect3D9Module() {
    // Devices present into the window behind their handle.
    SoftD3D::SetWindowResolver([](HWND w) -> void* { return Platform::SdlWindowFromHandle(w); });
    // The module exposes one entry, Direct3DCreate9, bound to this program's function.
    Platform::RegisterModule("d3d9.dll",
                             {{"Direct3DCreate9", Platform::ModuleEntry(&Direct3DCreate9)}});
}

std::shared_ptr<Renderer> CreateD3D9Renderer() {
    // Without the library loaded, no renderer is made and the caller gets null.
    if (!LoadDirect3DLibrary("d3d9.dll")) return nullptr;
    return std::make_shared<D3D9Renderer>();
}

}  // namespace Engine
