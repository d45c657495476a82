#pragma once
// The attributes of one XML item: an ordered map from name to value, both
// pointers to zero-terminated text the map does not own. Entries are kept in
// one array in the order they came, and put in name order only when the map
// is walked: a tag's attributes are mostly looked up by name, rarely walked.
// The array's room survives clear(), so that refilling an item allocates
// nothing once it has held its largest tag.
#include <cstddef>
#include <cstdint>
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
        mNameBits = 0;
    }

    // The value of the name, or null when absent.
    const char* Find(const char* name) const;
    // Adds the entry unless its name is present already: the first value stays.
    void emplace(const char* name, const char* value) {
        if (mEntries.size() == mEntries.capacity()) Grow();
        mEntries.emplace_back(name, value);
        mOrdered = mEntries.size() == 1;
        mNameBits |= NameBit(name);
    }
    // Adds the entry, or replaces the value of the name present.
    void insert_or_assign(const char* name, const char* value);

private:
    // A bit for the first two bytes of a name, the same for names that may
    // be equal (bytes that differ in ASCII case only map alike).
    static uint64_t NameBit(const char* name) {
        const unsigned first = static_cast<unsigned char>(name[0]) | 0x20u;
        const unsigned second = name[0] ? (static_cast<unsigned char>(name[1]) | 0x20u) : 0u;
        return uint64_t{1} << ((first * 7u + second) & 63u);
    }
    void Grow();
    // Sorts the entries by name, keeping the first of equal names only.
    void Order() const;

    XMLAttributeLess mLess;
    // In the order added (a later equal name is dropped by Order) until
    // mOrdered is set.
    mutable std::vector<value_type> mEntries;
    mutable bool mOrdered = true;
    // The bits of the names held (and of some dropped), so that most absent
    // names are told at once: items are asked for many names they lack.
    uint64_t mNameBits = 0;
};

}  // namespace Engine
