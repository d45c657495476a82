// Departments on the room level: the set-up against the rooms the session
// knows, the combo of patient kinds over the slots, the callback, releases
// and the combo particles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/TCuravelDepartment.h"
#include "scene/ContentTestSupport.h"
#include "scene/TImageExRenderable.h"
#include "tests/game/world/rooms/RoomTestSupport.h"

namespace {

class Departments : public RoomTest::RoomLevel {
protected:
    void SetUp() override {
        // The patients' combo icons are images, so their tint shows.
        resources_->images = {
            {"IMAGE_NURSE", std::make_shared<Engine::Testing::ContentImage>(8, 8)}};
        RoomLevel::SetUp();
        for (int number : {1, 2, 3}) MakeRoom(number);
        oldManA = MakeCharacter("OldManA", "PatientOldMan");
        oldManB = MakeCharacter("OldManB", "PatientOldMan");
        girl = MakeCharacter("GirlA", "PatientGirl");
        ASSERT_TRUE(oldManA && oldManB && girl);
    }
    std::shared_ptr<TCuravelDepartment> Make(const std::string& panel) {
        return TCuravelDepartment::Create(game, Clip(panel));
    }
    // The slots' kinds, "-" for none.
    static std::string Kinds(const TCuravelDepartment& department) {
        std::string kinds;
        for (const auto& slot : department.GetSlots())
            kinds += (kinds.empty() ? "" : " ") + (slot->mKind.empty() ? "-" : slot->mKind);
        return kinds;
    }
    // The icon's tint as packed ARGB; 0 without an icon.
    static uint32_t IconColor(const TCuravelDepartment::TSlot& slot) {
        const auto icon = slot.mClip->FindChild("ComboIcon");
        const auto image = Engine::GetClipContentAs<Engine::TImageExRenderable>(icon);
        return image ? image->GetClipColor().ToPackedArgb() : 0u;
    }
    static uint32_t Argb(int r, int g, int b, int a) {
        return Engine::Color(r, g, b, a).ToPackedArgb();
    }

    std::shared_ptr<Engine::Testing::ImageResources> resources_ =
        std::make_shared<Engine::Testing::ImageResources>();
    Engine::Testing::ResourceLocator locator_{resources_};
    std::shared_ptr<TCharacter> oldManA, oldManB, girl;
};

TEST_F(Departments, SetUpKeepsOnlyRoomsTheSessionKnows) {
    // Rooms 1, 2 and 3 all exist: DepartmentA's two slots are too few.
    EXPECT_FALSE(Make("DepartmentA"));
    const auto three = Make("DepartmentD");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->GetSlotCount(), 3);
    EXPECT_EQ(three->GetPoints(), 500);
    // Without room 3 the two-slot panel fits and the three-slot one fails.
    game->rooms.erase(3);
    const auto two = Make("DepartmentA");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->GetSlotCount(), 2);
    EXPECT_TRUE(two->HasRoom(1));
    EXPECT_TRUE(two->HasRoom(2));
    EXPECT_FALSE(two->HasRoom(3));
    EXPECT_EQ(two->GetSlots()[1]->mRoom, 2);
    EXPECT_EQ(two->GetSlots()[1]->mIndex, 1);
    EXPECT_FALSE(two->IsActive());
    EXPECT_TRUE(Clip("DepartmentA.Background.Normal")->IsVisible());
    EXPECT_FALSE(Make("DepartmentD"));
    // No record for the panel, or no panel.
    EXPECT_FALSE(Make("DepartmentC"));
    EXPECT_FALSE(Make("Missing"));
}

TEST_F(Departments, ComboNeedsEverySlotOfOneKind) {
    const struct {
        const char* name;
        const char* panel;
        std::vector<int> rooms;  // placements, in order
        std::vector<int> kinds;  // 0 old man, 1 girl
        bool active;
    } rows[] = {
        {"AAA", "DepartmentD", {1, 2, 3}, {0, 0, 0}, true},
        {"AAB", "DepartmentD", {1, 2, 3}, {0, 0, 1}, false},
        {"AA and an empty slot", "DepartmentD", {1, 2}, {0, 0}, false},
        {"BAA after AAA", "DepartmentD", {1, 2, 3, 1}, {0, 0, 0, 1}, false},
        {"one slot", "DepartmentB", {1}, {1}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto department = Make(row.panel);
        ASSERT_TRUE(department);
        for (size_t i = 0; i < row.rooms.size(); ++i)
            department->SetRoomPatient(row.rooms[i], row.kinds[i] == 0 ? oldManA : girl);
        EXPECT_EQ(department->IsActive(), row.active);
        EXPECT_EQ(Clip(std::string(row.panel) + ".Background.Normal")->IsVisible(), !row.active);
        department->Reset();
        EXPECT_FALSE(department->IsActive());
        EXPECT_EQ(Clip(std::string(row.panel) + ".Slots")->GetChildren().front()->GetChildCount(),
                  0);
    }
}

TEST_F(Departments, CallbackReleaseAndForeignRooms) {
    const auto department = Make("DepartmentD");
    ASSERT_TRUE(department);
    std::vector<std::shared_ptr<TCuravelDepartment>> calls;
    department->SetOnChanged([&](const auto& changed) { calls.push_back(changed); });
    department->SetRoomPatient(1, oldManA);
    department->SetRoomPatient(2, oldManB);
    EXPECT_TRUE(calls.empty());
    department->SetRoomPatient(3, oldManA);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], department);
    // The same kind again fires again.
    department->SetRoomPatient(3, oldManB);
    EXPECT_EQ(calls.size(), 2u);

    // A release greys the slot, keeps its kind and icon and the combo.
    const auto& slot = *department->GetSlots()[0];
    EXPECT_EQ(IconColor(slot), Argb(255, 255, 255, 255));
    department->SetRoomPatient(1, nullptr);
    EXPECT_EQ(IconColor(slot), Argb(210, 210, 210, 166));
    EXPECT_EQ(Kinds(*department), "OldMan OldMan OldMan");
    EXPECT_TRUE(department->IsActive());
    EXPECT_EQ(calls.size(), 2u);

    // A room it does not serve changes no slot and runs no callback.
    department->SetRoomPatient(9, girl);
    EXPECT_EQ(Kinds(*department), "OldMan OldMan OldMan");
    EXPECT_TRUE(department->IsActive());
    EXPECT_EQ(calls.size(), 2u);

    // A new placement replaces the icon and clears the grey.
    department->SetRoomPatient(1, oldManB);
    EXPECT_EQ(slot.mClip->GetChildCount(), 1);
    EXPECT_EQ(IconColor(slot), Argb(255, 255, 255, 255));
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Departments, TwoSlotsServingOneRoomBothTakeThePatient) {
    const auto department = Make("DepartmentE");
    ASSERT_TRUE(department);
    int calls = 0;
    department->SetOnChanged([&](const auto&) { ++calls; });
    department->SetRoomPatient(1, girl);
    EXPECT_EQ(Kinds(*department), "Girl Girl");
    for (const auto& slot : department->GetSlots())
        EXPECT_TRUE(slot->mClip->FindChild("ComboIcon"));
    EXPECT_TRUE(department->IsActive());
    EXPECT_EQ(calls, 1);
}

TEST_F(Departments, PatientWithoutAnIconStillCounts) {
    const auto plain = MakeCharacter("Plain", "PatientGirl");
    ASSERT_TRUE(plain);
    const auto department = Make("DepartmentB");
    department->SetRoomPatient(1, plain);
    EXPECT_EQ(Kinds(*department), "Girl");
    EXPECT_EQ(department->GetSlots()[0]->mClip->GetChildCount(), 0);
    EXPECT_TRUE(department->IsActive());
}

TEST_F(Departments, ComboParticlesFireBothBursts) {
    game->rooms.erase(3);
    const auto department = Make("DepartmentA");
    ASSERT_TRUE(department);
    department->PlayComboParticles();
    EXPECT_EQ(game->screen->firedParticles,
              (std::vector<std::string>{Clip("DepartmentA.Particle.Combo")->GetPath(),
                                        Clip("DepartmentA.Particle.Combo2")->GetPath()}));
    // A panel without them fires nothing.
    Make("DepartmentB")->PlayComboParticles();
    EXPECT_EQ(game->screen->firedParticles.size(), 2u);
}

}  // namespace
