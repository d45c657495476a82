// Composing scenes: "include", "import" and "merge", and files that include
// or merge themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SceneTestFiles.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

using SceneTest::LoadScene;

namespace {

class SceneCompose : public ::testing::Test {
protected:
    // loaded starts as the opposite of expected, so the check passes only when LoadScene writes
    // the result.
    std::shared_ptr<Engine::Scene> Load(const std::string& name, bool expected = true) {
        bool loaded = !expected;
        auto scene = LoadScene(mFiles.Ref(name), &loaded);
        EXPECT_EQ(loaded, expected) << name << ": " << scene->GetLastError();
        return scene;
    }
    std::string Include(const std::string& name) const {
        return "<include name='" + mFiles.Ref(name) + "'/>";
    }
    std::string Merge(const std::string& name) const {
        return "<merge scene='" + mFiles.Ref(name) + "'/>";
    }
    // Joins the names of the direct children, each followed by a space; a null clip gives an empty
    // string.
    std::string Names(const std::shared_ptr<Engine::Clip>& clip) const {
        std::string out;
        if (clip)
            for (const auto& child : clip->GetChildren()) out += child->GetName() + " ";
        return out;
    }

    SceneTest::SceneFiles mFiles;
};

}  // namespace

TEST_F(SceneCompose, IncludeAddsLibrarySymbolsOnlyInTheLibrary) {
    mFiles.Add("lib.xml", "<library><clip name='s1'/><clip name='s2'/></library><x/>");
    mFiles.AddScene("main.xml", "<library><clip name='own'/>" + Include("lib.xml") +
                                    "<clip name='after'/></library><root>" +
                                    Include("lib.xml") + "</root>");
    // Included symbols go in where the include stands, between "own" and "after". The extra top
    // element in lib.xml adds nothing, and an include under root adds nothing either.
    const auto scene = Load("main.xml");
    EXPECT_EQ(Names(scene->FindClip("_library")), "own s1 s2 after ");
    EXPECT_EQ(Names(scene->GetRootClip()), "");
}

TEST_F(SceneCompose, ABrokenIncludeKeepsWhatItBuiltAndTheFileLoads) {
    mFiles.Add("third.xml", "<library><clip name='s1'/><clip name='s2'/>"
                            "<clip name='s3'><import id='s1'><bad/></import></clip>"
                            "<clip name='s4'/></library>");
    mFiles.Add("other.xml", "<scene><library/></scene>");
    mFiles.Add("plat.xml", "<library><clip name='p'/></library>");
    mFiles.AddScene("main.xml", "<library>" + Include("third.xml") + Include("other.xml") +
                                    Include("missing.xml") +
                                    "<include platform='ipad' name='" + mFiles.Ref("plat.xml") +
                                    "'/><clip name='mine'/></library><root><clip name='r'/></root>");
    // third.xml stops at s3, whose import holds an unexpected child, so s1 and s2 are kept but not
    // s3 or s4. other.xml's top element is not "library", missing.xml does not exist, and the ipad
    // include does not match the running platform. The main file still loads and adds "mine".
    const auto scene = Load("main.xml");
    EXPECT_EQ(Names(scene->FindClip("_library")), "s1 s2 mine ");
    EXPECT_TRUE(scene->FindClip("_root.r"));
}

TEST_F(SceneCompose, IncludedFileErrorsAreRemembered) {
    mFiles.Add("other.xml", "<scene><library/></scene>");
    mFiles.AddScene("main.xml", "<library>" + Include("other.xml") + "</library><root/>");
    const auto scene = Load("main.xml");
    // The load succeeds, yet the included file's error text, word for word, remains the last
    // error.
    EXPECT_EQ(scene->GetLastError(), "Oczekiwalem sekcji 'library'a dostalem 'scene'");
}

TEST_F(SceneCompose, ImportPlacesAnIndependentCopyRelativeToTheSymbol) {
    mFiles.AddScene("main.xml",
                    "<library><clip name='sym' transx='10' transy='20' scale='2' rotate='90' "
                    "color='0x80FF0000'><clip name='inner'/></clip></library>"
                    "<root><import id='sym' name='copy' transx='5' transy='-5' scale='3' "
                    "rotate='90' color='0xFF00FF00' visible='false' group='10'/>"
                    "<import id='missing' name='none'/><import name='noid'/></root>");
    // An import combines with its symbol: scale 2 × 3 = 6, position 10 + 5 = 15 and 20 - 5 = 15,
    // and rotation 90 + 90 degrees = π. The group '10' gives 2. The imports with an unknown id or
    // no id add nothing.
    const auto scene = Load("main.xml");
    const auto symbol = scene->FindClip("_library.sym");
    const auto copy = scene->FindClip("_root.copy");
    ASSERT_TRUE(symbol && copy);
    EXPECT_EQ(Names(scene->GetRootClip()), "copy ");
    EXPECT_FLOAT_EQ(copy->GetScale().x, 6.0f);
    EXPECT_FLOAT_EQ(copy->GetPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(copy->GetPosition().y, 15.0f);
    EXPECT_NEAR(copy->GetRotation(), 3.1415927f, 1e-5f);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_EQ(copy->GetGroupMask(), 2u);
    // The colour is not applied to an import.
    const Engine::Color color = copy->GetDrawColor();
    EXPECT_EQ(color.r, 255);
    EXPECT_EQ(color.g, 0);
    EXPECT_EQ(color.a, 128);
    // Independent: changing the copy leaves the symbol as it was.
    copy->FindChild("inner")->SetName("changed");
    copy->MoveBy(100, 0);
    EXPECT_TRUE(symbol->FindChild("inner"));
    EXPECT_FLOAT_EQ(symbol->GetPosition().x, 10.0f);
    EXPECT_TRUE(symbol->IsVisible());
}

TEST_F(SceneCompose, ClipMergeMovesOnlyNewNames) {
    mFiles.AddScene("other.xml",
                    "<library><clip name='L'/></library>"
                    "<root><clip name='A'/><clip name='B' transx='99'/></root>");
    mFiles.AddScene("main.xml", "<library>" + Merge("other.xml") + "</library>"
                                    "<root><clip name='holder' transx='7'><clip name='B'/>" +
                                    Merge("other.xml") + Merge("missing.xml") +
                                    "</clip></root>");
    const auto scene = Load("main.xml");
    // A merge under the library takes only the other file's library symbol L, not its root clips.
    EXPECT_EQ(Names(scene->FindClip("_library")), "L ");
    const auto holder = scene->FindClip("_root.holder");
    // Under holder the merge adds A but skips B, whose name already exists, so B keeps x 0 instead
    // of 99; the file that does not exist adds nothing.
    EXPECT_EQ(Names(holder), "B A ");
    EXPECT_FLOAT_EQ(scene->FindClip("_root.holder.B")->GetPosition().x, 0.0f);
    // The moved clip takes its new parent's matrix.
    EXPECT_FLOAT_EQ(scene->FindClip("_root.holder.A")->GetWorldPositionV().x, 7.0f);
}

TEST_F(SceneCompose, FilesThatIncludeOrMergeThemselvesLoadAndEnd) {
    // Self-include, self-merge and a three-file cycle of each.
    mFiles.AddScene("self.xml", "<library><clip name='s'/>" + Include("self.xml") + "</library>"
                                    "<root>" + Merge("self.xml") + "<clip name='r'/></root>"
                                    "<variables>" + Merge("self.xml") + "</variables>");
    // Each self reference adds nothing beyond the file's own content, so the library holds one "s"
    // and the root one "r".
    const auto self = Load("self.xml");
    EXPECT_EQ(Names(self->FindClip("_library")), "s ");
    EXPECT_EQ(Names(self->GetRootClip()), "r ");

    mFiles.Add("la.xml", "<library><clip name='a'/>" + Include("lb.xml") + "</library>");
    mFiles.Add("lb.xml", "<library><clip name='b'/>" + Include("lc.xml") + "</library>");
    mFiles.Add("lc.xml", "<library><clip name='c'/>" + Include("la.xml") + "</library>");
    mFiles.AddScene("ma.xml", "<library>" + Include("la.xml") + "</library><root><clip name='a'/>" +
                                  Merge("mb.xml") + "</root>");
    mFiles.AddScene("mb.xml", "<root><clip name='b'/>" + Merge("mc.xml") + "</root>");
    mFiles.AddScene("mc.xml", "<root><clip name='c'/>" + Merge("ma.xml") + "</root>");
    // The cycles end on their return to ma: its library gets a, b and c once each, and so does its
    // root.
    const auto cycle = Load("ma.xml");
    EXPECT_EQ(Names(cycle->FindClip("_library")), "a b c ");
    EXPECT_EQ(Names(cycle->GetRootClip()), "a b c ");
}

TEST_F(SceneCompose, ChainsOfDistinctFilesStopAtTheirDepthLimit) {
    // f0 includes f1 includes f2 ...: all distinct, so only the depth limit
    // ends the chain.
    for (int i = 0; i < 60; ++i)
        mFiles.Add("f" + std::to_string(i) + ".xml",
                   "<library><clip name='s" + std::to_string(i) + "'/>" +
                       Include("f" + std::to_string(i + 1) + ".xml") + "</library>");
    mFiles.AddScene("deep.xml", "<library>" + Include("f0.xml") + "</library><root/>");
    // f60.xml does not exist, so only the depth limit can stop the chain earlier; the bounds
    // accept any count from 11 to 59 symbols.
    const auto scene = Load("deep.xml");
    const int symbols = scene->FindClip("_library")->GetChildCount();
    EXPECT_GT(symbols, 10);
    EXPECT_LT(symbols, 60);
}

namespace {

// Symbol s<k> imports s<k-1> twice: s<k> holds 2^(k+1) - 1 clips.
std::string DoublingImports(int levels) {
    // Each level defines s<k> with two imports of s<k-1>, named a and b, and the root imports the
    // top level as "top".
    std::string library = "<library><clip name='s0'/>";
    for (int k = 1; k <= levels; ++k) {
        const std::string below = "s" + std::to_string(k - 1);
        library += "<clip name='s" + std::to_string(k) + "'><import id='" + below +
                   "' name='a'/><import id='" + below + "' name='b'/></clip>";
    }
    return library + "</library><root><import id='s" + std::to_string(levels) +
           "' name='top'/></root>";
}

// The exact text the loader records when a load goes over the clip limit.
const char kTooManyClips[] = "Za duzo klipow w scenie (limit 100000)";

}  // namespace

TEST_F(SceneCompose, ImportsThatDoubleEachLevelStopAtTheClipLimit) {
    struct Case {
        int levels;
        bool loads;
    } cases[] = {{10, true}, {64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        const std::string name = "doubling" + std::to_string(c.levels) + ".xml";
        mFiles.AddScene(name, DoublingImports(c.levels));
        const auto scene = Load(name, c.loads);
        if (c.loads) {
            // top.a.b.a exists because each copy holds its own a and b.
            EXPECT_TRUE(scene->FindClip("_root.top.a.b.a"));
            EXPECT_EQ(scene->GetLastError(), "");
        } else {
            EXPECT_EQ(scene->GetLastError(), kTooManyClips);
            // The failed load leaves no part of "top" behind.
            EXPECT_FALSE(scene->FindClip("_root.top"));
        }
    }
}

TEST_F(SceneCompose, MergesThatMultiplyEachFileStopAtTheClipLimit) {
    // m<k> holds 100 clips and merges m<k+1> into eight more: five files
    // would make over 400000 clips.
    std::string clips;
    // Each file holds c0 to c99 plus the wrappers a0 to a7, each of which merges the next file. m5
    // does not exist, so m4 has 108 clips.
    for (int i = 0; i < 100; ++i) clips += "<clip name='c" + std::to_string(i) + "'/>";
    const int files = 5;
    for (int k = 0; k < files; ++k) {
        std::string merges;
        for (int i = 0; i < 8; ++i)
            merges += "<clip name='a" + std::to_string(i) + "'>" +
                      Merge("m" + std::to_string(k + 1) + ".xml") + "</clip>";
        mFiles.AddScene("m" + std::to_string(k) + ".xml", "<root>" + clips + merges + "</root>");
    }
    // Sizes grow as 108 + 8 × the size of the next file: m3 has 972, m2 7884, m1 63180 and m0
    // 505548, which is over the limit.
    const auto scene = Load("m0.xml", false);
    EXPECT_EQ(scene->GetLastError(), kTooManyClips);
    // Fewer files stay far below the limit.
    const auto small = Load("m3.xml");
    // m3 loads its 972 clips: a7 holds m4's c99, and a0 holds m4's own a7 wrapper.
    EXPECT_TRUE(small->FindClip("_root.a7.c99"));
    EXPECT_TRUE(small->FindClip("_root.a0.a7"));
}
