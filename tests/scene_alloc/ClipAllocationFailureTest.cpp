// Every edit of a child list or of a child's name is all or nothing: when an
// allocation fails part way, the lists, the parent links and the look-ups by
// name are as before, and the same edit works when tried again. Each edit
// runs with its first allocation failing, then its second, and so on until
// it gets through; on a short list, on one that the edit makes long enough
// to be indexed by name, and on a long one.
//
// A clip also records which lists hold it, so that a rename reaches their
// name indexes. Those records are checked by their effects: a record too
// many leaves an index entry behind when the list lets the child go, and
// one that outlives its list is read, freed, by the next rename (which the
// address sanitizer reports); a record too few leaves a renamed child under
// its old name in that list's index.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "FailingAllocation.h"
#include "scene/ClipListChecks.h"
#include "scene/SceneTestSupport.h"

namespace Engine {
namespace {

using ClipPtr = std::shared_ptr<Clip>;
using Names = std::vector<std::string>;
using Testing::ExpectLookupsFollowTheList;
using Testing::FailingAllocation;
using Testing::Numbered;
using Testing::RecordingContent;

// Longer than a string keeps without allocating.
const std::string kLongName = "a name too long to be kept in place";

// p holds c00 .. c<n-1> (c00 with a content, c01 with a child of its own);
// o holds o00 .. o04; `loose` is in no list and has a content and a child.
// `copy` is made by the cases that need a second clip listing p's children.
struct Tree {
    explicit Tree(int children) {
        for (int i = 0; i < children; ++i) p->AddChild(Clip::CreateNamed(Numbered("c", i)));
        for (int i = 0; i < 5; ++i) o->AddChild(Clip::CreateNamed(Numbered("o", i)));
        p->GetChildAt(0)->SetContent(content);
        p->GetChildAt(1)->AddChild(Clip::CreateNamed("inner"));
        loose->SetContent(content);
        loose->AddChild(Clip::CreateNamed("inner"));
    }
    ClipPtr P(int n) const { return p->GetChildAt(n); }
    std::vector<ClipPtr> Lists() const {
        std::vector<ClipPtr> lists{p, o, loose};
        if (copy) lists.push_back(copy);
        return lists;
    }
    // Which of the tree's lists `list` is; copies take their source's name.
    std::string Role(const ClipPtr& list) const {
        if (list == p) return "p";
        if (list == o) return "o";
        if (list == loose) return "loose";
        return "copy";
    }
    // Drops the tree's own hold on its lists.
    void Release() {
        p.reset();
        o.reset();
        loose.reset();
        copy.reset();
    }

    std::shared_ptr<RecordingContent> content = std::make_shared<RecordingContent>("c", nullptr);
    ClipPtr p = Clip::CreateNamed("p");
    ClipPtr o = Clip::CreateNamed("o");
    ClipPtr loose = Clip::CreateNamed("loose");
    ClipPtr copy;
};

// What an edit must leave as it was when it fails: each clip's name, parent
// link and child list, over every watched tree.
struct Node {
    ClipPtr clip;
    std::string name;
    ClipPtr parent;
    Clip::ClipList children;
};
using State = std::vector<Node>;

void Note(const ClipPtr& clip, State& state) {
    state.push_back({clip, clip->GetName(), clip->GetParent(), clip->GetChildren()});
    for (const ClipPtr& child : clip->GetChildren()) Note(child, state);
}

State Snapshot(const Tree& tree) {
    State state;
    for (const ClipPtr& list : tree.Lists()) Note(list, state);
    return state;
}

void ExpectSame(const State& before, const State& after, const std::string& what) {
    ASSERT_EQ(before.size(), after.size()) << what;
    for (size_t i = 0; i < before.size(); ++i) {
        const std::string clip = what + ", clip " + before[i].name;
        EXPECT_EQ(before[i].clip, after[i].clip) << clip;
        EXPECT_EQ(before[i].name, after[i].name) << clip;
        EXPECT_EQ(before[i].parent, after[i].parent) << clip << ": parent link";
        EXPECT_EQ(before[i].children, after[i].children) << clip << ": child list";
    }
}

// Look-ups follow the lists, for every name a clip had before too.
void ExpectLookupsFollow(const Tree& tree, const State& before, const std::string& what) {
    Names probes{"", "loose", "fresh", kLongName};
    for (const Node& node : before) probes.push_back(node.name);
    for (const ClipPtr& list : tree.Lists()) ExpectLookupsFollowTheList(list, probes, what);
}

// Each list still refuses a second child of each of its names, and a rename
// of any child reaches every list that holds it.
void ExpectNameRuleAndRenames(const Tree& tree, const std::string& what) {
    for (const ClipPtr& list : tree.Lists()) {
        for (const ClipPtr& child : list->GetChildren()) {
            if (child->GetName().empty()) continue;
            EXPECT_FALSE(list->AddChild(Clip::CreateNamed(child->GetName())))
                << what << ": a second \"" << child->GetName() << "\"";
        }
    }
    for (const ClipPtr& child : tree.p->GetChildren()) child->SetName(child->GetName() + "'");
    for (const ClipPtr& list : tree.Lists())
        ExpectLookupsFollowTheList(list, {}, what + ", renamed");
}

// The look-ups of one name answer what a walk over the list does.
void ExpectLookupFollows(const ClipPtr& list, const std::string& name, const std::string& what) {
    const int32_t first = Testing::FirstByWalk(*list, name);
    EXPECT_EQ(list->IndexOfChildNamed(name), first) << what;
    const char* component = name.c_str();
    const ClipPtr found = list->FindChildByNames(&component, 1);
    EXPECT_TRUE(found == (first < 0 ? nullptr : list->GetChildAt(first)))
        << what << ": found " << (found ? "\"" + found->GetName() + "\"" : "none")
        << ", the list has " << (first < 0 ? "none" : "it at " + std::to_string(first));
}

// Every list lets go of its children one by one; each leaving child's name
// then leads only to what is left of the list (a holder link too many leaves
// an entry behind in the list's index). Then the lists go, and every clip
// they held, before the edit or now, is kept and renamed: a rename reads each
// list the clip's holder links name, so a link that outlived its list reads
// freed memory. Nothing else may keep the lists: `before` is emptied, and no
// weak link may be left either, as a clip made together with its counts
// keeps its memory as long as they last (RemoveChild took the parent links).
void ExpectListsLetGo(Tree& tree, State& before, const std::string& what) {
    std::vector<ClipPtr> lists = tree.Lists();
    std::vector<ClipPtr> kept;
    const auto keep = [&](const State& state) {
        for (const Node& node : state) {
            const auto has = [&](const std::vector<ClipPtr>& clips) {
                return std::find(clips.begin(), clips.end(), node.clip) != clips.end();
            };
            if (!has(lists) && !has(kept)) kept.push_back(node.clip);
        }
    };
    keep(before);
    keep(Snapshot(tree));

    for (const ClipPtr& list : lists) {
        const Clip::ClipList children = list->GetChildren();
        for (const ClipPtr& child : children) {
            const std::string leaving =
                what + ": \"" + child->GetName() + "\" left " + tree.Role(list);
            EXPECT_TRUE(list->RemoveChild(child)) << leaving;
            ExpectLookupFollows(list, child->GetName(), leaving);
        }
    }
    // Something is wrong already: a link may name a list about to be freed.
    if (::testing::Test::HasFailure()) return;

    std::vector<std::weak_ptr<Clip>> gone(lists.begin(), lists.end());
    lists.clear();
    before.clear();
    tree.Release();
    for (const std::weak_ptr<Clip>& list : gone)
        ASSERT_TRUE(list.expired()) << what << ": a list outlives the tree";
    gone.clear();
    for (const ClipPtr& clip : kept) {
        const std::string name = clip->GetName() + "!";
        clip->SetName(name);
        EXPECT_EQ(clip->GetName(), name) << what << ": a clip the lists let go";
    }
}

struct Case {
    const char* name;
    // Builds the state the edit starts from (no failure here).
    std::function<void(Tree&)> prepare;
    // The edit; true when it did what it should.
    std::function<bool(Tree&)> edit;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

void ShareP(Tree& t) {
    t.copy = Clip::CreateNamed("copy");
    t.copy->CopyFrom(*t.p);
}

// Two lists hold p's children, neither as their parent: p lets them go to
// the copy that shares them, then shares the copy's list in turn.
void ListWithoutParent(Tree& t) {
    ShareP(t);
    t.p->RemoveAllChildren();
    t.p->CopyFrom(*t.copy);
}

const Case kCases[] = {
    {"add", nullptr, [](Tree& t) { return t.p->AddChild(t.loose); }},
    {"add_new", nullptr, [](Tree& t) { return !!t.p->AddChildNamed(t.content, kLongName); }},
    {"add_copy", nullptr, [](Tree& t) { return !!t.p->AddChildClip(t.loose); }},
    {"insert_copy", nullptr, [](Tree& t) { return !!t.p->InsertChildNamed(t.P(1), t.loose); }},
    {"insert_new", nullptr,
     [](Tree& t) { return !!t.p->InsertNewChildAfter(t.P(0), t.content, "fresh"); }},
    {"move_from_another_parent", nullptr,
     [](Tree& t) { return t.p->AddChild(t.o->GetChildAt(2)); }},
    {"move_before_a_child", nullptr,
     [](Tree& t) { return t.p->InsertChildBefore(t.P(1), t.o->GetChildAt(2)); }},
    {"move_after_a_child", nullptr,
     [](Tree& t) { return t.p->InsertChildAfter(t.P(1), t.o->GetChildAt(2)); }},
    {"move_within_the_list",
     [](Tree& t) {
         const ClipPtr unnamed = Clip::CreateNamed("");
         t.p->AddChild(unnamed);
         t.p->SendChildToBack(unnamed);
     },
     [](Tree& t) { return t.p->AddChild(t.P(0)); }},
    {"move_a_shared_child", ShareP, [](Tree& t) { return t.o->AddChild(t.P(1)); }},
    // No old parent lets go of the clip: it is held by more lists than ever.
    {"move_a_clip_listed_without_a_parent", ListWithoutParent,
     [](Tree& t) { return t.o->AddChild(t.P(1)); }},
    {"replace_with_copy", nullptr,
     [](Tree& t) { return !!t.p->ReplaceChildWithCopy(t.loose, "c01", true); }},
    {"replace_with_content", nullptr,
     [](Tree& t) { return !!t.p->ReplaceChildWithContent(t.content, "c02", false); }},
    {"remove", nullptr, [](Tree& t) { return t.p->RemoveChild(t.P(1)); }},
    {"remove_by_name", nullptr, [](Tree& t) { return t.p->RemoveChildByName("c02"); }},
    {"remove_by_content", nullptr, [](Tree& t) { return t.p->RemoveChildByContent(t.content); }},
    {"remove_all", nullptr,
     [](Tree& t) {
         t.p->RemoveAllChildren();
         return t.p->GetChildCount() == 0;
     }},
    {"reorder", nullptr,
     [](Tree& t) {
         t.p->MoveChildAfter(t.P(0), t.P(2));
         t.p->BringChildToFront(t.P(1));
         t.p->SendChildToBack(t.P(2));
         return true;
     }},
    {"rename", nullptr,
     [](Tree& t) {
         t.P(1)->SetName(kLongName);
         return t.P(1)->GetName() == kLongName;
     }},
    {"rename_a_shared_child", ShareP,
     [](Tree& t) {
         t.P(1)->SetName(kLongName);
         return t.copy->GetChildAt(1)->GetName() == kLongName;
     }},
    {"copy_over_a_list",
     [](Tree& t) {
         t.copy = Clip::CreateNamed(kLongName);
         t.copy->CopyFrom(*t.o);
     },
     [](Tree& t) {
         t.copy->CopyFrom(*t.p);
         return t.copy->GetChildren() == t.p->GetChildren();
     }},
    {"deep_clone", nullptr,
     [](Tree& t) { return t.p->CloneDeep()->GetChildCount() == t.p->GetChildCount(); }},
};

// Lists of 3 children, of 15 (one short of the length from which a clip
// indexes its children by name) and of 40.
class ClipAllocationFailureTest : public ::testing::TestWithParam<std::tuple<Case, int>> {};

TEST_P(ClipAllocationFailureTest, AFailedAllocationChangesNothing) {
    const Case& c = std::get<0>(GetParam());
    const int children = std::get<1>(GetParam());
    for (long nth = 1;; ++nth) {
        ASSERT_LT(nth, 100000) << "the edit never got through";
        const std::string what = "allocation " + std::to_string(nth) + " failing";
        Tree tree(children);
        if (c.prepare) c.prepare(tree);
        State before = Snapshot(tree);
        bool done = false;
        bool thrown = false;
        bool failed = false;
        {
            FailingAllocation failure(nth);
            try {
                done = c.edit(tree);
            } catch (const std::bad_alloc&) {
                thrown = true;
            }
            failed = failure.Happened();
        }
        EXPECT_EQ(thrown, failed) << what << ": the failure reaches the caller";
        if (!failed) {
            // The edit got through with every allocation it needs.
            EXPECT_TRUE(done);
            ExpectLookupsFollow(tree, before, "after the edit");
            ExpectNameRuleAndRenames(tree, "after the edit");
            ExpectListsLetGo(tree, before, "after the edit");
            return;
        }
        ExpectSame(before, Snapshot(tree), what);
        ExpectLookupsFollow(tree, before, what);
        EXPECT_TRUE(c.edit(tree)) << what << ", then tried again";
        ExpectLookupsFollow(tree, before, what + ", then tried again");
        ExpectNameRuleAndRenames(tree, what + ", then tried again");
        ExpectListsLetGo(tree, before, what + ", then tried again");
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, ClipAllocationFailureTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(3, 15, 40)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace Engine
