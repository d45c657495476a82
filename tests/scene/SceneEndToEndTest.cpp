// One scene with an included and a merged file, read once from loose files
// and once from a pak archive made by the archive tool: both give the same
// scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "SceneTestFiles.h"
#include "foundation/PakInterface.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace {

// Writes name(x,y,scaleX,rotation,alpha) and then the children in brackets, depth first, so two
// trees give equal text only when their order and values match.
void DescribeClip(const Engine::Clip& clip, std::ostringstream& out) {
    out << clip.GetName() << "(" << clip.GetPosition().x << "," << clip.GetPosition().y << ","
        << clip.GetScale().x << "," << clip.GetRotation() << "," << clip.GetDrawColor().a << ")[";
    for (const auto& child : clip.GetChildren()) DescribeClip(*child, out);
    out << "]";
}

// Trees, variables and graphs as one text.
std::string Describe(const Engine::Scene& scene) {
    std::ostringstream out;
    // Both the root and library trees are described; a tree that is not found is skipped.
    for (const char* tree : {"_root", "_library"})
        if (auto clip = scene.FindClip(tree)) DescribeClip(*clip, out);
    // Each variable lists its struct fields after its value, and each graph lists every node's
    // position and its links with their weights.
    for (const auto& variable : scene.GetVariables()) {
        out << "\n" << variable.first << "=" << variable.second->mValue;
        if (variable.second->mFields)
            for (const auto& field : *variable.second->mFields)
                out << " " << field.first << ":" << field.second;
    }
    for (const auto& graph : scene.GetGraphs()) {
        out << "\ngraph " << graph.GetName();
        for (const auto& node : graph.GetAllNodes()) {
            out << " " << node->mName << "@" << node->mX << "," << node->mY;
            for (const auto& link : node->mNeighbours)
                out << ">" << link->mTarget << ":" << link->mWeight;
        }
    }
    return out.str();
}

class SceneEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths here mix case and use backslashes ("Scenes\\LIB.xml", "SCENES\\merged.xml")
        // while the files are stored as "Lib.xml" and "merged.xml", so the loads below expect a
        // case-blind lookup that accepts either separator.
        mFiles.Add("data/scenes/Main.xml",
                   "<?xml version='1.0' encoding='utf-8'?>\r\n<scene>\r\n"
                   "<library>\r\n  <clip name='own'/>\r\n"
                   "  <include name='Scenes\\LIB.xml'/>\r\n</library>\r\n"
                   "<variables><var name='title' value='Main'/>"
                   "<merge scene='scenes/Merged.XML'/></variables>\r\n"
                   "<root><clip name='level' transx='12'>"
                   "<import id='lamp' name='lamp1' transx='3'/>"
                   "<merge scene='SCENES\\merged.xml'/></clip>"
                   "<graph name='walk'><node name='A'><neighbour name='B' weight='2'/></node>"
                   "<node name='B' transx='30' transy='40'/></graph></root>\r\n</scene>\r\n");
        mFiles.Add("data/scenes/Lib.xml",
                   "<library><clip name='lamp' scale='2'><rotator name='glow' "
                   "fRotationSpeed='10'/></clip></library>");
        // The merged file sets "title" again and gives its struct field an "L#" prefix. The checks
        // for "title=Main" and "Title:Hello" expect the first title to be kept and the stored
        // field text to lack the prefix.
        mFiles.Add("data/scenes/merged.xml",
                   "<scene><variables><struct name='Cfg' Speed='2.5' Title='L#Hello'/>"
                   "<var name='title' value='Merged'/></variables>"
                   "<root><clip name='door' transy='5' color='0x80FFFFFF'/></root></scene>");
    }

    SceneTest::SceneFiles mFiles;
};

}  // namespace

TEST_F(SceneEndToEnd, LooseFilesAndArchiveGiveTheSameScene) {
    std::string loose;
    {
        // Each load runs in its own block, so its PakInterface and scene end before the next
        // source is set up.
        Engine::PakInterface pak;
        ASSERT_TRUE(pak.AddSearchPath(mFiles.Ref("data") + "/"));
        auto scene = Engine::Scene::Create();
        ASSERT_TRUE(scene->Load("scenes\\main.xml")) << scene->GetLastError();
        loose = Describe(*scene);
    }
    // "lamp1(3,0,2" is the import's transx 3 on a symbol at x 0 with scale 2; ">B:100" is weight 2
    // times the distance 50 from A at (0,0) to B at (30,40).
    EXPECT_NE(loose.find("lamp1(3,0,2"), std::string::npos) << loose;
    EXPECT_NE(loose.find("door(0,5,1,0,128)"), std::string::npos) << loose;
    EXPECT_NE(loose.find("title=Main"), std::string::npos) << loose;
    EXPECT_NE(loose.find("Title:Hello"), std::string::npos) << loose;
    EXPECT_NE(loose.find(">B:100"), std::string::npos) << loose;
    EXPECT_NE(loose.find("glow"), std::string::npos) << loose;

    const std::string archive = mFiles.Ref("data.pak");
    // Each path is quoted so that spaces in the folder names do not split the command. The tool
    // takes the source folder and then the archive path, and must exit with 0.
    const std::string command =
        std::string("\"") + PAKWRITER + "\" \"" + mFiles.Ref("data") + "\" \"" + archive + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Removing the loose folder leaves the archive as the only source, so the second load cannot
    // read the files.
    std::filesystem::remove_all(mFiles.Path() / "data");
    std::string packed;
    {
        Engine::PakInterface pak;
        ASSERT_TRUE(pak.AddPakFile(archive, ""));
        auto scene = Engine::Scene::Create();
        ASSERT_TRUE(scene->Load("SCENES/Main.xml")) << scene->GetLastError();
        packed = Describe(*scene);
    }
    // Comparing the whole text checks every clip, variable and graph, not just the samples above.
    EXPECT_EQ(packed, loose);
}
