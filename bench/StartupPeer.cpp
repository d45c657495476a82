// startup_peer: the start-up benchmark's peer. The least an SDL2 program does
// to show a first frame: open a 1024 x 768 window, fill its surface, present
// it, and end at once (as the game does under the first-frame probe).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          1024, 768, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 38, 112, 92)) != 0 ||
        SDL_UpdateWindowSurface(window) != 0) {
        std::fprintf(stderr, "startup_peer: %s\n", SDL_GetError());
        return 1;
    }
    std::_Exit(0);
}
