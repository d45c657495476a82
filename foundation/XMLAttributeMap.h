#pragma once
// The attributes of one XML item: an ordered map from name to value, both
// pointers to zero-terminated text the map does not own. Entries are kept in
// one array in the order they came, and put in name order only when the map
// is walked: a tag's attributes are mostly looked up by name, rarely walked.
// The array's room survives clear(), so that refilling an item allocates
// nothing once it has held its largest tag.
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

// Orders attribute names exactly, or ignoring ASCII case as stricmp does.
struct XMLAttributeLess {
    bool mIgnoreCase = true;
    bool operator()(const char* a, const char* b) const;
    // Neither orders before the other.
    bool Same(const char* a, const char* b) const;
};

class XMLAttributeMap {
public:
    using value_type = std::pair<const char*, const char*>;
    using const_iterator = std::vector<value_type>::const_iterator;

    explicit XMLAttributeMap(XMLAttributeLess less = XMLAttributeLess{}) : mLess(less) {}

    // The walk is in name order, each name once. Walking puts the entries in
    // that order first, so a map is not walked by two threads at once.
    const_iterator begin() const {
        Order();
        return mEntries.begin();
    }
    const_iterator end() const {
        Order();
        return mEntries.end();
    }
    size_t size() const {
        Order();
        return mEntries.size();
    }
    bool empty() const { return mEntries.empty(); }
    void clear() {
        mEntries.clear();
        mOrdered = true;
    }

    // The value of the name, or null when absent.
    const char* Find(const char* name) const;
    // Adds the entry unless its name is present already: the first value stays.
    void emplace(const char* name, const char* value) {
        if (mEntries.size() == mEntries.capacity()) Grow();
        mEntries.emplace_back(name, value);
        mOrdered = mEntries.size() == 1;
    }
    // Adds the entry, or replaces the value of the name present.
    void insert_or_assign(const char* name, const char* value);

private:
    void Grow();
    // Sorts the entries by name, keeping the first of equal names only.
    void Order() const;

    XMLAttributeLess mLess;
    // In the order added (a later equal name is dropped by Order) until
    // mOrdered is set.
    mutable std::vector<value_type> mEntries;
    mutable bool mOrdered = true;
};

}  // namespace Engine
