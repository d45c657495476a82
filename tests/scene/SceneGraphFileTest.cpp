// The "graph" element of scene files.
#include <gtest/gtest.h>

#include <string>

#include "SceneTestFiles.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

using SceneTest::LoadScene;

namespace {

class SceneGraphs : public ::testing::Test {
protected:
    // The test fails when the load reports failure, but the scene is still returned.
    std::shared_ptr<Engine::Scene> Load(const std::string& body) {
        bool loaded = false;
        auto scene = LoadScene(mFiles.AddScene("g.xml", body), &loaded);
        EXPECT_TRUE(loaded) << scene->GetLastError();
        return scene;
    }
    SceneTest::SceneFiles mFiles;
};

}  // namespace

TEST_F(SceneGraphs, NodesLinksAndScaledWeights) {
    const auto scene = Load(
        "<root><graph name='walk'>"
        "<node name='A' id='Wait' transx='0' transy='0' group='11'>"
        "<neighbour name='B' weight='2'/><neighbour name='C'/><neighbour weight='9'/>"
        "<neighbour name='Nowhere' weight='3' group='1'/></node>"
        "<node name='B' transx='30' transy='40'/>"
        "<node name='A' transx='5'><neighbour name='B' weight='1'/></node>"
        "<node transx='1'/>"
        "<node name='C' transx='' id='Wait'></node>"
        "<node name='a'/>"
        "</graph></root>");
    ASSERT_EQ(scene->GetGraphs().size(), 1u);
    const Engine::TGraph& graph = scene->GetGraphs()[0];
    EXPECT_EQ(graph.GetName(), "walk");
    ASSERT_EQ(graph.GetAllNodes().size(), 4u);  // A, B, C, a: the second A and the unnamed node are dropped
    const auto a = graph.FindNodeByName("A");
    EXPECT_EQ(a->mId, "Wait");
    // The group '11' read as binary is 3.
    EXPECT_EQ(a->mGroups, 3u);
    EXPECT_FLOAT_EQ(a->mX, 0.0f);
    // The neighbour that has a weight but no name is dropped, so A keeps three links: B, C and
    // "Nowhere".
    ASSERT_EQ(a->mNeighbours.size(), 3u);
    EXPECT_EQ(a->mNeighbours[0]->mTarget, "B");
    EXPECT_FLOAT_EQ(a->mNeighbours[0]->mWeight, 100.0f);  // 2 x the distance 50
    EXPECT_FLOAT_EQ(a->mNeighbours[1]->mWeight, 0.0f);    // no weight: free
    EXPECT_FLOAT_EQ(a->mNeighbours[2]->mWeight, 3.0f);    // no target: kept
    EXPECT_EQ(a->mNeighbours[2]->mGroups, 1u);
    EXPECT_EQ(a->mNeighbours[0]->mGroups, 0xFFFFFFFFu);
    EXPECT_TRUE(graph.FindNodeByName("B")->mNeighbours.empty());  // links are one-way
    // Both A (groups 3, which includes bit 1) and C carry the id "Wait"; the second A, also
    // "Wait", was dropped.
    EXPECT_EQ(graph.GetNodes("Wait", 1).size(), 2u);
    // The path from A to B is the direct link, two nodes long.
    EXPECT_EQ(graph.FindPath(a, graph.FindNodeByName("B"), 0xFFFFFFFFu).size(), 2u);
}

TEST_F(SceneGraphs, GraphsBelongToTheSceneInFileOrder) {
    mFiles.Add("lib.xml", "<library><graph name='included'/></library>");
    const auto scene = Load(
        "<library><graph name='first'/><include name='" + mFiles.Ref("lib.xml") +
        "'/></library>"
        "<root><clip name='c'><graph name='in clip'><node name='n'/></graph></clip>"
        "<graph name='last'><node name='x'><odd/><neighbour name='y'/></node>"
        "<waypoint name='y'/><node name='z'/></graph></root>");
    // Graphs are collected in document order wherever they occur: the library, the included file,
    // inside a clip, then the root.
    ASSERT_EQ(scene->GetGraphs().size(), 4u);
    EXPECT_EQ(scene->GetGraphs()[0].GetName(), "first");
    EXPECT_EQ(scene->GetGraphs()[1].GetName(), "included");
    EXPECT_EQ(scene->GetGraphs()[2].GetName(), "in clip");
    EXPECT_EQ(scene->GetGraphs()[3].GetName(), "last");
    // A child of another name is read like a node and ends at its own end.
    EXPECT_EQ(scene->GetGraphs()[3].GetAllNodes().size(), 3u);
    // A graph inside a clip adds no child clip.
    EXPECT_EQ(scene->FindClip("_root.c")->GetChildCount(), 0);

    // Another load adds its graphs; Clear keeps them.
    ASSERT_TRUE(scene->Load(mFiles.AddScene("h.xml", "<root><graph name='more'/></root>")));
    // Clear does not remove graphs, so the first load's four and "more" make five.
    scene->Clear();
    EXPECT_EQ(scene->GetGraphs().size(), 5u);
}

TEST_F(SceneGraphs, DamagedGraphFailsTheLoad) {
    // loaded starts true, so the check passes only if LoadScene writes false; the unquoted transx
    // value makes the XML itself malformed.
    bool loaded = true;
    const auto scene = LoadScene(
        mFiles.AddScene("bad.xml", "<root><graph><node name='a' transx=1/></graph></root>"),
        &loaded);
    EXPECT_FALSE(loaded);
}
