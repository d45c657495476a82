#pragma once
// Scene files for the loader's tests, written into a private temporary
// folder; files refer to each other by their absolute paths.
#include <memory>
#include <string>

#include "scene/Scene.h"
#include "support/TempFolder.h"

namespace SceneTest {

class SceneFiles : public TestSupport::TempFolder {
public:
    // Writes `text` as `name` and returns its path.
    std::string Add(const std::string& name, const std::string& text) const {
        return Write(name, text);
    }
    // "<scene>" + body + "</scene>" as `name`.
    std::string AddScene(const std::string& name, const std::string& body) const {
        return Write(name, "<scene>" + body + "</scene>");
    }
    // The path as a scene file writes it.
    std::string Ref(const std::string& name) const { return File(name); }
};

// A new scene, loaded from `path`; `loaded` receives the result.
inline std::shared_ptr<Engine::Scene> LoadScene(const std::string& path, bool* loaded = nullptr) {
    auto scene = Engine::Scene::Create();
    const bool result = scene->Load(path);
    if (loaded) *loaded = result;
    return scene;
}

}  // namespace SceneTest
