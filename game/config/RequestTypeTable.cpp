/*
 * Defines the table of request kinds and linear lookups by id and by exact name.
 */
#include "game/config/RequestTypeTable.h"

// Rows are not in id order (16 to 18 come before 14 and 15), so lookups scan every row instead of
// indexing by id.
const TRequestTypeInfo RequestTypeTable[kRequestTypeCount] = {
    {0, 2, "Medicine"},   {1, 2, "Syringe"}, {2, 2, "Clothes"},   {3, 1, "Laundry"},
    {4, 2, "Chart"},      {5, 0, "Surgery"}, {6, 0, "Visitor"},   {7, 0, "Reception"},
    {8, 1, "LaundryOut"}, {9, 2, "Flowers"}, {10, 2, "Pills"},    {11, 2, "FirstAidKit"},
    {12, 2, "Bucket"},    {13, 0, "ADHD"},   {16, 2, "IceCream"}, {17, 0, "Pet"},
    {18, 0, "Heart"},     {14, 0, "Heal"},   {15, 0, "Scream"},
};

const TRequestTypeInfo* FindRequestTypeById(int id) {
    for (const TRequestTypeInfo& row : RequestTypeTable)
        if (row.id == id) return &row;
    return nullptr;
}

bool RequestTypeFromName(int* outId, const std::string& name) {
    for (const TRequestTypeInfo& row : RequestTypeTable) {
        // Case-sensitive, whole-text comparison: "Pills" yields 10, "pills" yields nothing.
        if (row.name == name) {
            if (outId) *outId = row.id;
            return true;
        }
    }
    return false;
}
