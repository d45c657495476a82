#include "scene/Scene.h"

namespace Engine {

Scene::~Scene() = default;

}  // namespace Engine
