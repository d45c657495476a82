// e2e_child [--fail]
// The runner's stand-in program: one window on the platform layer, driven by
// the test input channel like the game, reporting what it receives through
// the game's event hook.
//   start:            writes "$XDG_DATA_HOME/child-started", reports
//                     "MENU id=CHILD;action=enter"
//   click in (0..99, 0..99): reports "MENU id=CHILD;action=leave", exits 3
//   other clicks:     "MENU id=CHILD;action=click;x=X;y=Y"
//   key presses:      "KEY vk=N" (the virtual key of each WM_KEYDOWN)
//   --fail:           prints a message on stderr and exits 1 at once
//   --frame:          tells the platform layer a frame was presented once the
//                     window is open (as the presenters do)
//   --frames=N:       the same for N frames in a row
//   --device-frames:  a software Direct3D 9 device on the window presents
//                     three frames: cleared red, red again (a repeat the
//                     device keeps rather than draws), then blue
// Without input for 20 seconds it gives up with exit code 2.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "foundation/ParameterStrings.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/Presenter.h"
#include "platform/win32/TestProbes.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinWindow.h"

namespace {

int gExitCode = -1;
auto gLastInput = std::chrono::steady_clock::now();

LRESULT ChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        gLastInput = std::chrono::steady_clock::now();
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        if (x < 100 && y < 100) {
            Engine::ReportEvent("MENU", "id=CHILD;action=leave");
            gExitCode = 3;
        } else {
            Engine::ReportEvent(
                "MENU", "id=CHILD;action=click;x=" + std::to_string(x) + ";y=" + std::to_string(y));
        }
        return 0;
    }
    if (message == WM_KEYDOWN) {
        gLastInput = std::chrono::steady_clock::now();
        Engine::ReportEvent("KEY", "vk=" + std::to_string(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The device's frames of --device-frames; false when no device could be made.
bool PresentDeviceFrames(HWND window) {
    SoftD3D::SetWindowResolver([](HWND w) -> void* { return Platform::SdlWindowFromHandle(w); });
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) return false;
    // The window's size and a back buffer format of the device's choice.
    D3DPRESENT_PARAMETERS parameters{};
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* device = nullptr;
    const bool made =
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                          &parameters, &device) == D3D_OK;
    for (const D3DCOLOR color : {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu}) {
        if (!made) break;
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    if (device) device->Release();
    d3d->Release();
    SoftD3D::SetWindowResolver(nullptr);
    return made;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--fail") == 0) {
        std::fprintf(stderr, "e2e_child: asked to fail\n");
        return 1;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"))
        std::ofstream(std::string(data) + "/child-started") << "started\n";

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &ChildProc;
    windowClass.lpszClassName = L"E2eChild";
    if (!RegisterClassExW(&windowClass)) return 4;
    HWND window = CreateWindowExW(0, L"E2eChild", L"e2e child", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                  0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
    if (!window) return 4;
    std::printf("e2e_child: window open\n");
    std::fflush(stdout);
    int frames = 0;
    if (argc > 1 && std::strcmp(argv[1], "--frame") == 0) frames = 1;
    if (argc > 1 && std::strncmp(argv[1], "--frames=", 9) == 0) frames = std::atoi(argv[1] + 9);
    for (int i = 0; i < frames; ++i) Platform::NoteFramePresented();
    if (argc > 1 && std::strcmp(argv[1], "--device-frames") == 0 && !PresentDeviceFrames(window))
        return 4;
    Engine::ReportEvent("MENU", "id=CHILD;action=enter");

    while (gExitCode < 0) {
        MSG msg;
        bool idle = true;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            idle = false;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (std::chrono::steady_clock::now() - gLastInput > std::chrono::seconds(20)) gExitCode = 2;
        if (idle) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    DestroyWindow(window);
    return gExitCode;
}
