// The sample game's level files, read from the source tree's data folder:
// every stage of every level builds a session, and the first stages hold
// what a new player meets (a short scripted stage, then a shop).
#include <map>
#include <set>

#include "SessionTestSupport.h"
#include "game/characters/TCharacter.h"
#include "game/characters/TCuravelNurse.h"
#include "game/config/TConfig.h"
#include "game/config/TCustomerConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TRequestConfig.h"
#include "game/config/RequestTypeTable.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TElevator.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TTimeAnimation.h"
#include "scene/TGraph.h"
#include "scene/TGraphNode.h"

namespace SessionTest {
namespace {

std::string ReadSampleLevel(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/properties/level/Level_%02d.xml", level);
    return ReadWholeFile(std::string(SAMPLE_DATA_DIR) + name);
}

class SampleLevelsTest : public SessionFixture {
protected:
    void OpenStage(int level, int stage) {
        app_->level = level;
        app_->stage = stage;
        app_->endless = stage == 10;
        Open(ReadSampleLevel(level));
    }
    void Close() {
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frame();
        screen.reset();
        session.reset();
    }
};

TEST_F(SampleLevelsTest, EveryStageOfEveryLevelBuilds) {
    for (int level = 0; level < 5; ++level) {
        ASSERT_FALSE(ReadSampleLevel(level).empty()) << "Level_0" << level;
        for (int stage = 0; stage <= 10; ++stage) {
            SCOPED_TRACE("level " + std::to_string(level) + " stage " + std::to_string(stage));
            OpenStage(level, stage);
            ASSERT_NE(session, nullptr) << screen->GetFailure();
            EXPECT_EQ(session->GetState(), ECuravelState::StageStart);
            EXPECT_FALSE(session->GetPatientsToCome().empty());
            // The whole road: both floors' rooms (the upper one from stage
            // 2), the elevator, the vehicles, two receptions, the staff.
            EXPECT_EQ(session->GetRooms().size(), stage == 0 ? 2u : stage == 1 ? 3u : 5u);
            EXPECT_EQ(session->GetElevators().size(), 1u);
            // A walk through shaft n, floor f rides elevator n to its floor f.
            for (const auto& node : screen->GetScene()->GetGraphs().front().GetAllNodes()) {
                if (!TCharacter::IsElevatorShaftNode(node)) continue;
                const auto elevator = session->GetObjectAt(TCharacter::GetShaftNumber(node));
                ASSERT_NE(elevator, nullptr) << node->mId;
                EXPECT_GE(elevator->FindFloorIndex(TCharacter::GetShaftFloor(node)), 0)
                    << node->mId;
            }
            EXPECT_NE(session->GetAmbulance(), nullptr);
            EXPECT_NE(session->GetSurgeryRoom(), nullptr);
            EXPECT_EQ(session->GetReceptions().size(), 2u);
            EXPECT_EQ(session->GetParamedics().size(), 1u);
            EXPECT_EQ(session->GetDoctors().size(), 1u);
            EXPECT_EQ(session->GetVisitors().size(), 1u);
            ASSERT_NE(session->GetCuravelNurse(), nullptr);
            EXPECT_TRUE(session->GetCuravelNurse()->HasFreeSlot());
            EXPECT_NE(session->GetEndOfShiftClip(), nullptr);
            EXPECT_NE(session->GetDragLayer(), nullptr);
            // Every supply point the stage shows has its way point.
            for (const auto& control : session->GetSessionControls())
                EXPECT_NE(session->FindGraphNode(Engine::NarrowString(control.first)), nullptr)
                    << Engine::NarrowString(control.first);
            for (const char* name : {"PharmacyDef", "ChartDef", "LaundryDef"})
                EXPECT_EQ(session->GetSessionControls().count(Engine::WidenString(name)), 1u)
                    << name;
            for (const char* name : {"PauseButton", "RetryButton", "ShopButton"})
                EXPECT_NE(screen->GetControl(name), nullptr) << name;
            // Only the first stage has the tutorial.
            EXPECT_EQ(session->GetTutorial() != nullptr, stage == 0);
            Close();
        }
    }
}

TEST_F(SampleLevelsTest, RoomsArePairedOnTheUpperFloorOnly) {
    OpenStage(0, 2);
    ASSERT_NE(session, nullptr) << screen->GetFailure();
    EXPECT_EQ(session->FindRoom(4)->GetPairedRoom(), session->FindRoom(5));
    EXPECT_EQ(session->FindRoom(1)->GetPairedRoom(), nullptr);
    // A node looked up by id and by name is the same node.
    for (const char* name : {"ChartDef", "Room04Def", "Reception00Seat01Nurse", "LaundryDef"})
        EXPECT_EQ(session->FindGraphNodeByName(name), session->FindGraphNode(name)) << name;
}

// The first stage suits a scripted player: five patients, each asking for
// two things the nurse carries, with patience to spare, and a goal the five
// can reach; the second stage's shop can sell something with that score.
TEST_F(SampleLevelsTest, TheFirstStageIsShortAndItsScoreBuysAnUpgradeInTheNext) {
    OpenStage(0, 0);
    ASSERT_NE(session, nullptr) << screen->GetFailure();
    const auto config = session->GetConfig();
    const auto stage0 = config->GetLevelConfig();
    ASSERT_NE(stage0, nullptr);
    ASSERT_EQ(stage0->mCustomerNames.size(), 5u);
    float points = 0.0f;
    for (const std::string& name : stage0->mCustomerNames) {
        const auto customer = config->GetCustomerConfig(name);
        ASSERT_NE(customer, nullptr) << name;
        EXPECT_GE(customer->mPatience, 60.0f) << name;
        ASSERT_EQ(customer->mRequests.size(), 2u) << name;
        for (const TRequestConfig& request : customer->mRequests) {
            const TRequestTypeInfo* type = FindRequestTypeById(request.mRequestType);
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->category, 2) << name << " asks for " << type->name;
            const int value = session->GetRequestPoints(type->name);
            EXPECT_GT(value, 0) << type->name;
            points += static_cast<float>(value);
        }
    }
    EXPECT_LE(stage0->mGoalPoints, points);
    EXPECT_LE(stage0->mTime, 180.0f);
    // Nothing to buy yet: the first stage opens no shop.
    for (const auto& upgrade : config->GetUpgrades())
        EXPECT_FALSE(upgrade.second->IsAvailable(session) && upgrade.second->GetNextPrice() >= 0)
            << upgrade.first;
    const float goal = stage0->mGoalPoints;
    Close();

    OpenStage(0, 1);
    ASSERT_NE(session, nullptr) << screen->GetFailure();
    int affordable = 0;
    for (const auto& upgrade : session->GetConfig()->GetUpgrades()) {
        const int price = upgrade.second->GetNextPrice();
        if (upgrade.second->IsAvailable(session) && price >= 0 && price <= goal) ++affordable;
    }
    EXPECT_GE(affordable, 1);
}

// A room the stage does not use looks closed: a numbered room draws only on
// the stages that build it, and the surgery with its heart bar and its doctor
// only on the stages whose patients ask for surgery.
TEST_F(SampleLevelsTest, AStageDrawsOnlyTheRoomsItUses) {
    for (int level = 0; level < 5; ++level) {
        for (int stage = 0; stage <= 10; ++stage) {
            SCOPED_TRACE("level " + std::to_string(level) + " stage " + std::to_string(stage));
            OpenStage(level, stage);
            ASSERT_NE(session, nullptr) << screen->GetFailure();
            const auto scene = screen->GetScene();
            const auto drawn = [&](const std::string& path) {
                const auto clip = scene->FindClip(path);
                EXPECT_NE(clip, nullptr) << path;
                return clip && (clip->GetGroupMask() & scene->GetGroupMask()) != 0;
            };
            for (int number = 1; number <= 5; ++number)
                EXPECT_EQ(drawn("_root.Rooms.Room0" + std::to_string(number)),
                          session->FindRoom(number) != nullptr)
                    << "room " << number;
            const auto config = session->GetConfig();
            bool surgery = false;
            for (const std::string& name : config->GetLevelConfig()->mCustomerNames) {
                const auto customer = config->GetCustomerConfig(name);
                ASSERT_NE(customer, nullptr) << name;
                for (const TRequestConfig& request : customer->mRequests) {
                    const TRequestTypeInfo* type = FindRequestTypeById(request.mRequestType);
                    surgery = surgery || (type && type->name == "Surgery");
                }
            }
            for (const char* path :
                 {"_root.SurgeryRoom", "_root.SurgeryRoomHealth", "_root.Characters.Doctor"})
                EXPECT_EQ(drawn(path), surgery) << path;
            Close();
        }
    }
}

// The tutorial clip of a level file, as written.
std::string TutorialClipText(const std::string& file) {
    const size_t begin = file.find("<clip name=\"Tutorial\"");
    const size_t end = file.find("<graph ", begin);
    return begin == std::string::npos ? std::string() : file.substr(begin, end - begin);
}

// Every level's first stage runs the same tutorial, and the patient it brings
// asks for what the tutorial has the nurse fetch, in that order, so that each
// hand-over it asks for is accepted.
TEST_F(SampleLevelsTest, EveryFirstStageRunsTheSameTutorialOnAPatientAskingWhatItFetches) {
    const std::map<std::string, std::string> kSupplies = {{"PharmacyDef", "Medicine"},
                                                          {"ChartDef", "Chart"}};
    const std::string tutorial = TutorialClipText(ReadSampleLevel(0));
    ASSERT_FALSE(tutorial.empty());
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(TutorialClipText(ReadSampleLevel(level)), tutorial);
        OpenStage(level, 0);
        ASSERT_NE(session, nullptr) << screen->GetFailure();
        ASSERT_NE(session->GetTutorial(), nullptr);
        std::vector<std::string> fetched;
        for (const auto& step : session->GetTutorial()->GetSteps()) {
            const auto supply = kSupplies.find(step->mAction);
            if (supply != kSupplies.end()) fetched.push_back(supply->second);
        }
        EXPECT_FALSE(fetched.empty());
        const auto config = session->GetConfig();
        const auto customer =
            config->GetCustomerConfig(config->GetLevelConfig()->mCustomerNames.front());
        ASSERT_NE(customer, nullptr);
        std::vector<std::string> asked;
        for (const TRequestConfig& request : customer->mRequests) {
            const TRequestTypeInfo* type = FindRequestTypeById(request.mRequestType);
            asked.push_back(type ? type->name : "?");
        }
        EXPECT_EQ(asked, fetched);
        Close();
    }
}

// The first time animation of the tree, depth first, as the cutscene screen
// looks a slide's animation up.
std::shared_ptr<Engine::TTimeAnimation> FirstAnimation(const std::shared_ptr<Engine::Clip>& clip) {
    if (!clip) return nullptr;
    if (auto animation = Engine::GetClipContentAs<Engine::TTimeAnimation>(clip)) return animation;
    for (const auto& child : clip->GetChildren())
        if (auto animation = FirstAnimation(child)) return animation;
    return nullptr;
}

// Each cutscene loads with two slides that move on by themselves.
TEST(SampleCutscenesTest, EachLoadsWithTwoSlidesThatFinish) {
    for (const char* file : {"Cutscene_00_00.xml", "PostCutscene_04_09.xml"}) {
        SCOPED_TRACE(file);
        auto scene = Engine::Scene::Create();
        ASSERT_TRUE(scene->Load(std::string(SAMPLE_DATA_DIR) + "/properties/cutscene/" + file))
            << scene->GetLastError();
        const auto slides = scene->GetRootClip()->FindChild("Slides");
        ASSERT_NE(slides, nullptr);
        ASSERT_EQ(slides->GetChildCount(), 2);
        for (const auto& slide : slides->GetChildren()) {
            const auto animation = FirstAnimation(slide);
            ASSERT_NE(animation, nullptr) << slide->GetName();
            EXPECT_GT(animation->GetNamedFrameNumberAt("finish", 0), 0) << slide->GetName();
        }
        for (const char* button : {"NextButton", "PreviousButton", "SkipButton", "PlayButton"})
            EXPECT_EQ(scene->GetVariables().count(button), 1u) << button;
    }
}

}  // namespace
}  // namespace SessionTest
