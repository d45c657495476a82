#include "foundation/LeakTracker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

std::set<std::filesystem::path> FilesHere() {
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(".")) files.insert(entry.path());
    return files;
}

// The program's own tracker is live from before the tests; one more behaves
// the same and, with the report switch off, leaves no file behind.
TEST(LeakTracker, TracksWhileAliveAndWritesNoReport) {
    EXPECT_TRUE(Engine::IsLeakTrackingOn());
    EXPECT_FALSE(Engine::IsLeakReportOn());
    auto before = FilesHere();
    {
        Engine::LeakTracker tracker;
        EXPECT_TRUE(Engine::IsLeakTrackingOn());
    }
    EXPECT_FALSE(Engine::IsLeakTrackingOn());
    Engine::WriteLeakReport();
    EXPECT_EQ(FilesHere(), before);
}

}  // namespace
