// Treatment rooms over the room level: parts, masks and hover, the hit
// rectangle, pairs, flowers, the water splash and the numbers read from
// names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/TDoorBase.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/game/world/rooms/RoomTestSupport.h"

namespace {

using RoomTest::RoomLevel;

using CuravelRoom = RoomLevel;

// Occupancy overrides everything: with an occupant both masks are hidden, and without one the
// bright mask shows when highlighted and the dark mask otherwise, while the hover clip follows the
// hover flag alone.
TEST_F(CuravelRoom, MasksFollowOccupancyHighlightAndHover) {
    const auto room = MakeRoom(1);
    const auto dark = room->FindPart("DarkMask");
    const auto bright = room->FindPart("BrightMask");
    const auto hover = room->GetHoverClip();
    ASSERT_TRUE(dark && bright && hover);
    EXPECT_EQ(hover, Clip("Room01Over"));
    const auto patient = MakeCharacter("Plain", "Doctor");
    ASSERT_TRUE(patient);
    // The eight rows are every combination of occupied, highlighted and hovered, with the mask
    // visibility each should produce.
    const struct {
        bool occupied, highlighted, hovered;
        bool dark, bright;
    } rows[] = {
        {false, false, false, true, false}, {false, true, false, false, true},
        {false, false, true, true, false},  {false, true, true, false, true},
        {true, false, false, false, false}, {true, true, false, false, false},
        {true, false, true, false, false},  {true, true, true, false, false},
    };
    // Set-up shows the dark mask and hides the hover clip.
    EXPECT_TRUE(dark->IsVisible());
    EXPECT_FALSE(bright->IsVisible());
    EXPECT_FALSE(hover->IsVisible());
    // Each row sets all three inputs before checking, so the expected masks depend only on that
    // row and not on the state the previous row left.
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.occupied << row.highlighted << row.hovered);
        room->SetOccupant(row.occupied ? patient : nullptr);
        room->SetHighlighted(row.highlighted);
        room->SetHover(row.hovered);
        EXPECT_EQ(dark->IsVisible(), row.dark);
        EXPECT_EQ(bright->IsVisible(), row.bright);
        EXPECT_EQ(hover->IsVisible(), row.hovered);
        EXPECT_EQ(room->IsHighlighted(), row.highlighted);
        EXPECT_EQ(room->IsHover(), row.hovered);
    }
}

// Hit rectangles include their left and top edges and exclude the right and bottom ones: Room01
// answers for x 300 to 399 and y 480 to 559, and Room02's x of -10.9 becomes -10, so it answers
// for x -10 to 39.
TEST_F(CuravelRoom, HitRectangleAndHoverAcrossAPair) {
    // Room01 at (300, 480) is 100 x 80; Room02 at (-10.9, 480) is 50 x 80
    // and counts from -10.
    const auto one = MakeRoom(1);
    const auto two = MakeRoom(2);
    const auto three = MakeRoom(3);
    const struct {
        int x, y;
        bool one, two;
    } hits[] = {{300, 480, true, false},  {399, 559, true, false},  {400, 500, false, false},
                {299, 500, false, false}, {350, 479, false, false}, {350, 560, false, false},
                {-10, 480, false, true},  {39, 500, false, true},   {40, 500, false, false},
                {-11, 500, false, false}};
    // For example, (399, 559) is Room01's last pixel and (400, 500) is one past its right edge;
    // (-11, 500) misses Room02 because its left edge is -10, not -11.
    for (const auto& hit : hits) {
        EXPECT_EQ(one->HitTest(hit.x, hit.y), hit.one) << hit.x << "," << hit.y;
        EXPECT_EQ(two->HitTest(hit.x, hit.y), hit.two) << hit.x << "," << hit.y;
    }
    // Unpaired, each answers the hover for its own rectangle only.
    EXPECT_FALSE(one->HitTestHover(0, 500));
    // Pairing from one side links both, as Room02 reports Room01 as its partner without being
    // told.
    one->SetPairedRoom(two);
    EXPECT_EQ(two->GetPairedRoom(), one);
    // Once paired, each room hovers for the union of both rectangles, so any point inside either
    // room's rectangle counts for both rooms.
    for (const auto& hit : hits) {
        const bool either = hit.one || hit.two;
        EXPECT_EQ(one->HitTestHover(hit.x, hit.y), either) << hit.x << "," << hit.y;
        EXPECT_EQ(two->HitTestHover(hit.x, hit.y), either) << hit.x << "," << hit.y;
    }
    // Room03 stays unpaired and answers hover only for its own rectangle, not for points inside
    // Room01.
    EXPECT_FALSE(three->HitTestHover(350, 500));
}

// Worked example from the second row: 301.2 - 100.7 = 200.5 truncates to 200, whereas truncating
// first gives 301 - 100 = 201; in the fifth row 200.6 - (-0.5) = 201.1 gives 201, against 200 - 0
// = 200.
TEST_F(CuravelRoom, HoverOffsetToThePartnerIsTheDifferenceOfPositionsTruncated) {
    // Room01 (100 x 80) hovers for Room02 (50 x 80) at the offset d =
    // Room02 - Room01, each coordinate of the difference truncated toward
    // zero; truncating each position first would be a pixel off in most rows.
    const auto one = MakeRoom(1);
    const auto two = MakeRoom(2);
    one->SetPairedRoom(two);
    const struct {
        Engine::Vector2 own, partner;
        int dx, dy;
    } rows[] = {
        {{100.0f, 100.0f}, {300.0f, 300.0f}, 200, 200},      // whole pixels
        {{100.7f, 100.7f}, {301.2f, 301.2f}, 200, 200},      // 200.5
        {{301.2f, 301.2f}, {100.7f, 100.7f}, -200, -200},    // -200.5
        {{-100.7f, -100.7f}, {-301.2f, -301.2f}, -200, -200},
        {{-0.5f, 0.4f}, {200.6f, -200.3f}, 201, -200},       // across zero
        {{-300.25f, 0.0f}, {-99.5f, 0.0f}, 200, 0},          // 200.75
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.own.x << "," << row.own.y << " to "
                                          << row.partner.x << "," << row.partner.y);
        // Positions change after the single SetPairedRoom call, so the offset must come from the
        // clips' positions at the time of each hit test.
        one->GetClip()->SetWorldPositionV(row.own);
        two->GetClip()->SetWorldPositionV(row.partner);
        // The partner's rectangle, local (0, 0) to (49, 79), seen from Room01.
        EXPECT_TRUE(one->HitTestHoverLocal(row.dx, row.dy));
        // Room02 is 50 x 80, so its last inside pixel is at +49, +79; the four checks that follow
        // step one pixel past each edge.
        EXPECT_TRUE(one->HitTestHoverLocal(row.dx + 49, row.dy + 79));
        EXPECT_FALSE(one->HitTestHoverLocal(row.dx - 1, row.dy));
        EXPECT_FALSE(one->HitTestHoverLocal(row.dx, row.dy - 1));
        EXPECT_FALSE(one->HitTestHoverLocal(row.dx + 50, row.dy));
        EXPECT_FALSE(one->HitTestHoverLocal(row.dx, row.dy + 80));
    }
}

// Pairing again with the current partner changes nothing, pairing with a third room unpairs the
// old partner on both sides, and clearing from either side clears both.
TEST_F(CuravelRoom, PairingMovesThePartner) {
    const auto a = MakeRoom(1);
    const auto b = MakeRoom(2);
    const auto c = MakeRoom(3);
    a->SetPairedRoom(b);
    a->SetPairedRoom(b);
    EXPECT_EQ(a->GetPairedRoom(), b);
    EXPECT_EQ(b->GetPairedRoom(), a);
    a->SetPairedRoom(c);
    EXPECT_FALSE(b->GetPairedRoom());
    EXPECT_EQ(a->GetPairedRoom(), c);
    EXPECT_EQ(c->GetPairedRoom(), a);
    c->SetPairedRoom(nullptr);
    EXPECT_FALSE(a->GetPairedRoom());
    EXPECT_FALSE(c->GetPairedRoom());
}

// Room01 has every part under "Rooms.Room01", both bars, both doors and its graph nodes, all
// looked up by name.
TEST_F(CuravelRoom, PartsDoorsAndFallbacks) {
    const auto full = MakeRoom(1);
    EXPECT_EQ(full->GetStandPart(), Clip("Rooms.Room01.Stand"));
    EXPECT_EQ(full->GetVisitorPart(), Clip("Rooms.Room01.Visitor"));
    EXPECT_EQ(full->GetPatientPart(), Clip("Rooms.Room01.Patient"));
    EXPECT_EQ(full->GetHealthPart(), Clip("Rooms.Room01.Health"));
    EXPECT_EQ(full->GetItemPart(), Clip("Rooms.Room01.Item"));
    EXPECT_TRUE(full->GetProgressBar());
    EXPECT_TRUE(full->GetAlarmBar());
    EXPECT_FALSE(full->IsProgressBarShown());
    EXPECT_FALSE(full->IsAlarmOn());
    // Only the bubble's background stays visible.
    EXPECT_TRUE(Clip("Rooms.Room01.Request.Background")->IsVisible());
    EXPECT_FALSE(Clip("Rooms.Room01.Request.Hint")->IsVisible());
    EXPECT_EQ(full->GetDefNode(), game->FindGraphNode("Room01Def"));
    EXPECT_EQ(full->GetVisitorNode(), game->FindGraphNode("Room01Visitor"));
    // Both doors start closed with nothing pending.
    for (const char* name : {"Left", "Right"}) {
        const auto door = full->FindDoor(name);
        ASSERT_TRUE(door) << name;
        EXPECT_TRUE(door->IsClosed()) << name;
        EXPECT_EQ(door->GetQueuedCommandCount(), 0u) << name;
    }
    EXPECT_TRUE(full->AreDoorsClosed());

    // Room03 lacks these parts: the stand part falls back to the room's own clip, the visitor part
    // falls back to the patient part, and the bar, visitor node and doors are absent.
    const auto bare = MakeRoom(3);
    EXPECT_EQ(bare->GetStandPart(), bare->GetClip());
    EXPECT_EQ(bare->GetVisitorPart(), bare->GetPatientPart());
    EXPECT_TRUE(bare->GetPatientPart());
    EXPECT_FALSE(bare->GetProgressBar());
    EXPECT_FALSE(bare->GetVisitorNode());
    EXPECT_FALSE(bare->FindDoor("Left"));
}

// The first SetFlowers(false) fixes a known hidden starting state before checking that the flag
// and the part's visibility change together.
TEST_F(CuravelRoom, FlowersShowTheirPart) {
    const auto room = MakeRoom(1);
    const auto flowers = Clip("Rooms.Room01.Flowers");
    room->SetFlowers(false);
    EXPECT_FALSE(flowers->IsVisible());
    room->SetFlowers(true);
    EXPECT_TRUE(room->HasFlowers());
    EXPECT_TRUE(flowers->IsVisible());
    room->SetFlowers(false);
    EXPECT_FALSE(room->HasFlowers());
    EXPECT_FALSE(flowers->IsVisible());
    // Without a part only the flag changes.
    const auto bare = MakeRoom(3);
    bare->SetFlowers(true);
    EXPECT_TRUE(bare->HasFlowers());
}

// A second StartWaterSplash while one exists adds no second copy, as the layer still holds exactly
// one child, named from the def node's id.
TEST_F(CuravelRoom, OneWaterSplashPerRoom) {
    const auto layer = Clip("WaterSplash");
    const auto room = MakeRoom(1);
    room->StartWaterSplash();
    room->StartWaterSplash();
    ASSERT_TRUE(room->HasWaterSplash());
    ASSERT_EQ(layer->GetChildCount(), 1);
    const auto splash = layer->GetChildren().front();
    EXPECT_EQ(splash, room->GetWaterSplash());
    EXPECT_EQ(splash->GetName(), "Room01DefWaterSplash");
    EXPECT_FLOAT_EQ(splash->GetWorldPositionV().x, 320.0f);
    EXPECT_FLOAT_EQ(splash->GetWorldPositionV().y, 540.0f);
    room->RemoveWaterSplash();
    EXPECT_FALSE(room->HasWaterSplash());
    EXPECT_EQ(layer->GetChildCount(), 0);

    // Without a node of id "Room03Def" the copy goes again at once.
    const auto bare = MakeRoom(3);
    bare->StartWaterSplash();
    EXPECT_FALSE(bare->HasWaterSplash());
    EXPECT_EQ(layer->GetChildCount(), 0);
    bare->RemoveWaterSplash();
}

// Room and floor numbers are read from names: Room01 and Room02 parse cleanly with no warnings,
// and Room02's floor comes out as 0.
TEST_F(CuravelRoom, NumbersFromNames) {
    WorldTest::ConsoleScope console;
    const auto one = MakeRoom(1);
    const auto two = MakeRoom(2);
    EXPECT_EQ(one->GetRoomNumber(), 1);
    EXPECT_EQ(one->GetFloorNumber(), 1);
    EXPECT_EQ(two->GetRoomNumber(), 2);
    EXPECT_EQ(two->GetFloorNumber(), 0);
    EXPECT_EQ(console.Warnings(), 0);
    // Room09's clip is RoomAB and its def node is named "Bad".
    const auto odd = MakeRoom(9);
    ASSERT_TRUE(odd->GetClip());
    // The count is taken after the room is created, so only warnings from the two getters are
    // counted: each failed parse returns -1 and warns once.
    const int before = console.Warnings();
    EXPECT_EQ(odd->GetRoomNumber(), -1);
    EXPECT_EQ(console.Warnings(), before + 1);
    EXPECT_EQ(odd->GetFloorNumber(), -1);
    EXPECT_EQ(console.Warnings(), before + 2);
    // A room without a def node has no floor either.
    EXPECT_EQ(MakeRoom(3)->GetFloorNumber(), -1);
}

}  // namespace
