// Staff task queues, the visitor offer and the waypoint look-ups.
#include "SessionTestSupport.h"
#include "foundation/CRandom.h"
#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelVisitor.h"
#include "scene/Clip.h"
#include "scene/TGraphNode.h"

namespace SessionTest {
namespace {

class StaffTasksTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        if (HasFatalFailure()) return;
        // A second paramedic after the first.
        Open(Replace(level, "<clip name=\"Doctor\"",
                     "<clip name=\"ParamedicB\"><clip name=\"AnimIdle\"/></clip><clip "
                     "name=\"Doctor\""));
        ASSERT_NE(session, nullptr) << screen->GetFailure();
        ASSERT_EQ(session->GetParamedics().size(), 2u);
    }

    // A job that records which paramedic took it and sets him busy.
    TCuravel::ParamedicTask Job(const std::string& name) {
        return [this, name](const std::shared_ptr<TCuravelParamedic>& paramedic) {
            taken.push_back(name + "@" + paramedic->GetClip()->GetName());
            paramedic->SetBusy(true);
        };
    }

    std::vector<std::string> taken;
};

TEST_F(StaffTasksTest, IdleStaffTakeOneJobEachPerFrameOldestFirst) {
    session->QueueParamedicTask(Job("first"));
    session->QueueParamedicTask(Job("second"));
    session->QueueParamedicTask(Job("third"));
    session->DispatchStaffTasks(0.016f);
    EXPECT_EQ(taken, (std::vector<std::string>{"first@Paramedic", "second@ParamedicB"}));
    // Both busy: the third waits until one is idle again.
    session->DispatchStaffTasks(0.016f);
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(session->GetParamedicTaskCount(), 1u);
    session->GetParamedics()[1]->SetBusy(false);
    session->DispatchStaffTasks(0.016f);
    EXPECT_EQ(taken.back(), "third@ParamedicB");
    EXPECT_EQ(session->GetParamedicTaskCount(), 0u);
}

TEST_F(StaffTasksTest, AnEmptyJobIsDroppedAndUsesTheMembersTurn) {
    session->GetParamedics()[1]->SetBusy(true);
    session->QueueParamedicTask(nullptr);
    session->QueueParamedicTask(Job("after"));
    session->DispatchStaffTasks(0.016f);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(session->GetParamedicTaskCount(), 1u);
    session->DispatchStaffTasks(0.016f);
    EXPECT_EQ(taken, std::vector<std::string>{"after@Paramedic"});

    // Doctors have their own queue.
    int operations = 0;
    session->QueueDoctorTask([&operations](const std::shared_ptr<TCuravelDoctor>& doctor) {
        ++operations;
        doctor->SetBusy(true);
    });
    session->DispatchStaffTasks(0.016f);
    EXPECT_EQ(operations, 1);
    EXPECT_EQ(session->GetDoctorTaskCount(), 0u);
}

TEST_F(StaffTasksTest, AVisitIsOfferedToARandomIdleVisitor) {
    // Under a seeded generator the choices are fixed; over several offers
    // both visitors are chosen.
    Engine::SeedRand(1);
    std::vector<std::string> chosen;
    for (int i = 0; i < 6; ++i) {
        const bool took = session->OfferVisitorTask(
            [&chosen](const std::shared_ptr<TCuravelVisitor>& visitor) {
                EXPECT_TRUE(visitor->IsBusy());
                chosen.push_back(visitor->GetClip()->GetName());
                visitor->SetBusy(false);
                return true;
            });
        EXPECT_TRUE(took);
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"VisitorB", "VisitorB", "VisitorA", "VisitorA",
                                                "VisitorA", "VisitorA"}));

    // None idle, or no task: refused, nothing run.
    for (const auto& visitor : session->GetVisitors()) visitor->SetBusy(true);
    int runs = 0;
    EXPECT_FALSE(session->OfferVisitorTask([&runs](const std::shared_ptr<TCuravelVisitor>&) {
        ++runs;
        return true;
    }));
    EXPECT_EQ(runs, 0);
    for (const auto& visitor : session->GetVisitors()) visitor->SetBusy(false);
    EXPECT_FALSE(session->OfferVisitorTask(nullptr));
    for (const auto& visitor : session->GetVisitors()) EXPECT_FALSE(visitor->IsBusy());
}

TEST_F(StaffTasksTest, NodesAreFoundByIdOrByNameExactly) {
    // The fixture has a node named "ChartDef" whose id is "Other".
    EXPECT_EQ(session->FindGraphNode("ChartDef")->mName, "Floor00Chart");
    EXPECT_EQ(session->FindGraphNodeByName("ChartDef")->mId, "Other");
    EXPECT_EQ(session->FindGraphNode("chartdef"), nullptr);
    EXPECT_EQ(session->FindGraphNodeByName("Floor00Nowhere"), nullptr);
}

}  // namespace
}  // namespace SessionTest
