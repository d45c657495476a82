// Records reading themselves from one struct variable: names, room
// indices, request and customer lists, departments, rooms, patients and
// the defaults of absent fields.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "game/config/TCharacterConfig.h"
#include "game/config/TCuravelDepartmentConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/config/TElevatorConfig.h"
#include "game/config/TItemConfig.h"
#include "game/config/TLevelConfig.h"

namespace {

using ConfigTest::Struct;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Load accepts only names ending in "Cfg", and strips exactly one such suffix. The name is still
// kept when loading fails, as with "Nurse". A bare "Cfg" loads with an empty name.
TEST(ConfigRecord, NameKeepsAllButAFinalCfg) {
    struct Case {
        const char* name;
        bool loads;
        const char* expected;
    };
    const Case cases[] = {
        {"CharacterNurseCfg", true, "CharacterNurse"},
        {"NurseCfgCfg", true, "NurseCfg"},
        {"Cfg", true, ""},
        {"Nurse", false, "Nurse"},
        {"CfgNurse", false, "CfgNurse"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        TItemConfig record;
        EXPECT_EQ(record.Load(Struct(c.name)), c.loads) << c.name;
        EXPECT_EQ(record.GetName(), c.expected) << c.name;
    }
    // A plain variable has no fields at all.
    auto plain = std::make_shared<Engine::sVar>();
    plain->mValue = "ItemCartCfg";
    TItemConfig record;
    EXPECT_FALSE(record.Load(plain));
    EXPECT_EQ(record.GetName(), "");
    EXPECT_FALSE(record.Load(nullptr));
}

TEST(ConfigRecord, RoomIndexFromTheDigitsOfTheName) {
    struct Case {
        const char* name;
        bool loads;
        int index;
    };
    const Case cases[] = {
        {"Room07Cfg", true, 7},
        {"Room123Cfg", true, 12},  // "Room" is followed by two digits at most
        {"RoomCfg", true, -1},
        {"SurgeryRoomCfg", true, -1},
        {"SurgeryRoom1234567890Cfg", true, 123456789},
        {"Room7bCfg", false, -1},  // "7b" is taken and does not convert
        {"1RoomCfg", false, -1},
        {"Rm5Cfg", false, -1},  // the taken text is empty
        {"R12Cfg", true, 12},   // a one-letter prefix takes the rest
    };
    // A name with no digits still loads, with index -1. Taken digits that do not convert fail the
    // whole load.
    for (const Case& c : cases) {
        TRoomConfig record;
        EXPECT_EQ(record.Load(Struct(c.name)), c.loads) << c.name;
        // Only loaded records are checked for an index.
        if (c.loads) {
            EXPECT_EQ(record.mRoomIndex, c.index) << c.name;
        }
    }
}

// The type, delay and chance expected for each parsed request, in order.
struct Request {
    int type;
    float delay;
    float chance;
};

// Requests is a list of delay and kind pairs. A kind may carry a chance in parentheses, and the
// chance defaults to 1. For example, "2,Medicine,5,Pills(0.5)" gives Medicine (type 0, delay 2)
// and Pills (type 10, delay 5, chance 0.5). Tokens are trimmed. An odd token count fails. Kind
// names are case-sensitive, and unknown kinds are dropped. The chance text loses its last
// character, so "Pills(0.25" reads as 0.2.
TEST(ConfigRecord, RequestsTextOfACustomer) {
    struct Case {
        const char* text;  // null: no "Requests" field
        bool loads;
        std::vector<Request> requests;
    };
    const Case cases[] = {
        {"2,Medicine,5,Pills(0.5)", true, {{0, 2, 1.0f}, {10, 5, 0.5f}}},
        {" 2 , Medicine\t", true, {{0, 2, 1.0f}}},
        {"2,Medicine,5", false, {}},
        {"1,Medicine,", false, {}},  // a trailing comma is a third token
        {"", false, {}},
        {nullptr, false, {}},
        // Unknown kinds are dropped; with none left the customer fails.
        {"2,Unknown,3,Chart", true, {{4, 3, 1.0f}}},
        {"2,Unknown", false, {}},
        {"2,medicine", false, {}},
        // The last character is dropped whatever it is.
        {"1,Pills(0.25", true, {{10, 1, 0.2f}}},
        {"1,Heal(1)", true, {{14, 1, 1.0f}}},
    };
    for (const Case& c : cases) {
        // ID and Template are required by a customer, so every case supplies them and only the
        // Requests field varies.
        Fields fields = {{"ID", "Kid"}, {"Template", "PatientBase"}};
        if (c.text) fields.push_back({"Requests", c.text});
        TCuravelPatientConfig record;
        EXPECT_EQ(record.Load(Struct("PatientKidCfg", fields)), c.loads)
            << (c.text ? c.text : "<none>");
        if (!c.loads) continue;
        ASSERT_EQ(record.mRequests.size(), c.requests.size()) << c.text;
        for (size_t i = 0; i < c.requests.size(); ++i) {
            EXPECT_EQ(record.mRequests[i].mRequestType, c.requests[i].type) << c.text;
            EXPECT_FLOAT_EQ(record.mRequests[i].mDelay, c.requests[i].delay) << c.text;
            EXPECT_FLOAT_EQ(record.mRequests[i].mChance, c.requests[i].chance) << c.text;
            EXPECT_EQ(record.mRequests[i].GetName(), "");
        }
    }
}

// A delay or chance that does not convert throws boost::bad_lexical_cast out of Load instead of
// returning false. "1,Pills(0.5))" fails because dropping the last character leaves "0.5)".
TEST(ConfigRecord, RequestNumbersThatAreNoFloatRaiseForTheStoreToCatch) {
    for (const char* text : {"soon,Medicine", "2.5s,Medicine", ",Medicine", "1,Pills(x)",
                             "1,Pills()", "1,Pills(0.5))"}) {
        TCuravelPatientConfig record;
        EXPECT_THROW(record.Load(Struct("PatientKidCfg",
                                        {{"ID", "Kid"}, {"Template", "T"}, {"Requests", text}})),
                     boost::bad_lexical_cast)
            << text;
    }
}

// Absent fields default to speed 1, patience 30, patience penalty 30 and color 0.
TEST(ConfigRecord, CustomerDefaultsAndTemplate) {
    TCuravelPatientConfig plain;
    ASSERT_TRUE(plain.Load(
        Struct("PatientKidCfg", {{"ID", "Kid"}, {"Template", "T"}, {"Requests", "1,Chart"}})));
    EXPECT_FLOAT_EQ(plain.mSpeed, 1.0f);
    EXPECT_FLOAT_EQ(plain.GetSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(plain.mPatience, 30.0f);
    EXPECT_FLOAT_EQ(plain.mPatiencePenalty, 30.0f);
    EXPECT_EQ(plain.mColor, 0);

    // Typed fields read like atof and atoi: "2.5s" is 2.5.
    TCuravelPatientConfig typed;
    ASSERT_TRUE(typed.Load(Struct("PatientKidCfg", {{"ID", "Kid"},
                                                    {"Template", "T"},
                                                    {"Requests", "1,Chart"},
                                                    {"Speed", "2.5s"},
                                                    {"Patience", "12"},
                                                    {"Color", "255x"}})));
    EXPECT_FLOAT_EQ(typed.mSpeed, 2.5f);
    EXPECT_FLOAT_EQ(typed.mPatience, 12.0f);
    // Setting Patience leaves the penalty at its own default of 30.
    EXPECT_FLOAT_EQ(typed.mPatiencePenalty, 30.0f);
    EXPECT_EQ(typed.mColor, 255);

    // Without a Template, a customer fails to load even with valid requests.
    TCuravelPatientConfig noTemplate;
    EXPECT_FALSE(
        noTemplate.Load(Struct("PatientKidCfg", {{"ID", "Kid"}, {"Requests", "1,Chart"}})));
}

// ID must be present and non-empty. Gender is optional: absent gives 0, "Male" 1, "Female" 2. Any
// other text fails, including an empty string or a lower-case name.
TEST(ConfigRecord, PatientIdentifierGenderAndTraits) {
    struct Case {
        Fields fields;
        bool loads;
        int gender;
    };
    const Case cases[] = {
        {{{"ID", "Kid"}}, true, 0},
        {{{"ID", "Kid"}, {"Gender", "Male"}}, true, 1},
        {{{"ID", "Kid"}, {"Gender", "Female"}}, true, 2},
        {{{"ID", "Kid"}, {"Gender", ""}}, false, 0},
        {{{"ID", "Kid"}, {"Gender", "male"}}, false, 0},
        {{{"ID", ""}}, false, 0},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        // The case's fields are copied so that the required Template and Requests can be appended.
        Fields fields = c.fields;
        fields.push_back({"Template", "T"});
        fields.push_back({"Requests", "1,Chart"});
        TCuravelPatientConfig record;
        EXPECT_EQ(record.Load(Struct("PatientKidCfg", fields)), c.loads)
            << testing::PrintToString(c.fields);
        if (c.loads) {
            EXPECT_EQ(record.mGender, c.gender);
        }
    }

    // Both "1" and "true" read as true for the flag fields. The request kind Pet is type 17. mId
    // comes from the ID field, while GetName comes from the variable name.
    TCuravelPatientConfig traits;
    ASSERT_TRUE(traits.Load(Struct("PatientDogLadyCfg", {{"ID", "DogLady"},
                                                         {"Template", "T"},
                                                         {"Requests", "1,Pet"},
                                                         {"Splash", "0.5"},
                                                         {"ADHD", "1"},
                                                         {"Allergic", "true"},
                                                         {"PetTemplate", "Dog"}})));
    EXPECT_EQ(traits.mId, "DogLady");
    EXPECT_EQ(traits.GetName(), "PatientDogLady");
    EXPECT_FLOAT_EQ(traits.mSplash, 0.5f);
    EXPECT_TRUE(traits.mAdhd);
    EXPECT_TRUE(traits.mAllergic);
    EXPECT_EQ(traits.mPetTemplate, "Dog");
    EXPECT_EQ(traits.mRequests.at(0).mRequestType, 17);
}

// Rooms is a comma list of whole integers. Tokens are trimmed and a leading zero is allowed. A
// fraction, a non-number, a trailing comma, empty text or an absent field each fail. Points
// defaults to 0.
TEST(ConfigRecord, DepartmentRooms) {
    struct Case {
        const char* rooms;  // null: no "Rooms" field
        bool loads;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"1, 2 ,3", true, {1, 2, 3}}, {"07", true, {7}}, {"1,x", false, {}},   {"1,", false, {}},
        {"1.5", false, {}},           {"", false, {}},   {nullptr, false, {}},
    };
    for (const Case& c : cases) {
        Fields fields;
        if (c.rooms) fields.push_back({"Rooms", c.rooms});
        TCuravelDepartmentConfig record;
        EXPECT_EQ(record.Load(Struct("DepartmentXrayCfg", fields)), c.loads)
            << (c.rooms ? c.rooms : "<none>");
        if (!c.loads) continue;
        EXPECT_EQ(record.mRooms, c.expected);
        EXPECT_EQ(record.mPoints, 0);
    }
    TCuravelDepartmentConfig scored;
    ASSERT_TRUE(scored.Load(Struct("DepartmentXrayCfg", {{"Rooms", "4"}, {"Points", "250"}})));
    EXPECT_EQ(scored.mPoints, 250);
}

// Clip is required but may be empty. Type is optional: empty text or "Front" give 0, "FrontRight"
// 2, "SkewRightPairRight" 8. Other names, including lower-case ones, fail. An absent Group leaves
// the mask with all bits set, as "abc" does. "101" gives 5 and "1-0 0" gives 4.
TEST(ConfigRecord, TreatmentRoomTypeGroupAndClip) {
    struct Case {
        Fields fields;
        bool loads;
        int type;
        uint32_t group;
    };
    const Case cases[] = {
        {{{"Clip", "Rooms.Room01"}}, true, 0, 0xFFFFFFFFu},
        {{{"Clip", ""}}, true, 0, 0xFFFFFFFFu},
        {{}, false, 0, 0},
        {{{"Clip", "R"}, {"Type", ""}}, true, 0, 0xFFFFFFFFu},
        {{{"Clip", "R"}, {"Type", "Front"}}, true, 0, 0xFFFFFFFFu},
        {{{"Clip", "R"}, {"Type", "FrontRight"}}, true, 2, 0xFFFFFFFFu},
        {{{"Clip", "R"}, {"Type", "SkewRightPairRight"}}, true, 8, 0xFFFFFFFFu},
        {{{"Clip", "R"}, {"Type", "front"}}, false, 0, 0},
        {{{"Clip", "R"}, {"Type", "Back"}}, false, 0, 0},
        {{{"Clip", "R"}, {"Group", "101"}}, true, 0, 5u},
        {{{"Clip", "R"}, {"Group", "abc"}}, true, 0, 0xFFFFFFFFu},
        {{{"Clip", "R"}, {"Group", "1-0 0"}}, true, 0, 4u},
    };
    for (const Case& c : cases) {
        TCuravelRoomConfig record;
        EXPECT_EQ(record.Load(Struct("Room03Cfg", c.fields)), c.loads)
            << testing::PrintToString(c.fields);
        if (!c.loads) continue;
        EXPECT_EQ(record.mType, c.type) << testing::PrintToString(c.fields);
        EXPECT_EQ(record.mGroupMask, c.group) << testing::PrintToString(c.fields);
        // The index is read from "Room03" as a plain room record reads it, and Pair defaults to
        // -1.
        EXPECT_EQ(record.mRoomIndex, 3);
        EXPECT_EQ(record.mPair, -1);
    }

    TCuravelRoomConfig sized;
    ASSERT_TRUE(sized.Load(
        Struct("Room04Cfg",
               {{"Clip", "Rooms.Room04"}, {"Width", "120"}, {"Height", "80"}, {"Pair", "5"}})));
    EXPECT_EQ(sized.mClip, "Rooms.Room04");
    EXPECT_EQ(sized.mWidth, 120);
    EXPECT_EQ(sized.mHeight, 80);
    EXPECT_EQ(sized.mPair, 5);
    // mPair is a plain writable field, so the session can clear a pairing directly.
    sized.mPair = -1;  // the session unpairs a room
    EXPECT_EQ(sized.mPair, -1);
    // The room record's own reading still decides.
    TCuravelRoomConfig badIndex;
    EXPECT_FALSE(badIndex.Load(Struct("Room7bCfg", {{"Clip", "R"}})));
}

// Customers is a list of number and patient-name pairs. A name may carry a count in parentheses,
// and the count defaults to 0. An odd token count or empty text fails. When a number or count does
// not convert, that pair is not kept, and in these cases neither is anything after it; the record
// still loads. "1,Patient(4" loses the "4" from its count text.
TEST(ConfigRecord, LevelCustomersText) {
    struct Case {
        const char* text;  // null: no "Customers" field
        bool loads;
        std::vector<float> numbers;
        std::vector<std::string> names;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"10,PatientA,20,PatientB(3)", true, {10, 20}, {"PatientA", "PatientB"}, {0, 3}},
        {"10,PatientA,x,PatientB", true, {10}, {"PatientA"}, {0}},
        {"10,PatientA(2.5)", true, {}, {}, {}},
        {"10,PatientA,20", false, {}, {}, {}},
        {"1,Patient(4", true, {}, {}, {}},  // the count text loses its "4"
        {" 12.5 ,\tPatientA(2) ", true, {12.5f}, {"PatientA"}, {2}},
        {"12.5x,PatientA", true, {}, {}, {}},
        {"", false, {}, {}, {}},
        {nullptr, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        Fields fields;
        if (c.text) fields.push_back({"Customers", c.text});
        TLevelConfig record;
        EXPECT_EQ(record.Load(Struct("Level01Cfg", fields)), c.loads)
            << (c.text ? c.text : "<none>");
        if (!c.loads) continue;
        EXPECT_EQ(record.mCustomerNumbers, c.numbers) << c.text;
        EXPECT_EQ(record.mCustomerNames, c.names) << c.text;
        EXPECT_EQ(record.mCustomerCounts, c.counts) << c.text;
    }
}

// Defaults are time 180 and expert points 7000. HardGoalPoints copies the GoalPoints read (800),
// and HardExpertPoints defaults to 7000. In the plain record the goal stays 800 in both modes, and
// the patience modifier stays 0.
TEST(ConfigRecord, LevelDefaultsAndExpertValues) {
    const auto application = std::make_shared<GameTest::TestApplication>();
    TLevelConfig plain;
    ASSERT_TRUE(plain.Load(Struct("Level02Cfg", {{"Customers", "1,PatientA"},
                                                 {"GoalPoints", "800"},
                                                 {"BriefingText", "L#BRIEF"},
                                                 {"Cutscene", "Intro"}})));
    EXPECT_FLOAT_EQ(plain.mTime, 180.0f);
    EXPECT_FLOAT_EQ(plain.mExpertPoints, 7000.0f);
    EXPECT_FLOAT_EQ(plain.mHardGoalPoints, 800.0f);  // the plain value read
    EXPECT_FLOAT_EQ(plain.mHardExpertPoints, 7000.0f);
    EXPECT_EQ(plain.mCutscene, "Intro");
    EXPECT_EQ(plain.mWinText, "");
    for (const bool expert : {false, true}) {
        application->expert = expert;
        EXPECT_FLOAT_EQ(plain.GetGoalPoints(application), 800.0f);
        EXPECT_FLOAT_EQ(plain.GetPatienceModifier(application), 0.0f);
    }

    TLevelConfig hard;
    ASSERT_TRUE(hard.Load(Struct("Level02Cfg", {{"Customers", "1,PatientA"},
                                                {"HardGoalPoints", "9000"},
                                                {"HardExpertPoints", "9500"},
                                                {"HardPatienceModifier", "-20"}})));
    application->expert = false;
    // Without GoalPoints the normal goal is 5000. Expert mode switches each getter to its Hard
    // value, and a null application gets the normal values.
    EXPECT_FLOAT_EQ(hard.GetGoalPoints(application), 5000.0f);
    EXPECT_FLOAT_EQ(hard.GetExpertPoints(application), 7000.0f);
    EXPECT_FLOAT_EQ(hard.GetPatienceModifier(application), 0.0f);
    application->expert = true;  // asked anew on every call
    EXPECT_FLOAT_EQ(hard.GetGoalPoints(application), 9000.0f);
    EXPECT_FLOAT_EQ(hard.GetExpertPoints(application), 9500.0f);
    EXPECT_FLOAT_EQ(hard.GetPatienceModifier(application), -20.0f);
    EXPECT_FLOAT_EQ(hard.GetGoalPoints(nullptr), 5000.0f);
}

// Upgrades is a list of price and value-list pairs, one pair per level. Speed is the base times
// the first value of the current level. At level 0 the nurse gets 100 × 1.5 = 150. With no level
// bought, a level without values, or a level out of range, the base speed is used.
TEST(ConfigRecord, SpeedsMultiplyByTheCurrentLevelsFirstValue) {
    TCharacterConfig nurse;
    ASSERT_TRUE(nurse.Load(
        Struct("CharacterNurseCfg",
               {{"Speed", "100"}, {"Upgrades", "0,(value=1.5,value=2.0),10,(title=none)"}})));
    EXPECT_FLOAT_EQ(nurse.GetSpeed(), 100.0f);  // nothing bought
    nurse.SetLevel(0);
    EXPECT_FLOAT_EQ(nurse.GetUpgradeValue(), 1.5f);
    EXPECT_FLOAT_EQ(nurse.GetSpeed(), 150.0f);
    nurse.SetLevel(1);  // a level without values
    EXPECT_FLOAT_EQ(nurse.GetSpeed(), 100.0f);
    nurse.mCurrentLevel = 7;  // stored unchecked, read as none
    EXPECT_FLOAT_EQ(nurse.GetSpeed(), 100.0f);

    TElevatorConfig elevator;
    ASSERT_TRUE(elevator.Load(Struct("Elevator1Cfg", {{"Upgrades", "0,(value=2)"}})));
    // An elevator's base lift speed is 280 and its door speed 200. Both are multiplied by the
    // level's first value, here 2.
    EXPECT_FLOAT_EQ(elevator.GetLiftSpeed(), 280.0f);
    EXPECT_FLOAT_EQ(elevator.GetDoorSpeed(), 200.0f);
    elevator.SetLevel(0);
    EXPECT_FLOAT_EQ(elevator.GetLiftSpeed(), 560.0f);
    EXPECT_FLOAT_EQ(elevator.GetDoorSpeed(), 400.0f);
}

}  // namespace
