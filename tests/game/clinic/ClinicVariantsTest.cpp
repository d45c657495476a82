// Look paths and variant ids: the two cuts, paths without a dot, and the
// parts read back from an id.
#include <gtest/gtest.h>

#include "game/clinic/ClinicVariants.h"

namespace {

// VariantPath repeats the item's part after its first dot: "A.B.C" gives "A.B.C.B.C_2".
// SetupVariantPath repeats only what follows the last dot, giving "A.B.C.C_2". An item with no
// dot, or an empty one, gives "" from both.
TEST(ClinicVariantsTest, SetUpCutsAtTheLastDotTheBoardAndDialogAtTheFirst) {
    struct Case {
        const char* item;
        const char* board;
        const char* setUp;
    };
    const Case cases[] = {
        {"A.B", "A.B.B_2", "A.B.B_2"},
        {"A.B.C", "A.B.C.B.C_2", "A.B.C.C_2"},
        {"B", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(ClinicVariants::VariantPath(c.item, 2), c.board);
        EXPECT_EQ(ClinicVariants::SetupVariantPath(c.item, 2), c.setUp);
    }
}

TEST(ClinicVariantsTest, AnIdGivesItsItemUpgradeAndLook) {
    struct Case {
        const char* id;
        const char* item;
        const char* upgrade;
        int number;
    };
    // The item is the id before its last dot ("B_2" has none, so ""). The upgrade is the rest up
    // to its last underscore, so "B_C" survives. A missing, empty or non-numeric look number gives
    // 1, while "-4" is kept.
    const Case cases[] = {
        {"A.B.B_3", "A.B", "B", 3},   {"A.B.B_x", "A.B", "B", 1},
        {"A.B.B_", "A.B", "B", 1},    {"A.B.B", "A.B", "B", 1},
        {"B_2", "", "B", 2},          {"A.B_C.B_C_2", "A.B_C", "B_C", 2},
        {"A.B.B_-4", "A.B", "B", -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ClinicVariants::ItemOfVariant(c.id), c.item);
        EXPECT_EQ(ClinicVariants::UpgradeOfVariant(c.id), c.upgrade);
        EXPECT_EQ(ClinicVariants::NumberOfVariant(c.id), c.number);
    }
}

}  // namespace
