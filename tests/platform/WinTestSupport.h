#pragma once
// Test scaffolding for code that reads the environment, the current folder or
// the file system: each scope puts back what it changed.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "support/TempFolder.h"

namespace EngineTest {

// Sets (or, given no value, removes) one environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (mOld)
            ::setenv(mName.c_str(), mOld->c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    std::optional<std::string> mOld;
};

// A fresh folder under the system's temporary folder, removed with its contents.
using TempFolder = ::TestSupport::TempFolder;

// Makes a folder the current one for a scope.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder)
        : mOld(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(mOld, ignored);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path mOld;
};

// A link opener for tests: a script that appends each argument it gets, one
// per line, to "links.txt" beside it, and then writes "done" into a file
// named after its call, so a test can wait for it.
inline std::filesystem::path WriteRecordingOpener(const std::filesystem::path& folder) {
    const auto script = folder / "opener.sh";
    std::ofstream(script)
        << "#!/bin/sh\n"
           "dir=$(dirname \"$0\")\n"
           "printf '%s\\n' \"$#\" \"$@\" >> \"$dir/links.txt\"\n"
           "echo done > \"$dir/done.tmp\" && mv \"$dir/done.tmp\" \"$dir/done\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

// Waits for the recording opener's "done" mark (removing it), up to a few
// seconds; false when it never came.
inline bool WaitForOpener(const std::filesystem::path& folder) {
    const auto done = folder / "done";
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(done)) {
            std::filesystem::remove(done);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// What the recording opener got, one line per argument count and argument.
inline std::string RecordedLinks(const std::filesystem::path& folder) {
    std::ifstream in(folder / "links.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace EngineTest
