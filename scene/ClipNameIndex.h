#pragma once
// The children of one clip by name, so that the name rule and look-ups by
// name cost the same however many siblings there are. Several children may
// share a name (the unnamed ones, or one renamed to a sibling's name), so a
// name keeps every child that has it; which of them comes first in the list
// is the list's business. Private to the clip.
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {

class Clip;

class ClipNameIndex {
    using Map = std::unordered_multimap<std::string, std::shared_ptr<Clip>>;

public:
    // One child's entry made ahead of its insertion.
    using Entry = Map::node_type;

    void Add(const std::string& name, const std::shared_ptr<Clip>& child);
    // The entry for `child` under `name`, and room in the index for it: this
    // may fail and changes nothing the index answers; Put then cannot fail,
    // as long as nothing else is added in between.
    Entry Prepare(const std::string& name, const std::shared_ptr<Clip>& child);
    void Put(Entry entry);
    // Takes out one entry of `child` under `name`; nothing when there is none.
    void Remove(const std::string& name, const Clip* child);
    // Adds under `newName` one entry of `child` it has under `oldName`: the
    // half of a rename that may fail; Remove of the old name completes it.
    void CopyEntry(const std::string& oldName, const std::string& newName, const Clip* child);

    // What the index knows of a name: no child has it, exactly one (`only`),
    // or several (`only` empty; the list decides which comes first).
    struct Match {
        bool found = false;
        std::shared_ptr<Clip> only;
    };
    Match Find(const std::string& name) const;
    bool Has(const std::string& name) const { return mByName.find(name) != mByName.end(); }

private:
    Map::iterator EntryOf(const std::string& name, const Clip* child);

    Map mByName;
};

}  // namespace Engine
