#pragma once
// A service locator that holds only a resource manager, made from a
// manifest of music records, as the music interface finds it at run time.
#include <memory>
#include <string>

#include "app/System.h"
#include "resources/ResourceManager.h"

namespace MusicTest {

class MusicLocator : public Engine::System {
public:
    MusicLocator() : mPrevious(System::GetInstance()) { System::SetInstance(this); }
    ~MusicLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}

    // A manager that has read the manifest file; false when it fails.
    bool UseManifest(const std::string& path) {
        auto manager = std::make_shared<Engine::ResourceManager>();
        mResourceManager = manager;
        return manager->ParseManifest(path);
    }

private:
    System* mPrevious;
};

// A manifest of one section with these music records (path, id).
inline std::string MusicManifest(const std::string& records) {
    return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"Music\">\n" + records +
           "</Resources>\n</ResourceManifest>\n";
}

inline std::string MusicRecord(const std::string& id, const std::string& path) {
    return "<Music id=\"" + id + "\" path=\"" + path + "\"/>\n";
}

}  // namespace MusicTest
