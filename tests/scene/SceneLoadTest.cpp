// Loading scene files: the document's structure, every error with its
// message, and what a failed load leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "SceneTestFiles.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

using Engine::Scene;
using SceneTest::LoadScene;

namespace {

// Each test gets its own SceneFiles, and every file the test writes goes into that object's
// folder.
class SceneLoad : public ::testing::Test {
protected:
    SceneTest::SceneFiles mFiles;
};

// Returns -1 for a missing clip. A check that expects 0 children therefore proves both that the
// clip exists and that it is empty.
int ChildCount(const std::shared_ptr<Engine::Clip>& clip) {
    return clip ? clip->GetChildCount() : -1;
}

// A library symbol and a variable come first, so that a later error shows
// what a failed load keeps.
const std::string kKeptPart =
    "<library><clip name='sym'/></library><variables><var name='v' value='1'/></variables>";

}  // namespace

TEST_F(SceneLoad, EachErrorEndsTheLoadWithItsMessage) {
    // A '@' in a case's text marks where kKeptPart is spliced in. Cases without one fail before
    // any library or variables can be read.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"<root/>", "Oczekiwalem sekcji 'scene'a dostalem 'root'"},
        {"</end><scene><root/></scene>", "Nieoczekiwana sekcja 'end'"},
        {"<scene>@<root/><root/></scene>", "Nieoczekiwana sekcja 'root' "},
        {"<scene>@<root/><stuff/></scene>", "Nieoczekiwana sekcja 'stuff' "},
        {"<scene>@<root/><library/></scene>", "Nieoczekiwana sekcja 'library' "},
        {"<scene>loose text<root/></scene>", "Nieoczekiwana sekcja '' "},
        {"<scene>@<variables>text</variables><root/></scene>", "Nieoczekiwana sekcja '' "},
        {"<scene>@<variables><foo/></variables><root/></scene>", "Nieoczekiwany obiekt 'foo' "},
        {"<scene>@</scene>", "Brak sekcji 'root' w scenie !"},
        {"<scene>@<root><import id='sym'><clip/></import></root></scene>",
         "Brak zamkniecia elementu"},
        {"<scene>@<variables><var name='x'><a/></var></variables><root/></scene>",
         "Brak zamkniecia elementu"},
        // An excluded root builds nothing; its clips are then read as sections.
        {"<scene>@<root platform='mac'><clip name='a'/></root></scene>",
         "Nieoczekiwana sekcja 'clip' "},
        {"<scene>@<root><clip name='a'/><unknown><x/>", "Brak zamkniecia elementu"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const size_t at = text.find('@');
        // Only the first '@' is replaced, and only one is used per case.
        if (at != std::string::npos) text.replace(at, 1, kKeptPart);
        const std::string path = mFiles.Add("bad.xml", text);
        auto scene = Scene::Create();
        // The raw case text is streamed into each failure message, so a failing row can be found
        // in the table.
        EXPECT_FALSE(scene->Load(path)) << c.text;
        // The match is exact, so the trailing space that some messages carry is part of what is
        // checked.
        EXPECT_EQ(scene->GetLastError(), c.message) << c.text;
        EXPECT_FALSE(scene->IsLoaded());
        // After a failed load, no section is left reported as open.
        EXPECT_EQ(scene->GetSection(), Engine::ESceneSection::None);
        // An empty root; the library and variables read before the error stay.
        ASSERT_TRUE(scene->FindClip("_root")) << c.text;
        EXPECT_EQ(ChildCount(scene->FindClip("_root")), 0) << c.text;
        // Only cases that spliced in kKeptPart can have read the symbol and the variable before
        // failing.
        if (at != std::string::npos) {
            EXPECT_TRUE(scene->FindClip("_library.sym")) << c.text;
            EXPECT_EQ(scene->GetVariables().count("v"), 1u) << c.text;
        }

        // A good file loads into the same scene and replaces both trees.
        const std::string good =
            mFiles.Add("good.xml", "<scene><root><clip name='a'/></root></scene>");
        // The good file is loaded into the same scene object, which shows that a failed load does
        // not block later loads.
        EXPECT_TRUE(scene->Load(good)) << c.text;
        EXPECT_TRUE(scene->IsLoaded());
        EXPECT_EQ(scene->GetLastError(), "");
        EXPECT_TRUE(scene->FindClip("_root.a"));
        // The library tree is replaced: the symbol kept from the failed load is gone after a load
        // that has no library.
        EXPECT_FALSE(scene->FindClip("_library.sym"));
        // Variables are not replaced. A 'v' kept from the failed load survives, because loading
        // again adds to the table rather than clearing it.
        EXPECT_EQ(scene->GetVariables().count("v"), at != std::string::npos ? 1u : 0u);
    }
}

// The path contains "sub/./", and the message repeats it unnormalised, exactly as passed.
TEST_F(SceneLoad, MissingFileMessageNamesThePathAsGiven) {
    bool loaded = true;
    const std::string path = mFiles.Ref("sub/./missing.xml");
    auto scene = LoadScene(path, &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(scene->GetLastError(), "Nie mog\xEA otworzy\xE6 pliku " + path);
    EXPECT_EQ(ChildCount(scene->FindClip("_root")), 0);

    // A long path is cut to the message's 255 characters, not overflowed.
    const std::string longPath = mFiles.Ref(std::string(1500, 'x') + ".xml");
    scene = LoadScene(longPath, &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(scene->GetLastError().size(), 255u);
    // The first 25 bytes are the fixed message prefix followed by the '/' that begins the absolute
    // path.
    EXPECT_EQ(scene->GetLastError().compare(0, 25, "Nie mog\xEA otworzy\xE6 pliku /"), 0);
}

// None of these inputs contain a scene element. Each fails with an empty message, yet _root and
// _library are created, because ChildCount gives 0 for them rather than -1.
TEST_F(SceneLoad, EmptyInputOrNoSceneElementFailsWithoutMessage) {
    for (const char* text : {"", "<?xml version='1.0'?><!-- nothing -->", "   \r\n"}) {
        bool loaded = true;
        auto scene = LoadScene(mFiles.Add("empty.xml", text), &loaded);
        EXPECT_FALSE(loaded) << text;
        EXPECT_EQ(scene->GetLastError(), "") << text;
        EXPECT_EQ(ChildCount(scene->FindClip("_root")), 0);
        EXPECT_EQ(ChildCount(scene->FindClip("_library")), 0);
    }
}

// The sections appear out of order, with variables given twice. The properties content is ignored
// whatever it holds, and the malformed markup after </scene> is never read, so it causes no error.
TEST_F(SceneLoad, SectionsInAnyOrder) {
    bool loaded = false;
    auto scene = LoadScene(
        mFiles.Add("s.xml",
                   "<?xml version='1.0'?><!-- c --><scene>"
                   "<variables><var name='a' value='1'/></variables>"
                   "<properties><whatever x='1'><deep/></whatever>text</properties>"
                   "<library><clip name='sym'/></library>"
                   "<variables><var name='b' value='2'/></variables>"
                   "<root name='other'><clip name='c'/></root>"
                   "</scene><trailing><not read/>"),
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    // The name attribute on root does not rename the root clip.
    EXPECT_EQ(scene->GetRootClip()->GetName(), "_root");
    EXPECT_TRUE(scene->FindClip("_root.c"));
    EXPECT_TRUE(scene->FindClip("_library.sym"));
    // Both variables sections contribute, 'a' and 'b', giving 2.
    EXPECT_EQ(scene->GetVariables().size(), 2u);
    EXPECT_EQ(scene->GetSection(), Engine::ESceneSection::None);
}

// An unknown element is skipped together with everything nested in it, and parsing resumes at the
// root level.
TEST_F(SceneLoad, UnknownElementsAreSkippedWhole) {
    bool loaded = false;
    auto scene = LoadScene(
        mFiles.AddScene("u.xml",
                        "<root><clip name='a'/>"
                        "<Unknown><clip name='inner'/><deeper><clip name='x'/></deeper></Unknown>"
                        "<clip name='b'/></root>"),
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    const auto root = scene->GetRootClip();
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChildAt(0)->GetName(), "a");
    EXPECT_EQ(root->GetChildAt(1)->GetName(), "b");  // still in the root
    // Clips nested inside the unknown element are not attached anywhere under the root.
    EXPECT_FALSE(scene->FindClip("_root.inner"));
}

TEST_F(SceneLoad, DamagedAndTruncatedFiles) {
    const struct {
        const char* text;
        bool loads;
        const char* present;  // a clip that must exist afterwards, or null
    } cases[] = {
        // A damaged tag in the middle fails the load instead of ending it.
        {"<scene><root><clip name='a'/><clip name=b/><clip name='c'/></root></scene>", false,
         nullptr},
        {"<scene><library><clip name='s'/></library><root><clip name='a'/><clip name='b'",
         false, "_library.s"},
        // Cut between elements: every open container ends there.
        {"<scene><library><clip name='s'/></library><root><clip name='a'><clip name='b'/>",
         true, "_root.a.b"},
        {"<scene><root><clip name='a'/></root>", true, "_root.a"},
        // Cut inside an element that must be empty.
        {"<scene><root><clip name='a'/><import id='x'>", false, nullptr},
        // Cut before the root section began.
        {"<scene><library><clip name='s'/>", false, "_library.s"},
    };
    for (const auto& c : cases) {
        bool loaded = !c.loads;
        auto scene = LoadScene(mFiles.Add("t.xml", c.text), &loaded);
        EXPECT_EQ(loaded, c.loads) << c.text;
        // For the second case, the library read before the truncation survives even though the
        // load fails.
        if (c.present) {
            EXPECT_TRUE(scene->FindClip(c.present)) << c.text;
        }
        // Any failed load leaves _root empty, even when clips before the damage had already been
        // read.
        if (!c.loads) {
            EXPECT_EQ(ChildCount(scene->FindClip("_root")), 0) << c.text;
        }
    }
}

TEST_F(SceneLoad, DeeplyNestedElementsAreCutAtTheNestingLimit) {
    // Far deeper than any scene; building it all would exhaust the stack.
    const int levels = 20000;
    std::string text = "<scene><root>";
    for (int i = 0; i < levels; ++i) text += "<clip name='c'>";
    for (int i = 0; i < levels; ++i) text += "</clip>";
    text += "<clip name='after'/></root></scene>";
    bool loaded = false;
    auto scene = LoadScene(mFiles.Add("deep.xml", text), &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    int depth = 0;
    // The loop walks first children down from the root's first child, counting clips in the nested
    // chain.
    for (auto clip = scene->GetRootClip()->GetChildAt(0); clip; clip = clip->GetChildAt(0)) ++depth;
    // Of the 20000 nested clips, only 256 are built and the deeper ones are cut.
    EXPECT_EQ(depth, 256);
    // Parsing continues past the cut subtree, so the sibling that follows it is still attached to
    // the root.
    EXPECT_TRUE(scene->FindClip("_root.after"));
}
