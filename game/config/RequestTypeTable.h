#pragma once
// The 19 kinds of need and item. Requests, items, rooms, the cart and the
// patients compare the ids; scenes and configurations name the kinds.
#include <cstdint>
#include <string>

struct TRequestTypeInfo {
    int32_t id;
    // 0 action, 1 laundry, 2 carried item; read as bits: 1 laundry, 2 carried.
    int32_t category;
    std::string name;
};

constexpr int kRequestTypeCount = 19;

// Built during static initialisation, never written afterwards. Ids 14 and
// 15 stand in the last two rows.
extern const TRequestTypeInfo RequestTypeTable[kRequestTypeCount];

// The row with that id; null for an id no row has.
const TRequestTypeInfo* FindRequestTypeById(int id);
// Writes the id of the kind named exactly `name` and answers true; false,
// with `outId` untouched, for a name no kind carries.
bool RequestTypeFromName(int* outId, const std::string& name);
