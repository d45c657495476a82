/*
 * Turns the command line and the executable's device factories into a renderer and the link it
 * stands for. ChooseRendererAndLink makes the switched device and otherwise walks the default
 * chain through CreateChainFrom, and CreateRendererAfter restarts that walk one link below a
 * device that failed, taking back the link returned earlier.
 */
#include "app/RendererChoice.h"

#include <cstring>
#include <string>

#include "graphics/NullRenderer.h"

namespace Engine {

namespace {

// Exact, case-sensitive comparison: "-GL" or "-gl=1" match nothing.
RendererSwitch MatchSwitch(const std::string& token) {
    if (token == "-null_renderer") return RendererSwitch::kNullRenderer;
    if (token == "-gl") return RendererSwitch::kOpenGl;
    if (token == "-dx9") return RendererSwitch::kDirect3D9;
    if (token == "-dx8") return RendererSwitch::kDirect3D8;
    return RendererSwitch::kNone;
}

// An unset factory counts like one that returns empty, so callers need no separate check.
std::shared_ptr<Renderer> Make(const RendererFactory& factory) {
    return factory ? factory() : nullptr;
}

// The first link of the default chain from `first` on whose renderer can be
// made; empty when `first` is not on the chain.
ChosenRenderer CreateChainFrom(RendererLink first, const RendererDevices& devices) {
    RendererLink link = first;
    // The blocks fall through instead of returning, so a start at Direct3D 9 tries 8 and then the
    // null renderer; a start at OpenGL or kNone matches no block and returns empty.
    if (link == RendererLink::kDirect3D9) {
        if (std::shared_ptr<Renderer> renderer = Make(devices.direct3D9))
            return {renderer, RendererLink::kDirect3D9};
        link = RendererLink::kDirect3D8;
    }
    if (link == RendererLink::kDirect3D8) {
        if (std::shared_ptr<Renderer> renderer = Make(devices.direct3D8))
            return {renderer, RendererLink::kDirect3D8};
        link = RendererLink::kNullRenderer;
    }
    // The null renderer needs no factory, so a walk reaching here is never empty.
    if (link == RendererLink::kNullRenderer)
        return {std::make_shared<NullRenderer>(), RendererLink::kNullRenderer};
    return {};
}

}  // namespace

RendererSwitch FindRendererSwitch(int argc, char** argv) {
    RendererSwitch chosen = RendererSwitch::kNone;
    for (int i = 0; argv != nullptr && i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        const char* text = argv[i];
        const char* end = text + std::strlen(text);
        // Example: the argument "-gl -dx8" gives the tokens "-gl" and "-dx8"; the later one
        // overwrites, so the result is kDirect3D8. Two blanks in a row give an empty token, which
        // matches nothing.
        while (text < end) {
            const char* blank = std::strchr(text, ' ');
            if (blank == nullptr) blank = end;
            const RendererSwitch match = MatchSwitch(std::string(text, blank));
            if (match != RendererSwitch::kNone) chosen = match;
            // After the last token blank equals end, so text passes end and the loop stops.
            text = blank + 1;
        }
    }
    return chosen;
}

std::shared_ptr<Renderer> CreateDefaultRenderer(const RendererDevices& devices) {
    return CreateChainFrom(RendererLink::kDirect3D9, devices).renderer;
}

std::shared_ptr<Renderer> ChooseRenderer(int argc, char** argv, const RendererDevices& devices) {
    return ChooseRendererAndLink(argc, argv, devices).renderer;
}

ChosenRenderer ChooseRendererAndLink(int argc, char** argv, const RendererDevices& devices) {
    ChosenRenderer chosen;
    switch (FindRendererSwitch(argc, argv)) {
        case RendererSwitch::kNullRenderer:
            return {std::make_shared<NullRenderer>(), RendererLink::kNullRenderer};
        case RendererSwitch::kOpenGl:
            chosen = {Make(devices.openGl), RendererLink::kOpenGl};
            break;
        case RendererSwitch::kDirect3D9:
            chosen = {Make(devices.direct3D9), RendererLink::kDirect3D9};
            break;
        case RendererSwitch::kDirect3D8:
            chosen = {Make(devices.direct3D8), RendererLink::kDirect3D8};
            break;
        case RendererSwitch::kNone:
            break;
    }
    // Window set-up needs a renderer: a switched device that is missing
    // leaves the choice to the default chain.
    return chosen.renderer ? chosen : CreateChainFrom(RendererLink::kDirect3D9, devices);
}

ChosenRenderer CreateRendererAfter(RendererLink failed, const RendererDevices& devices) {
    switch (failed) {
        // OpenGL is outside the chain, so its failure restarts the chain at its head.
        case RendererLink::kOpenGl:
            return CreateChainFrom(RendererLink::kDirect3D9, devices);
        case RendererLink::kDirect3D9:
            return CreateChainFrom(RendererLink::kDirect3D8, devices);
        case RendererLink::kDirect3D8:
            return CreateChainFrom(RendererLink::kNullRenderer, devices);
        // Nothing follows the null renderer, and kNone has no place on the chain, so both return
        // empty.
        case RendererLink::kNullRenderer:
        case RendererLink::kNone:
            break;
    }
    return {};
}

}  // namespace Engine
