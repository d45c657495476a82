#pragma once
// The records behind handles of one kind. A handle is an opaque number, not
// the address of its record: a value is never handed out twice in the life
// of the process (a freed record's address could name the next record made,
// so a stale handle would reach it), and no two kinds share a value. Not
// locked: each owner guards its table with its own mutex.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace Platform {

// The next handle value of the process. Values lie far above every user
// address, so they never equal a pointer handed out as a handle elsewhere.
inline uintptr_t NextHandleValue() {
    static std::atomic<uintptr_t> next{uintptr_t{1} << (sizeof(uintptr_t) * 8 - 4)};
    return next.fetch_add(4);
}

template <typename Handle, typename Record>
class HandleTable {
public:
    Handle Add(std::unique_ptr<Record> record) {
        const uintptr_t value = NextHandleValue();
        mRecords.emplace(value, std::move(record));
        return reinterpret_cast<Handle>(value);
    }
    // Null for a handle this table does not hold (any more).
    Record* Find(Handle handle) const {
        const auto found = mRecords.find(reinterpret_cast<uintptr_t>(handle));
        return found == mRecords.end() ? nullptr : found->second.get();
    }
    // The record, now owned by the caller; null when not held.
    std::unique_ptr<Record> Remove(Handle handle) {
        const auto found = mRecords.find(reinterpret_cast<uintptr_t>(handle));
        if (found == mRecords.end()) return nullptr;
        std::unique_ptr<Record> record = std::move(found->second);
        mRecords.erase(found);
        return record;
    }
    bool Empty() const { return mRecords.empty(); }
    template <typename Visit>
    void ForEach(Visit visit) const {
        for (const auto& entry : mRecords)
            visit(reinterpret_cast<Handle>(entry.first), *entry.second);
    }

private:
    // Ordered by value, that is by creation: visits never depend on addresses.
    std::map<uintptr_t, std::unique_ptr<Record>> mRecords;
};

}  // namespace Platform
