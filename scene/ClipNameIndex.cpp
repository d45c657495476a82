#include "scene/ClipNameIndex.h"

#include <iterator>

#include "scene/Clip.h"

namespace Engine {

void ClipNameIndex::Add(const std::string& name, const std::shared_ptr<Clip>& child) {
    mByName.emplace(name, child);
}

ClipNameIndex::Entry ClipNameIndex::Prepare(const std::string& name,
                                            const std::shared_ptr<Clip>& child) {
    // Added and taken out again: the entry is made, and the buckets have
    // grown as far as one more entry needs, so putting it back allocates
    // nothing.
    return mByName.extract(mByName.emplace(name, child));
}

void ClipNameIndex::Put(Entry entry) {
    if (entry) mByName.insert(std::move(entry));
}

ClipNameIndex::Map::iterator ClipNameIndex::EntryOf(const std::string& name, const Clip* child) {
    const auto range = mByName.equal_range(name);
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second.get() == child) return entry;
    }
    return mByName.end();
}

void ClipNameIndex::Remove(const std::string& name, const Clip* child) {
    const auto entry = EntryOf(name, child);
    if (entry != mByName.end()) mByName.erase(entry);
}

void ClipNameIndex::CopyEntry(const std::string& oldName, const std::string& newName,
                              const Clip* child) {
    const auto entry = EntryOf(oldName, child);
    if (entry == mByName.end()) return;
    // Copied first: the iterator does not survive a rehash.
    const std::shared_ptr<Clip> held = entry->second;
    mByName.emplace(newName, held);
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
