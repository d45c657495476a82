/*
 * Forwards a screen's queries and loads to its shared group, answering false for an empty handle,
 * and gives the holder back when destroyed.
 */
#include "resources/ResInstance.h"

#include "resources/ResGroup.h"

namespace Engine {

cResInstance::cResInstance(std::shared_ptr<cResGroup> group) : mGroup(std::move(group)) {}

cResInstance::~cResInstance() {
    cResGroup::ReleaseHolder(mGroup);
}

bool cResInstance::IsLoaded() const {
    return cResGroup::IsLoaded(mGroup);
}

bool cResInstance::QueueHeld() {
    return cResGroup::QueueHeld(mGroup);
}

void cResInstance::LoadNow() {
    if (mGroup) mGroup->LoadNow();
}

}  // namespace Engine
