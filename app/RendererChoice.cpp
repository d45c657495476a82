#include "app/RendererChoice.h"

#include <cstring>
#include <string>

#include "graphics/NullRenderer.h"

namespace Engine {

namespace {

RendererSwitch MatchSwitch(const std::string& token) {
    if (token == "-null_renderer") return RendererSwitch::kNullRenderer;
    if (token == "-gl") return RendererSwitch::kOpenGl;
    if (token == "-dx9") return RendererSwitch::kDirect3D9;
    if (token == "-dx8") return RendererSwitch::kDirect3D8;
    return RendererSwitch::kNone;
}

std::shared_ptr<Renderer> Make(const RendererFactory& factory) {
    return factory ? factory() : nullptr;
}

}  // namespace

RendererSwitch FindRendererSwitch(int argc, char** argv) {
    RendererSwitch chosen = RendererSwitch::kNone;
    for (int i = 0; argv != nullptr && i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        const char* text = argv[i];
        const char* end = text + std::strlen(text);
        while (text < end) {
            const char* blank = std::strchr(text, ' ');
            if (blank == nullptr) blank = end;
            const RendererSwitch match = MatchSwitch(std::string(text, blank));
            if (match != RendererSwitch::kNone) chosen = match;
            text = blank + 1;
        }
    }
    return chosen;
}

std::shared_ptr<Renderer> CreateDefaultRenderer(const RendererDevices& devices) {
    std::shared_ptr<Renderer> renderer = Make(devices.direct3D9);
    if (!renderer) renderer = Make(devices.direct3D8);
    if (!renderer) renderer = std::make_shared<NullRenderer>();
    return renderer;
}

std::shared_ptr<Renderer> ChooseRenderer(int argc, char** argv, const RendererDevices& devices) {
    std::shared_ptr<Renderer> renderer;
    switch (FindRendererSwitch(argc, argv)) {
        case RendererSwitch::kNullRenderer:
            return std::make_shared<NullRenderer>();
        case RendererSwitch::kOpenGl:
            renderer = Make(devices.openGl);
            break;
        case RendererSwitch::kDirect3D9:
            renderer = Make(devices.direct3D9);
            break;
        case RendererSwitch::kDirect3D8:
            renderer = Make(devices.direct3D8);
            break;
        case RendererSwitch::kNone:
            break;
    }
    // Window set-up needs a renderer: a switched device that is missing
    // leaves the choice to the default chain.
    return renderer ? renderer : CreateDefaultRenderer(devices);
}

}  // namespace Engine
