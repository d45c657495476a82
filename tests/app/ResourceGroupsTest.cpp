/*
 * These tests cover how a Widget loads and releases resource groups, using a fake source that logs
 * every call. The Screen reports its group names and one atlas. LoadResourceGroupsIfNeeded looks
 * each name up and queues the groups not yet loaded. It reads atlases and starts the loader only
 * when something was queued, and it stops at the first name the source does not know. The widget
 * keeps the groups it found in a table between activations. ReleaseResourceGroups empties that
 * table and answers whether any held group was loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ServicesScope.h"
#include "app/ResourceGroup.h"
#include "app/ResourceGroupSource.h"
#include "app/Widget.h"

namespace {

using Log = std::vector<std::string>;

// The loaded state is fixed at construction. Queueing only logs and always reports success.
class FakeGroup : public Engine::ResourceGroup {
public:
    FakeGroup(std::string name, bool loaded, Log* log)
        : mName(std::move(name)), mLoaded(loaded), mLog(log) {}
    bool IsLoaded() const override { return mLoaded; }
    bool QueueHeld() override {
        mLog->push_back("queue " + mName);
        return true;
    }

private:
    std::string mName;
    bool mLoaded;
    Log* mLog;
};

class FakeSource : public Engine::ResourceGroupSource {
public:
    explicit FakeSource(Log* log) : mLog(log) {}
    // Declaring a name again replaces its group with a new object.
    void Declare(const std::string& name, bool loaded) {
        groups[name] = std::make_shared<FakeGroup>(name, loaded, mLog);
    }
    // An unknown name gives an empty pointer, which the widget treats as the end of loading.
    std::shared_ptr<Engine::ResourceGroup> GetGroupByName(const std::string& name) override {
        mLog->push_back("get " + name);
        auto found = groups.find(name);
        return found == groups.end() ? nullptr : found->second;
    }
    bool LoadAtlases(const std::string& name) override {
        mLog->push_back("atlas " + name);
        return true;
    }
    void StartResourceLoader() override { mLog->push_back("start loader"); }

    std::map<std::string, std::shared_ptr<FakeGroup>> groups;

private:
    Log* mLog;
};

class Screen : public Engine::Widget {
public:
    std::vector<std::string> groups;
    void GetResourceGroups(Engine::ResourceNameList& names,
                           Engine::ResourceNameList& atlases) override {
        names.insert(names.end(), groups.begin(), groups.end());
        // The same atlas is given on every call, so "atlas menu_atlas" in the log marks exactly
        // when the widget chose to read atlases.
        atlases.push_back("menu_atlas");
    }
};

class ResourceGroupsTest : public ::testing::Test {
protected:
    // Members are built in declaration order (log, source, services), so source exists when
    // Services() copies it.
    ResourceGroupsTest() : source(std::make_shared<FakeSource>(&log)), services(Services()) {}

    Engine::WidgetServices Services() {
        Engine::WidgetServices s;
        s.resourceGroups = source;
        return s;
    }

    Log log;
    std::shared_ptr<FakeSource> source;
    EngineTest::ServicesScope services;
    Screen screen;
};

TEST_F(ResourceGroupsTest, AllLoadedQueuesNothing) {
    source->Declare("MENU", true);
    source->Declare("SOUNDS", true);
    screen.groups = {"MENU", "SOUNDS"};
    screen.LoadResourceGroupsIfNeeded();
    // With every group loaded, only the lookups run: no queueing, no atlases and no loader.
    EXPECT_EQ(log, (Log{"get MENU", "get SOUNDS"}));
    EXPECT_EQ(screen.GetGroupTable().size(), 2u);
}

TEST_F(ResourceGroupsTest, UnloadedGroupsAreQueuedThenAtlasesReadAndLoaderStarted) {
    source->Declare("MENU", false);
    source->Declare("SOUNDS", true);
    screen.groups = {"MENU", "SOUNDS"};
    screen.LoadResourceGroupsIfNeeded();
    // Each queue follows its own lookup, and the atlases and the loader come once, after the last
    // group.
    EXPECT_EQ(log,
              (Log{"get MENU", "queue MENU", "get SOUNDS", "atlas menu_atlas", "start loader"}));
}

TEST_F(ResourceGroupsTest, UndeclaredFirstGroupStopsEverything) {
    source->Declare("MENU", false);
    screen.groups = {"MISSING", "MENU"};
    screen.LoadResourceGroupsIfNeeded();
    // MENU is never looked up, but the table still keeps an empty entry under the missing name.
    EXPECT_EQ(log, (Log{"get MISSING"}));
    ASSERT_EQ(screen.GetGroupTable().size(), 1u);
    EXPECT_EQ(screen.GetGroupTable().at("MISSING"), nullptr);
}

TEST_F(ResourceGroupsTest, SecondActivationReusesTheHeldGroups) {
    source->Declare("MENU", false);
    screen.groups = {"MENU"};
    screen.LoadResourceGroupsIfNeeded();
    log.clear();
    screen.LoadResourceGroupsIfNeeded();
    // The second call does no lookups because it reuses the held group. Since MENU is still
    // unloaded, it is queued again.
    EXPECT_EQ(log, (Log{"queue MENU", "atlas menu_atlas", "start loader"}));
    EXPECT_EQ(screen.GetGroupTable().at("MENU"), source->groups["MENU"]);
}

TEST_F(ResourceGroupsTest, ReleaseAnswersWhetherAnyHeldGroupWasLoaded) {
    source->Declare("A_UNLOADED", false);
    source->Declare("B_LOADED", true);
    screen.groups = {"A_UNLOADED", "B_LOADED"};
    screen.LoadResourceGroupsIfNeeded();
    // The reference count shows that the release drops the table's reference to the group.
    const long before = source->groups["B_LOADED"].use_count();
    // True because B_LOADED is loaded. The second release finds an empty table and answers false.
    EXPECT_TRUE(screen.ReleaseResourceGroups());
    EXPECT_TRUE(screen.GetGroupTable().empty());
    EXPECT_EQ(source->groups["B_LOADED"].use_count(), before - 1);
    EXPECT_FALSE(screen.ReleaseResourceGroups());

    source->groups.clear();
    source->Declare("ONLY", false);
    screen.groups = {"ONLY"};
    screen.LoadResourceGroupsIfNeeded();
    // A table holding only unloaded groups also answers false.
    EXPECT_FALSE(screen.ReleaseResourceGroups());
}

}  // namespace
