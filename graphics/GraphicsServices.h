#pragma once
// What the drawing code needs from the services above it: the process's one
// renderer (published by the service locator, read from any thread) and the
// size of the game area (published by the application).
#include <memory>

namespace Engine {

class Renderer;

// Empty while no renderer exists.
std::shared_ptr<Renderer> GetCurrentRenderer();
void SetCurrentRenderer(std::shared_ptr<Renderer> renderer);

// The game area in game pixels; 1024 x 768 until the application sets it.
int GetGameWidth();
int GetGameHeight();
void SetGameSize(int width, int height);

}  // namespace Engine
