// A scripted player over a fixture stage: a waiting patient dragged to a
// room, its request fetched and delivered through the controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrdersTestSupport.h"
#include "game/world/TItem.h"

namespace OrdersTest {
namespace {

using Strings = std::vector<std::string>;

class OrderStageTest : public OrdersFixture {};

TEST_F(OrderStageTest, APlayerSeatsPatientsAndDeliversWhatTheyAskFor) {
    OpenInPlay();
    const auto first = WaitingPatient(1, 3);   // its seat at (150, 650)
    const auto second = WaitingPatient(2, 3);  // (170, 660)
    ASSERT_TRUE(first && second);
    // The second stands in front where they overlap: grab each where it is
    // alone under the pointer.
    const struct {
        std::shared_ptr<TCuravelPatient> patient;
        int x, y;       // the grab point
        int roomX;      // the drop point's x, at y 340
        int room;
    } drags[] = {{first, 135, 620, 350, 1}, {second, 185, 640, 470, 2}};
    for (const auto& drag : drags) {
        Move(drag.x, drag.y);
        Press(drag.x, drag.y);
        ASSERT_EQ(session->GetDraggedPatient(), drag.patient);
        Move(250, 450);
        Move(drag.roomX, 340);
        Release(drag.roomX, 340);
        ASSERT_EQ(drag.patient->GetRoom(), Room(drag.room));
    }

    // Each asks for medicine once the paramedic has seated it.
    const auto asking = [this](const char* name) {
        const auto request = session->GetActiveRequest(name);
        return request && request->GetItem()->GetType() == Medicine ? request : nullptr;
    };
    for (int i = 0; i < 1600 && !(asking("Patient01") && asking("Patient02")); ++i)
        session->Update(0.05f);
    const auto firstRequest = asking("Patient01");
    const auto secondRequest = asking("Patient02");
    ASSERT_TRUE(firstRequest && secondRequest);
    EXPECT_EQ(first->GetState(), EPatientState::InRoom);

    // One trip for two boxes, then both rooms: the second counts double.
    PressControl("PharmacyDef");
    PressControl("PharmacyDef");
    PressControl("Room01Def");
    PressControl("Room02Def");
    EXPECT_EQ(Names(), (Strings{"PharmacyDef", "PharmacyDef", "Room01Def", "Room02Def"}));
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(firstRequest->GetState(), ERequestState::Finished);
    EXPECT_EQ(secondRequest->GetState(), ERequestState::Finished);
    EXPECT_EQ(nurse->GetPoints(), 20 + 40);
    EXPECT_EQ(session->GetChainKind(), Medicine);
    EXPECT_EQ(session->GetChainCount(), 2);
    EXPECT_EQ(nurse->CountItemsOfType(Medicine), 0);
}

}  // namespace
}  // namespace OrdersTest
