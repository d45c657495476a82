#pragma once
// A resource group as screens hold it: shared, loaded in the background.
// The resource manager's groups implement it.

namespace Engine {

class ResourceGroup {
public:
    virtual ~ResourceGroup() = default;
    virtual bool IsLoaded() const = 0;
    // Queues the group for the loader thread unless it is loaded or queued.
    // May wait while the loader is busy.
    virtual bool QueueHeld() = 0;
};

}  // namespace Engine
