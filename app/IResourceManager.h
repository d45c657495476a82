#pragma once
// The resource manager as the application shell, the widgets, the fonts and
// the images use it. The service locator makes it right after the platform
// services and hands out copies; the resource library implements it.
#include <memory>
#include <string>

#include "app/DefaultFontSource.h"
#include "app/ResourceGroupSource.h"

namespace Particles {
class ParticleSystem;
}

namespace Engine {

class Image;
class ResourceGroup;

class IResourceManager : public ResourceGroupSource, public DefaultFontSource {
public:
    // Reads a manifest (root element "ResourceManifest"); false on any failure.
    virtual bool ParseManifest(const std::string& fileName) = 0;
    // The folders of atlas images and of atlas descriptions; "/" is added to
    // a folder that is not empty.
    virtual void SetImagePathPrefix(const std::string& folder) = 0;
    virtual void SetAtlasPathPrefix(const std::string& folder) = 0;
    // Loads the group at once on the calling thread, unless the pointer is
    // empty or the group is loaded; the group is then loaded and not queued.
    virtual void LoadGroupNow(const std::shared_ptr<ResourceGroup>& group) = 0;
    virtual void StartLoadGroup(const std::string& name) = 0;
    // False at the end of the group or after a failure.
    virtual bool LoadNextResource() = 0;
    // Whether the last group load failed.
    virtual bool IsLoadFailed() = 0;
    // The calling thread's last error text; empty when there is none.
    virtual std::string GetLastError() { return std::string(); }
    // The image of that id, loaded on first use; empty when the id is empty
    // or the image cannot be loaded.
    virtual std::shared_ptr<Image> GetImage(const std::string& id, int loadFlag) = 0;
    // Not owned by the caller; null for an empty id.
    virtual Image* GetImagePtr(const std::string& id) = 0;
    // The sound manager's number for the sound; -1 for an empty id.
    virtual int GetSoundId(const std::string& id) = 0;
    // As GetSoundId, for sounds that are optional (a particle effect's):
    // one that cannot be loaded gives -1 and fails nothing.
    virtual int GetSoundIdQuietly(const std::string& id) { return GetSoundId(id); }
    // A new particle system; empty when the resource is missing.
    virtual std::shared_ptr<Particles::ParticleSystem> CreateParticleSystem(
        const std::string& id) = 0;
    // Returns once no loader run is going on. Shutdown calls it before the
    // application and the manager go, since the loader uses both.
    virtual void WaitForResourceLoader() {}
};

}  // namespace Engine
