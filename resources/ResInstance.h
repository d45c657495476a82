#pragma once
// A screen's hold on a resource group: one holder while it lives. Screens
// asking for the same group share one instance (the manager's cache).
#include <memory>

#include "app/ResourceGroup.h"

namespace Engine {

class cResGroup;

class cResInstance : public ResourceGroup {
public:
    explicit cResInstance(std::shared_ptr<cResGroup> group);
    // Gives the holder back, which unloads the group when it was the last.
    ~cResInstance() override;
    cResInstance(const cResInstance&) = delete;
    cResInstance& operator=(const cResInstance&) = delete;

    const std::shared_ptr<cResGroup>& GetGroup() const { return mGroup; }
    bool IsLoaded() const override;
    bool QueueHeld() override;
    // Loads the group at once on the calling thread (start-up).
    void LoadNow();

private:
    std::shared_ptr<cResGroup> mGroup;
};

}  // namespace Engine
