#pragma once
// Where screens get their resource groups from: the resource manager, its
// loader thread, and the platform's answer whether listed groups are skipped.
#include <memory>
#include <string>

namespace Engine {

class ResourceGroup;

class ResourceGroupSource {
public:
    virtual ~ResourceGroupSource() = default;
    // The shared group of that name; empty when no such group is declared.
    virtual std::shared_ptr<ResourceGroup> GetGroupByName(const std::string& name) = 0;
    // Reads the atlas descriptions of that name.
    virtual bool LoadAtlases(const std::string& name) = 0;
    // Starts the loader thread over the queued groups.
    virtual void StartResourceLoader() = 0;
    // False on Windows: the widgets' listed groups are consulted.
    virtual bool SkipsListedResourceGroups() const { return false; }
};

}  // namespace Engine
