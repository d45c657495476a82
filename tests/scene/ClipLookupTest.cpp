/*
 * Tests how dotted paths are split and how Clip looks up children by name. SplitDottedPath cuts
 * text at dots into PathComponents and returns how many it wrote. FindChild follows such a path
 * one level per component, starting below the clip it is called on, and FindChildByNames does the
 * same from a C array of names. The fixture tree has unnamed children and two children named "d",
 * to show that an empty component matches an unnamed child and the first child of a name wins.
 * Other tests cover the 100-component limit and two threads looking up at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "scene/Clip.h"
#include "scene/DottedPath.h"

namespace Engine {
namespace {

using ClipPtr = std::shared_ptr<Clip>;

struct SplitCase {
    const char* text;
    std::vector<std::string> components;
};

class SplitDottedPathTest : public ::testing::TestWithParam<SplitCase> {};

// Only the first `count` entries of components hold this call's result.
TEST_P(SplitDottedPathTest, CutsAtEveryDot) {
    std::string text = GetParam().text;
    PathComponents components;
    const int32_t count = SplitDottedPath(text, components);
    std::vector<std::string> got(components.begin(), components.begin() + count);
    EXPECT_EQ(got, GetParam().components);
}

// A single trailing dot adds nothing, but "a.." keeps one empty component. A leading dot gives an
// empty first component, and "." alone gives one empty component.
INSTANTIATE_TEST_SUITE_P(Cases, SplitDottedPathTest,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}},
                                           SplitCase{"_root.a.b", {"_root", "a", "b"}},
                                           SplitCase{"a.", {"a"}}, SplitCase{"a..", {"a", ""}},
                                           SplitCase{"a..b", {"a", "", "b"}},
                                           SplitCase{".a", {"", "a"}}, SplitCase{".", {""}}));

std::string Repeat(int n) {
    std::string path = "n";
    for (int i = 1; i < n; ++i) path += ".n";
    return path;
}

// A trailing dot after 100 components still counts 100, while 101 components give 0.
TEST(SplitDottedPathTest, AtMostOneHundredComponents) {
    PathComponents components;
    std::string hundred = Repeat(100);
    EXPECT_EQ(SplitDottedPath(hundred, components), 100);
    std::string hundredAndTrailingDot = Repeat(100) + ".";
    EXPECT_EQ(SplitDottedPath(hundredAndTrailingDot, components), 100);
    std::string tooLong = Repeat(101);
    EXPECT_EQ(SplitDottedPath(tooLong, components), 0);
}

// root
//   a
//     b
//     ""      (empty name)
//       b     (a..b)
//   ""
//     a       (.a)
//   d         (first d)
//     x
//   d         (second d, renamed after it was added)
//     y
class ClipLookupTest : public ::testing::Test {
protected:
    // Creating and adding in one step lets the fields below build the tree in declaration order.
    ClipPtr Add(const ClipPtr& parent, const std::string& name) {
        ClipPtr clip = Clip::CreateNamed(name);
        EXPECT_TRUE(parent->AddChild(clip)) << name;
        return clip;
    }

    ClipPtr root = Clip::CreateNamed("root");
    ClipPtr a = Add(root, "a");
    ClipPtr ab = Add(a, "b");
    ClipPtr aEmpty = Add(a, "");
    ClipPtr aEmptyB = Add(aEmpty, "b");
    ClipPtr empty = Add(root, "");
    ClipPtr emptyA = Add(empty, "a");
    ClipPtr d1 = Add(root, "d");
    ClipPtr d1x = Add(d1, "x");
};

// d2 is added as "x" and renamed afterwards, so AddChild's name rule does not refuse a second "d".
TEST_F(ClipLookupTest, FindsByDottedPath) {
    // A second child named "d", built by hand as a loader may.
    ClipPtr d2 = Clip::CreateNamed("x");
    ASSERT_TRUE(root->AddChild(d2));
    d2->SetName("d");
    ASSERT_TRUE(d2->AddChild(Clip::CreateNamed("y")));

    const struct {
        const char* path;
        ClipPtr expected;
    } cases[] = {
        {"a", a},          {"a.b", ab},       {"a.b.", ab},  // a trailing dot adds nothing
        {"a..b", aEmptyB}, {".a", emptyA},    {"", nullptr},
        {"d", d1},                                                // the first of two wins
        {"d.x", d1x},      {"d.y", nullptr},  {"root", nullptr},  // the path starts below the clip
        {"a.zz", nullptr}, {"zz.b", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(root->FindChild(c.path), c.expected) << c.path;
    }
}

// A zero count, a null array and a null name all return nullptr.
TEST_F(ClipLookupTest, FindChildByNamesRejectsEmptyInput) {
    const char* names[] = {"a", "b"};
    EXPECT_EQ(root->FindChildByNames(names, 2), ab);
    EXPECT_EQ(root->FindChildByNames(names, 0), nullptr);
    EXPECT_EQ(root->FindChildByNames(nullptr, 2), nullptr);
    const char* missing[] = {nullptr};
    EXPECT_EQ(root->FindChildByNames(missing, 1), nullptr);
}

// An unnamed clip leaves an empty segment in the path, hence "a..b". Index 2 is d1, after a and
// the unnamed child.
TEST_F(ClipLookupTest, PathsAndChildAccess) {
    EXPECT_EQ(aEmptyB->GetPath(), "root.a..b");
    EXPECT_EQ(root->GetPath(), "root");
    EXPECT_EQ(root->GetChildAt(0), a);
    EXPECT_EQ(root->GetChildAt(-1), nullptr);
    EXPECT_EQ(root->GetChildAt(root->GetChildCount()), nullptr);
    EXPECT_EQ(root->IndexOfChildNamed("d"), 2);
    EXPECT_EQ(root->IndexOfChildNamed("zz"), -1);
}

// The 101-deep chain exists, yet a 101-component path finds nothing, while 100 components reach
// chain[99].
TEST(ClipLookupDepthTest, PathsOfMoreThanOneHundredComponentsFindNothing) {
    ClipPtr root = Clip::CreateNamed("root");
    ClipPtr clip = root;
    std::vector<ClipPtr> chain;
    for (int i = 0; i < 101; ++i) {
        ClipPtr next = Clip::CreateNamed("n");
        ASSERT_TRUE(clip->AddChild(next));
        chain.push_back(next);
        clip = next;
    }
    EXPECT_EQ(root->FindChild(Repeat(100)), chain[99]);
    EXPECT_EQ(root->FindChild(Repeat(101)), nullptr);
}

// Lookups keep their components to themselves, so two threads may look up
// paths at once in a tree that does not change.
TEST(ClipLookupThreadTest, TwoThreadsLookUpAtOnce) {
    ClipPtr root = Clip::CreateNamed("root");
    std::vector<std::string> paths;
    std::vector<ClipPtr> expected;
    for (int i = 0; i < 8; ++i) {
        ClipPtr group = Clip::CreateNamed("g" + std::to_string(i));
        ASSERT_TRUE(root->AddChild(group));
        for (int j = 0; j < 8; ++j) {
            ClipPtr leaf = Clip::CreateNamed("leaf" + std::to_string(j));
            ASSERT_TRUE(group->AddChild(leaf));
            paths.push_back(group->GetName() + "." + leaf->GetName());
            expected.push_back(leaf);
        }
    }
    // Each thread makes 200 passes over all 64 paths; the second starts at offset 31, so the two
    // threads look up different paths at the same moment. Each counts mismatches into its own
    // counter.
    auto lookUp = [&](size_t offset, int* wrong) {
        for (int round = 0; round < 200; ++round) {
            for (size_t k = 0; k < paths.size(); ++k) {
                const size_t i = (k + offset) % paths.size();
                if (root->FindChild(paths[i]) != expected[i]) ++*wrong;
            }
        }
    };
    int wrongFirst = 0;
    int wrongSecond = 0;
    std::thread first(lookUp, 0, &wrongFirst);
    std::thread second(lookUp, 31, &wrongSecond);
    first.join();
    second.join();
    EXPECT_EQ(wrongFirst, 0);
    EXPECT_EQ(wrongSecond, 0);
}

}  // namespace
}  // namespace Engine
