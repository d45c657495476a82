/*
 * Name comparison for attributes, exactly or ignoring ASCII case, and the map's lookup, insertion
 * and deferred ordering. Find rejects most absent names through the bit mask, then scans the
 * unordered array. Order runs only when the map is walked: it sorts stably and then drops later
 * duplicates, so the first value added for a name is the one kept.
 */
#include "foundation/XMLAttributeMap.h"

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {
inline unsigned char LowerByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// A tag rarely holds more; one allocation covers it.
constexpr size_t kFirstRoom = 8;
// Up to this many entries are ordered by insertion, which needs no memory.
constexpr size_t kInsertionSortMost = 32;
}  // namespace

bool XMLAttributeLess::operator()(const char* a, const char* b) const {
    if (!mIgnoreCase) return std::strcmp(a, b) < 0;
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const unsigned char cx = LowerByte(*x);
        const unsigned char cy = LowerByte(*y);
        if (cx != cy) return cx < cy;
        // Both bytes are zero here: the names are equal, so neither is less.
        if (cx == 0) return false;
    }
}

bool XMLAttributeLess::Same(const char* a, const char* b) const {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    if (!mIgnoreCase) {
        for (; *x == *y; ++x, ++y)
            if (*x == 0) return true;
        return false;
    }
    // Ignoring case, "Width" and "width" match byte by byte up to their shared terminating zero.
    for (; LowerByte(*x) == LowerByte(*y); ++x, ++y)
        if (*x == 0) return true;
    return false;
}

const char* XMLAttributeMap::Find(const char* name) const {
    if (!(mNameBits & NameBit(name))) return nullptr;
    // Without ordering, the first equal name is the one that stays.
    const unsigned char first = LowerByte(static_cast<unsigned char>(*name));
    // The first bytes are compared lowered even for exact names: equal names always pass, and Same
    // then decides.
    for (const value_type& entry : mEntries)
        if (LowerByte(static_cast<unsigned char>(*entry.first)) == first &&
            mLess.Same(entry.first, name))
            return entry.second;
    return nullptr;
}

void XMLAttributeMap::Grow() {
    // Room goes 8, 16, 32 and so on, so filling to 100 entries reallocates only five times.
    mEntries.reserve(mEntries.capacity() == 0 ? kFirstRoom : mEntries.capacity() * 2);
}

void XMLAttributeMap::insert_or_assign(const char* name, const char* value) {
    for (value_type& entry : mEntries) {
        // The first equal name takes the new value; a later duplicate left by emplace is still
        // dropped by Order.
        if (mLess.Same(entry.first, name)) {
            entry.second = value;
            return;
        }
    }
    // emplace clears mOrdered unless this is the only entry.
    emplace(name, value);
}

void XMLAttributeMap::Order() const {
    if (mOrdered) return;
    // Set before sorting; the array and flag are mutable so that the const walk can order in
    // place.
    mOrdered = true;
    const auto byName = [this](const value_type& a, const value_type& b) {
        return mLess(a.first, b.first);
    };
    // Both sorts are stable: of equal names the first added comes first.
    if (mEntries.size() <= kInsertionSortMost) {
        // Each entry moves left only past entries strictly after it, so equal names keep their
        // order: ignoring case, b, a, B becomes a, b, B.
        for (size_t i = 1; i < mEntries.size(); ++i) {
            const value_type entry = mEntries[i];
            size_t at = i;
            for (; at > 0 && byName(entry, mEntries[at - 1]); --at) mEntries[at] = mEntries[at - 1];
            mEntries[at] = entry;
        }
    } else {
        std::stable_sort(mEntries.begin(), mEntries.end(), byName);
    }
    // unique keeps the first of each run of equal names, so a, b, B becomes a, b.
    mEntries.erase(std::unique(mEntries.begin(), mEntries.end(),
                               [this](const value_type& a, const value_type& b) {
                                   return mLess.Same(a.first, b.first);
                               }),
                   mEntries.end());
}

}  // namespace Engine
