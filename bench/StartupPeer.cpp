// startup_peer: the peer of the start-up and idle benchmarks. The least an
// SDL2 program does to show frames: open a 1024 x 768 window, fill its
// surface and present it. Its window surface is backed as the game's software
// devices choose for this machine, by the same call.
//   startup_peer            presents one frame and ends at once (as the game
//                           does under the first-frame probe)
//   startup_peer --paced    presents a frame every refresh of the display,
//                           paced as the game's presents are, its surface
//                           filled with a new shade each time, until ended
//   startup_peer --static   presents every refresh, paced the same, a frame
//                           filled once and never repainted (again only when
//                           the window's surface is made anew), until ended
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/d3d9/Presenter.h"
#include "platform/win32/FramePacer.h"

namespace {

enum class Mode { Once, Repainting, Static };

}  // namespace

int main(int argc, char** argv) {
    Mode mode = Mode::Once;
    if (argc > 1 && std::strcmp(argv[1], "--paced") == 0)
        mode = Mode::Repainting;
    else if (argc > 1 && std::strcmp(argv[1], "--static") == 0)
        mode = Mode::Static;
    if (argc > 2 || (argc == 2 && mode == Mode::Once)) {
        std::fprintf(stderr, "usage: %s [--paced | --static]\n", argv[0]);
        return 2;
    }
    SoftD3D::ChooseWindowFramebuffer();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          1024, 768, SDL_WINDOW_SHOWN);
    Platform::FramePacer pacer;
    const SDL_Surface* painted = nullptr;
    for (Uint8 shade = 0;; ++shade) {
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        const bool paint = mode != Mode::Static || surface != painted;
        if (!surface ||
            (paint &&
             SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 38, 112, shade)) != 0) ||
            SDL_UpdateWindowSurface(window) != 0) {
            std::fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
            return 1;
        }
        painted = surface;
        if (mode == Mode::Once) std::_Exit(0);
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) std::_Exit(0);
        pacer.Wait(1, Platform::DisplayRefreshRate(window));
    }
}
