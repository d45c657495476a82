// Children are looked up by name without walking the list: every way the
// list or a child's name can change must leave each look-up answering what
// a walk over the list in order answers (the first child of the name), and
// the name rule must still refuse a second child of a name. Each sequence of
// operations runs on a short list and on lists that grow past the point
// where the clip starts keeping an index.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClipListChecks.h"
#include "SceneTestFiles.h"
#include "SceneTestSupport.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace Engine {
namespace {

using ClipPtr = std::shared_ptr<Clip>;
using Names = std::vector<std::string>;
using Testing::ExpectLookupsFollowTheList;
using Testing::Numbered;
using Testing::RecordingContent;

// p holds c00 .. c<n-1>, o holds o00 .. o04; `checked` lists every clip
// whose look-ups a case wants verified afterwards (p and o to begin with).
struct Lists {
    explicit Lists(int children) {
        for (int i = 0; i < children; ++i) EXPECT_TRUE(p->AddChild(Clip::CreateNamed(C(i))));
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(o->AddChild(Clip::CreateNamed(Numbered("o", i))));
    }
    static std::string C(int n) { return Numbered("c", n); }
    ClipPtr P(int n) const { return p->FindChild(C(n)); }
    // Seventeen more children of p, g00 .. g16: every list ends up past
    // the point where an index is kept.
    void Grow() {
        for (int i = 0; i < 17; ++i) EXPECT_TRUE(p->AddChild(Clip::CreateNamed(Numbered("g", i))));
    }

    std::shared_ptr<Scene> scene = std::make_shared<Scene>();
    ClipPtr p = Clip::Create("p", scene);
    ClipPtr o = Clip::Create("o", scene);
    std::shared_ptr<RecordingContent> content = std::make_shared<RecordingContent>("c", nullptr);
    std::vector<ClipPtr> checked{p, o};
};

struct IndexCase {
    const char* name;
    std::function<void(Lists&)> run;
};

void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << c.name;
}

// Lists start short (3 children), one short of the length from which the
// clip keeps an index (15), and well past it (40); every case needs c00 ..
// c02.
class ClipNameIndexTest : public ::testing::TestWithParam<std::tuple<IndexCase, int>> {};

TEST_P(ClipNameIndexTest, LookupsFollowTheList) {
    const IndexCase& c = std::get<0>(GetParam());
    Lists lists(std::get<1>(GetParam()));
    c.run(lists);
    Names probes{"", "C00", "renamed", "x", "fresh", "copy"};
    for (int i = 0; i < 6; ++i) probes.push_back("add" + std::to_string(i));
    for (int i = 0; i < 45; ++i) probes.push_back(Lists::C(i));
    for (int i = 0; i < 20; ++i) probes.push_back(Numbered("g", i));
    for (int i = 0; i < 5; ++i) probes.push_back(Numbered("o", i));
    for (const ClipPtr& clip : lists.checked)
        ExpectLookupsFollowTheList(clip, probes, clip->GetName());
}

// Each adding operation refuses a name some child already has, whatever the
// list's length, and adds nothing.
void ExpectEveryAddRefuses(Lists& l, const std::string& name) {
    const int32_t count = l.p->GetChildCount();
    const ClipPtr last = l.p->GetChildAt(count - 1);
    EXPECT_FALSE(l.p->AddChild(Clip::CreateNamed(name))) << name;
    EXPECT_FALSE(l.p->AddChildNamed(l.content, name)) << name;
    EXPECT_FALSE(l.p->AddChildClip(Clip::CreateNamed(name))) << name;
    EXPECT_FALSE(l.p->InsertChildNamed(last, Clip::CreateNamed(name))) << name;
    EXPECT_FALSE(l.p->InsertNewChildAfter(last, l.content, name)) << name;
    EXPECT_FALSE(l.p->InsertChildBefore(last, Clip::CreateNamed(name))) << name;
    EXPECT_FALSE(l.p->InsertChildAfter(last, Clip::CreateNamed(name))) << name;
    EXPECT_EQ(l.p->GetChildCount(), count) << name;
}

const IndexCase kCases[] = {
    {"every_way_of_adding",
     [](Lists& l) {
         l.Grow();
         EXPECT_TRUE(l.p->AddChildNamed(l.content, "add0"));
         EXPECT_TRUE(l.p->AddChildClip(Clip::CreateNamed("add1")));
         EXPECT_TRUE(l.p->InsertChildNamed(l.P(1), Clip::CreateNamed("add2")));
         EXPECT_TRUE(l.p->InsertNewChildAfter(l.P(0), l.content, "add3"));
         EXPECT_TRUE(l.p->InsertChildBefore(l.P(2), Clip::CreateNamed("add4")));
         EXPECT_TRUE(l.p->InsertChildAfter(l.P(2), Clip::CreateNamed("add5")));
         for (const char* name :
              {"c00", "c02", "add0", "add1", "add2", "add3", "add4", "add5", "g00"})
             ExpectEveryAddRefuses(l, name);
         // Names are compared exactly: another case is another name.
         EXPECT_TRUE(l.p->AddChild(Clip::CreateNamed("C00")));
     }},
    {"unnamed_children",
     [](Lists& l) {
         for (int i = 0; i < 3; ++i) EXPECT_TRUE(l.p->AddChild(Clip::CreateNamed("")));
         l.Grow();
         EXPECT_TRUE(l.p->AddChildNamed(l.content, ""));
         // Only the two inserting operations count an empty name as taken.
         EXPECT_FALSE(l.p->InsertChildBefore(l.P(0), Clip::CreateNamed("")));
         EXPECT_FALSE(l.p->InsertChildAfter(l.P(0), Clip::CreateNamed("")));
         const char* empty = "";
         l.p->SendChildToBack(l.p->FindChildByNames(&empty, 1));
     }},
    {"every_way_of_removing",
     [](Lists& l) {
         l.Grow();
         l.P(0)->SetContent(l.content);
         EXPECT_TRUE(l.p->RemoveChildByContent(l.content));
         EXPECT_TRUE(l.p->RemoveChild(l.P(1)));
         EXPECT_TRUE(l.p->RemoveChildByName(Lists::C(2)));
         EXPECT_FALSE(l.p->RemoveChildByName(Lists::C(2)));
         // A removed name is free again; the others are still taken.
         EXPECT_TRUE(l.p->AddChild(Clip::CreateNamed(Lists::C(1))));
         ExpectEveryAddRefuses(l, Lists::C(1));
         ExpectEveryAddRefuses(l, "g00");
     }},
    {"remove_all_then_add_again",
     [](Lists& l) {
         l.Grow();
         const ClipPtr kept = l.P(0);
         l.p->RemoveAllChildren();
         ExpectLookupsFollowTheList(l.p, {Lists::C(0), "g00"}, "emptied");
         EXPECT_TRUE(l.p->AddChild(kept));
         l.Grow();
         ExpectEveryAddRefuses(l, Lists::C(0));
         // The clip let go is no longer tied to this list: renaming it
         // elsewhere leaves no trace here.
         const ClipPtr gone = l.P(0);
         EXPECT_TRUE(l.o->AddChild(gone));
         gone->SetName("x");
     }},
    {"renaming_a_child",
     [](Lists& l) {
         l.Grow();
         l.P(1)->SetName("renamed");
         // The old name is free, the new one taken.
         EXPECT_TRUE(l.p->AddChild(Clip::CreateNamed(Lists::C(1))));
         ExpectEveryAddRefuses(l, "renamed");
         l.p->FindChild("renamed")->SetName("renamed");  // the same name again
         l.p->FindChild("renamed")->SetName("");
         l.p->FindChild("g01")->SetName("x");
     }},
    {"renaming_to_a_sibling_name",
     [](Lists& l) {
         l.Grow();
         const ClipPtr first = l.P(0);
         const ClipPtr second = l.P(1);
         second->SetName(Lists::C(0));  // two children now share a name
         EXPECT_EQ(l.p->FindChild(Lists::C(0)), first);
         // Order decides which one a look-up finds.
         l.p->SendChildToBack(second);
         EXPECT_EQ(l.p->FindChild(Lists::C(0)), second);
         l.p->BringChildToFront(second);
         EXPECT_EQ(l.p->FindChild(Lists::C(0)), first);
         l.p->MoveChildAfter(first, second);
         EXPECT_EQ(l.p->FindChild(Lists::C(0)), second);
         EXPECT_TRUE(l.p->RemoveChild(second));
         EXPECT_EQ(l.p->FindChild(Lists::C(0)), first);
         second->SetName("x");  // no longer a child: p does not see it
     }},
    {"reordering",
     [](Lists& l) {
         l.Grow();
         l.p->BringChildToFront(l.P(0));
         l.p->SendChildToBack(l.p->FindChild("g03"));
         l.p->MoveChildAfter(l.P(1), l.p->FindChild("g05"));
         l.p->MoveChildAfter(l.P(2), l.P(2));
         l.p->MoveChildAfter(l.P(1), l.o);  // after a clip that is not a child: the end
         ExpectEveryAddRefuses(l, Lists::C(1));
     }},
    {"moving_between_parents",
     [](Lists& l) {
         l.Grow();
         const ClipPtr moved = l.P(2);
         EXPECT_TRUE(l.o->AddChild(moved));
         EXPECT_TRUE(l.p->AddChild(Clip::CreateNamed(Lists::C(2))));
         // Renaming it reaches its new parent only.
         moved->SetName("x");
         EXPECT_TRUE(l.p->InsertChildBefore(l.P(0), l.o->FindChild("o01")));
         EXPECT_TRUE(l.p->InsertChildAfter(l.P(0), l.o->FindChild("o02")));
         EXPECT_TRUE(l.o->AddChild(l.p->FindChild("g02")));
         ExpectEveryAddRefuses(l, "o01");
     }},
    {"replacing",
     [](Lists& l) {
         l.Grow();
         const ClipPtr old = l.P(1);
         const ClipPtr copy =
             l.p->ReplaceChildWithCopy(Clip::CreateNamed("copy"), Lists::C(1), true);
         ASSERT_TRUE(copy);
         EXPECT_EQ(l.p->FindChild(Lists::C(1)), copy);
         EXPECT_NE(copy, old);
         const ClipPtr made = l.p->ReplaceChildWithContent(l.content, "g04", false);
         ASSERT_TRUE(made);
         EXPECT_EQ(l.p->FindChild("g04"), made);
         old->SetName("x");  // replaced: p does not see it
         ExpectEveryAddRefuses(l, Lists::C(1));
     }},
    {"deep_copies",
     [](Lists& l) {
         l.Grow();
         const ClipPtr copy = l.p->CloneDeep();
         copy->SetName("copy");
         l.checked.push_back(copy);
         // The copy's children are its own: renaming one changes only the copy.
         copy->FindChild(Lists::C(1))->SetName("renamed");
         EXPECT_TRUE(l.p->FindChild(Lists::C(1)));
         EXPECT_FALSE(l.p->FindChild("renamed"));
         EXPECT_NE(copy->FindChild(Lists::C(0)), l.P(0));
         EXPECT_TRUE(l.o->AddChildClip(l.p));  // a deep copy of p as a child of o
         EXPECT_TRUE(copy->AddChild(Clip::CreateNamed(Lists::C(1))));
     }},
    {"shallow_copies_share_children",
     [](Lists& l) {
         l.Grow();
         {
             Clip copy("copy", std::weak_ptr<Scene>());
             copy.CopyFrom(*l.p);
             // A shared child renamed is renamed in both lists.
             l.P(1)->SetName("renamed");
             EXPECT_EQ(copy.FindChild("renamed"), l.p->FindChild("renamed"));
             EXPECT_FALSE(copy.FindChild(Lists::C(1)));
             EXPECT_EQ(copy.IndexOfChildNamed("renamed"), l.p->IndexOfChildNamed("renamed"));
         }
         // The copy is gone; the children it shared are renamed safely.
         l.p->FindChild("renamed")->SetName(Lists::C(1));
         l.P(2)->SetName("x");
         // A copy made over a clip that already had children lets them go.
         const ClipPtr copy = Clip::Create("copy", l.scene);
         copy->CopyFrom(*l.o);
         copy->CopyFrom(*l.p);
         l.checked.push_back(copy);
         l.o->FindChild("o01")->SetName("fresh");
     }},
};

INSTANTIATE_TEST_SUITE_P(Operations, ClipNameIndexTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(3, 15, 40)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The loader adds every clip through the name rule and finds imported
// symbols by name: with many siblings, the first of a name still wins,
// later ones are refused, and each import copies the symbol it names.
TEST(SceneNameIndexTest, ManySiblingsKeepTheFirstOfEachName) {
    std::string library, root;
    for (int i = 0; i < 40; ++i) {
        const std::string x = std::to_string(i);
        library += "<clip name='sym" + x + "' transx='" + x + "'/>";
        root += "<clip name='c" + x + "' transx='" + x + "'/><import id='sym" + x + "' name='i" +
                x + "'/>";
    }
    root += "<clip name='c5' transx='100'/><import id='sym1' name='i7'/><clip name='C5'/>";
    SceneTest::SceneFiles files;
    bool loaded = false;
    const auto scene = SceneTest::LoadScene(
        files.AddScene("many.xml", "<library>" + library + "</library><root>" + root + "</root>"),
        &loaded);
    ASSERT_TRUE(loaded) << scene->GetLastError();
    EXPECT_EQ(scene->GetRootClip()->GetChildCount(), 81);
    EXPECT_FLOAT_EQ(scene->FindClip("_root.c5")->GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(scene->FindClip("_root.i7")->GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(scene->FindClip("_root.i39")->GetPosition().x, 39.0f);
    EXPECT_TRUE(scene->FindClip("_root.C5"));
}

}  // namespace
}  // namespace Engine
