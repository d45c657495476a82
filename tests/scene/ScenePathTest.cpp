// Clip lookup by dotted scene path and content lookup at a path.
#include <gtest/gtest.h>

#include <string>

#include "SceneTestFiles.h"
#include "scene/Clip.h"
#include "scene/GetClipContentAt.h"
#include "scene/Scene.h"
#include "scene/TClipVar.h"

using SceneTest::LoadScene;

namespace {

// The tree built here is: library symbol 'sym' with child 'part'; root children 'a' (with child
// 'b'), a clip with an empty name, and then a chain of 101 clips all named 'c'.
class ScenePaths : public ::testing::Test {
protected:
    void SetUp() override {
        // A chain of 101 clips below the root: _root.c.c. ... .c
        std::string chain;
        for (int i = 0; i < 101; ++i) chain += "<clip name='c'>";
        for (int i = 0; i < 101; ++i) chain += "</clip>";
        bool loaded = false;
        mScene = LoadScene(mFiles.AddScene("p.xml",
                                           "<library><clip name='sym'><clip name='part'/></clip>"
                                           "</library><root><clip name='a'><clip name='b'/>"
                                           "</clip><clip name=''/>" + chain + "</root>"),
                           &loaded);
        // This is an ASSERT in SetUp, so a failed load skips the test body.
        ASSERT_TRUE(loaded) << mScene->GetLastError();
    }
    // Printing "(none)" for a null clip keeps mismatches readable in the EXPECT_EQ output.
    std::string Path(const std::shared_ptr<Engine::Clip>& clip) const {
        return clip ? clip->GetPath() : "(none)";
    }
    // Chain(n) has n components, _root plus n-1 "c" parts. For example, Chain(3) is "_root.c.c".
    static std::string Chain(int components) {
        std::string path = "_root";
        for (int i = 1; i < components; ++i) path += ".c";
        return path;
    }

    SceneTest::SceneFiles mFiles;
    std::shared_ptr<Engine::Scene> mScene;
};

}  // namespace

TEST_F(ScenePaths, FindClip) {
    const struct {
        std::string path;
        std::string found;
    } cases[] = {
        {"_root", "_root"},
        {"_root.", "_root"},  // a trailing dot adds no component
        {"_root.a.b", "_root.a.b"},
        {"_library.sym", "_library.sym"},
        {"_library.sym.part", "_library.sym.part"},
        {"_root.a.missing", "(none)"},
        {"_root..b", "(none)"},
        {"_root.", "_root"},
        {"_root.a.b.", "_root.a.b"},
        {"root.a", "(none)"},
        {"_Root", "(none)"},
        {"", "(none)"},
        {".", "(none)"},
        {"_scene.a", "(none)"},
        {Chain(100), Chain(100)},
        {Chain(101), "(none)"},  // more than 100 components
    };
    // Chain(101) exists in the tree, since the chain is 101 deep, so its "(none)" comes from the
    // component limit and not from a missing clip.
    for (const auto& c : cases) EXPECT_EQ(Path(mScene->FindClip(c.path)), c.found) << c.path;
}

TEST_F(ScenePaths, FindClipPrefixAndByNames) {
    // The second argument drops that many trailing components. "_root.a.b" minus 1 is "_root.a",
    // minus 2 is "_root", and minus 3 leaves nothing.
    EXPECT_EQ(Path(mScene->FindClipPrefix("_root.a.b", 1)), "_root.a");
    EXPECT_EQ(Path(mScene->FindClipPrefix("_root.a.b", 2)), "_root");
    EXPECT_EQ(Path(mScene->FindClipPrefix("_root.a.b", 3)), "(none)");
    // Only the remaining prefix has to exist: dropping 3 from "_root.a.nothing.at.all" leaves
    // "_root.a".
    EXPECT_EQ(Path(mScene->FindClipPrefix("_root.a.nothing.at.all", 3)), "_root.a");
    EXPECT_EQ(Path(mScene->FindClipPrefix("_root.a", -1)), "(none)");
    const char* names[] = {"_library", "sym", "part"};
    // FindClipByNames takes an array of components and a count. A count of 0, an empty first name
    // or a null array finds nothing.
    EXPECT_EQ(Path(mScene->FindClipByNames(names, 3)), "_library.sym.part");
    EXPECT_EQ(Path(mScene->FindClipByNames(names, 0)), "(none)");
    const char* empty[] = {"", "a"};
    EXPECT_EQ(Path(mScene->FindClipByNames(empty, 2)), "(none)");
    EXPECT_EQ(Path(mScene->FindClipByNames(nullptr, 2)), "(none)");
}

TEST_F(ScenePaths, BeforeAnyLoadNothingIsFound) {
    const auto scene = Engine::Scene::Create();
    EXPECT_FALSE(scene->FindClip("_root"));
    EXPECT_FALSE(scene->FindClip("_library"));
    EXPECT_FALSE(scene->GetRootClip());
    // Before any load, content lookup also finds nothing, since there is no root to search.
    EXPECT_FALSE(Engine::GetClipContentAt(scene, "_root"));
}

TEST_F(ScenePaths, ContentAtAPath) {
    auto value = std::make_shared<Engine::TClipVar>(5);
    mScene->FindClip("_root.a.b")->SetContentFrom(value);
    EXPECT_EQ(Engine::GetClipContentAt(mScene, "_root.a.b"), value);
    EXPECT_EQ(Engine::GetClipContentAtAs<Engine::TClipVar>(mScene, "_root.a.b"), value);
    EXPECT_FALSE(Engine::GetClipContentAtAs<Engine::TTransform>(mScene, "_root.a.b"));
    EXPECT_FALSE(Engine::GetClipContentAt(mScene, "_root.a"));  // no content
    EXPECT_FALSE(Engine::GetClipContentAt(mScene, "_root.x"));
    // A null scene gives null rather than failing.
    EXPECT_FALSE(Engine::GetClipContentAt(nullptr, "_root.a.b"));
}
