#pragma once
// Which renderer the process gets: the command-line switches "-null_renderer",
// "-gl", "-dx9" and "-dx8", else the default chain Direct3D 9, Direct3D 8,
// null renderer. OpenGL is made only on request.
//
// The devices live in libraries above this one, so the executable hands their
// factories in; a device without a factory counts as absent.
#include <functional>
#include <memory>

namespace Engine {

class Renderer;

// Makes the device's renderer (without creating its device), or empty when
// the device's system library does not load.
using RendererFactory = std::function<std::shared_ptr<Renderer>()>;

struct RendererDevices {
    RendererFactory direct3D9;
    RendererFactory direct3D8;
    RendererFactory openGl;
};

enum class RendererSwitch { kNone, kNullRenderer, kOpenGl, kDirect3D9, kDirect3D8 };

// Which device a renderer stands for. The default chain is Direct3D 9,
// Direct3D 8, then the null renderer; OpenGL stands outside it.
enum class RendererLink { kNone, kDirect3D9, kDirect3D8, kNullRenderer, kOpenGl };

struct ChosenRenderer {
    std::shared_ptr<Renderer> renderer;
    RendererLink link = RendererLink::kNone;
};

// Splits every argument at blanks and compares each token exactly with the
// four switches; the last match wins.
RendererSwitch FindRendererSwitch(int argc, char** argv);

// Direct3D 9, else Direct3D 8, else the null renderer; never empty.
std::shared_ptr<Renderer> CreateDefaultRenderer(const RendererDevices& devices);

// The switch's renderer. A switched device that cannot be made falls back to
// the default chain, so the result is never empty.
std::shared_ptr<Renderer> ChooseRenderer(int argc, char** argv, const RendererDevices& devices);
// The same, with the device the renderer stands for.
ChosenRenderer ChooseRendererAndLink(int argc, char** argv, const RendererDevices& devices);

// What replaces a renderer whose device could not be created: the next link
// of the default chain that can be made (Direct3D 9, then 8, then null), or
// Direct3D 9 onwards after OpenGL. Empty after the null renderer, and after
// a renderer of no known link.
ChosenRenderer CreateRendererAfter(RendererLink failed, const RendererDevices& devices);

}  // namespace Engine
