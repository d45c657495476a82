// The variables section: "var", "struct" and variable merges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestFiles.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

using Engine::sVar;
using SceneTest::LoadScene;

namespace {

// Load wraps the given text in a variables section followed by an empty root. It still returns the
// scene when loading fails, because the check uses EXPECT, not ASSERT.
class SceneVariables : public ::testing::Test {
protected:
    std::shared_ptr<Engine::Scene> Load(const std::string& variables) {
        bool loaded = false;
        auto scene = LoadScene(
            mFiles.AddScene("v.xml", "<variables>" + variables + "</variables><root/>"), &loaded);
        EXPECT_TRUE(loaded) << scene->GetLastError();
        return scene;
    }
    // Returns null for a name that is not in the table.
    static std::shared_ptr<sVar> Get(const std::shared_ptr<Engine::Scene>& scene,
                                     const std::string& name) {
        auto found = scene->GetVariables().find(name);
        return found != scene->GetVariables().end() ? found->second : nullptr;
    }

    SceneTest::SceneFiles mFiles;
};

}  // namespace

// Values are kept exactly as written, spaces included. An empty name is a valid key, a missing
// value gives "", and a var with no name attribute or with 'Name' in other case is not added. That
// leaves speed, "", e and none, which is 4.
TEST_F(SceneVariables, VarValuesAsWritten) {
    const auto scene = Load(
        "<var name='speed' value=' 2.5 '/><var name='' value='empty name'/>"
        "<var name='e' value=''/><var name='none'/><var value='no name'/>"
        "<var name='speed' value='second'/><var Name='case' value='x'/>");
    EXPECT_EQ(scene->GetVariables().size(), 4u);
    EXPECT_EQ(Get(scene, "speed")->mValue, " 2.5 ");  // the first definition wins
    EXPECT_EQ(Get(scene, "")->mValue, "empty name");
    EXPECT_EQ(Get(scene, "e")->mValue, "");
    EXPECT_EQ(Get(scene, "none")->mValue, "");
    // A plain var carries no fields.
    EXPECT_FALSE(Get(scene, "speed")->mFields);
}

// Every attribute of a struct becomes a field, its name attribute included, sorted by name with
// uppercase before lowercase. "L#" is stripped from a value only when text follows it, so "L#"
// alone stays. A struct without a name is not added.
TEST_F(SceneVariables, StructFieldsInNameOrderWithTextKeysStripped) {
    const auto scene = Load(
        "<struct name='Cfg' Speed='2.5' Flag='yes' Title='L#TITLE' Short='L#' b='' "
        "a='L#x'/><struct Speed='1'/>");
    ASSERT_EQ(scene->GetVariables().size(), 1u);
    const auto cfg = Get(scene, "Cfg");
    ASSERT_TRUE(cfg && cfg->mFields);
    const std::vector<sVar::Field> expected = {{"Flag", "yes"},  {"Short", "L#"},
                                               {"Speed", "2.5"}, {"Title", "TITLE"},
                                               {"a", "x"},       {"b", ""},
                                               {"name", "Cfg"}};
    EXPECT_EQ(*cfg->mFields, expected);
    // A struct keeps its data only in its fields, and its value stays empty.
    EXPECT_EQ(cfg->mValue, "");
    float speed = 0;
    EXPECT_TRUE(cfg->GetFloat("Speed", speed, 0));
    EXPECT_FLOAT_EQ(speed, 2.5f);
}

// Merged variables are added only under names not yet defined. 'a' keeps "mine", and 'b' takes the
// merged "other" because the merge comes before the later var. A missing file, an empty scene
// attribute and an absent one each merge nothing without failing the load.
TEST_F(SceneVariables, MergedVariablesNeverReplaceEarlierOnes) {
    mFiles.AddScene("other.xml",
                    "<variables><var name='a' value='other'/><var name='b' value='other'/>"
                    "</variables><root/>");
    // broken.xml has variables but ends in an unexpected section after its root, so loading it
    // fails.
    mFiles.AddScene("broken.xml",
                    "<variables><var name='c' value='broken'/></variables><root><x/></root><a>");
    const auto scene = Load("<var name='a' value='mine'/>"
                            "<merge scene='" + mFiles.Ref("other.xml") + "'/>"
                            "<merge scene='" + mFiles.Ref("missing.xml") + "'/>"
                            "<merge scene=''/><merge/>"
                            "<var name='b' value='late'/>");
    EXPECT_EQ(Get(scene, "a")->mValue, "mine");
    EXPECT_EQ(Get(scene, "b")->mValue, "other");

    // A merged file with an error merges nothing; the merging file loads.
    const auto second = Load("<merge scene='" + mFiles.Ref("broken.xml") + "'/>");
    EXPECT_TRUE(second->GetVariables().empty());
}

// A second Load into the same scene keeps 'a' as "1" and adds 'z'. Clear empties the variables and
// removes the root tree.
TEST_F(SceneVariables, LoadingAgainAddsToTheTable) {
    const auto scene = Load("<var name='a' value='1'/>");
    const std::string second =
        mFiles.AddScene("w.xml", "<variables><var name='a' value='2'/><var name='z' value='3'/>"
                                 "</variables><root/>");
    ASSERT_TRUE(scene->Load(second));
    EXPECT_EQ(Get(scene, "a")->mValue, "1");
    EXPECT_EQ(Get(scene, "z")->mValue, "3");
    scene->Clear();
    EXPECT_TRUE(scene->GetVariables().empty());
    EXPECT_FALSE(scene->FindClip("_root"));
}
