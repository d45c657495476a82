// The request and item kinds: lookups by id and by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/config/RequestTypeTable.h"

namespace {

// Sets drop repeats, so 19 distinct ids whose smallest is 0 and largest is 18 mean every integer
// from 0 to 18 is present, and 19 distinct names mean no two of those ids share a name.
TEST(RequestTypeTable, IdsAndNamesAreUniqueAndCoverZeroToEighteen) {
    std::set<int> ids;
    std::set<std::string> names;
    for (const TRequestTypeInfo& row : RequestTypeTable) {
        ids.insert(row.id);
        names.insert(row.name);
    }
    EXPECT_EQ(ids.size(), 19u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 18);
    EXPECT_EQ(names.size(), 19u);
}

TEST(RequestTypeTable, FindById) {
    struct Case {
        int id;
        const char* name;  // null: no row
        int category;
    };
    // Ids 19 and -1 lie outside 0..18 and must come back as null rows.
    const Case cases[] = {
        {0, "Medicine", 2},
        {3, "Laundry", 1},
        {8, "LaundryOut", 1},
        {13, "ADHD", 0},
        // Ids 14 and 15 stand in the last rows; row 14 holds id 16.
        {14, "Heal", 0},
        {15, "Scream", 0},
        {16, "IceCream", 2},
        {18, "Heart", 0},
        {19, nullptr, 0},
        {-1, nullptr, 0},
    };
    for (const Case& c : cases) {
        const TRequestTypeInfo* row = FindRequestTypeById(c.id);
        // A null name marks an id with no row, so the lookup must return nullptr rather than some
        // row.
        if (!c.name) {
            EXPECT_EQ(row, nullptr) << c.id;
            continue;
        }
        // ASSERT ends this case before a null row is dereferenced on the next lines.
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->id, c.id);
        EXPECT_EQ(row->name, c.name);
        EXPECT_EQ(row->category, c.category) << c.name;
    }
}

TEST(RequestTypeTable, CategoriesOfEveryKind) {
    const std::set<std::string> laundry = {"Laundry", "LaundryOut"};
    const std::set<std::string> actions = {"Surgery", "Visitor", "Reception", "ADHD",
                                           "Pet",     "Heart",   "Heal",      "Scream"};
    for (const TRequestTypeInfo& row : RequestTypeTable) {
        // Laundry kinds are category 1, the listed action kinds are 0, and every other kind is 2;
        // "Medicine" is in neither set, so it expects 2, which agrees with its case above.
        const int expected = laundry.count(row.name) ? 1 : actions.count(row.name) ? 0 : 2;
        EXPECT_EQ(row.category, expected) << row.name;
    }
}

TEST(RequestTypeTable, FromNameIsExactAndLeavesTheOutputOnFailure) {
    struct Case {
        const char* name;
        bool found;
        int id;
    };
    const Case cases[] = {
        {"LaundryOut", true, 8},   {"Heal", true, 14},        {"IceCream", true, 16},
        {"laundryout", false, 0},  {"LaundryOut ", false, 0}, {"", false, 0},
        {"Laundry Out", false, 0},
    };
    for (const Case& c : cases) {
        // 77 is no id in the table, so a failed lookup that wrote anything to the output would
        // change it.
        int id = 77;
        // Matching is exact: a different letter case, a trailing space or an inner space all fail.
        EXPECT_EQ(RequestTypeFromName(&id, c.name), c.found) << "'" << c.name << "'";
        EXPECT_EQ(id, c.found ? c.id : 77) << "'" << c.name << "'";
    }
}

}  // namespace
