#include "scene/ClipNameIndex.h"

#include <iterator>

#include "scene/Clip.h"

namespace Engine {

void ClipNameIndex::Add(const std::string& name, const std::shared_ptr<Clip>& child) {
    mByName.emplace(name, child);
}

void ClipNameIndex::Remove(const std::string& name, const Clip* child) {
    const auto range = mByName.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second.get() == child) {
            mByName.erase(entry);
            return;
        }
    }
}

void ClipNameIndex::Rename(const std::string& oldName, const std::string& newName,
                           const Clip* child) {
    const auto range = mByName.equal_range(oldName);
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second.get() == child) {
            std::shared_ptr<Clip> held = std::move(entry->second);
            mByName.erase(entry);
            mByName.emplace(newName, std::move(held));
            return;
        }
    }
}

ClipNameIndex::Match ClipNameIndex::Find(const std::string& name) const {
    const auto range = mByName.equal_range(name);
    Match match;
    if (range.first == range.second) return match;
    match.found = true;
    if (std::next(range.first) == range.second) match.only = range.first->second;
    return match;
}

}  // namespace Engine
