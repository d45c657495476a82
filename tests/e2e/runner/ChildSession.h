#pragma once
// Runs one program as a child process for an end-to-end test, in a fresh
// private folder that holds its user data (XDG_DATA_HOME), its runtime folder
// (XDG_RUNTIME_DIR, so its single-instance lock is its own), its home and
// caches, its input channel and its event trace. Video is offscreen and audio
// the dummy driver. The test writes input lines (platform/win32/
// TestInputChannel.h) and waits for the events the child reports
// (platform/win32/TestProbes.h), each wait with a time limit.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace E2e {

using Milliseconds = std::chrono::milliseconds;

struct ChildOptions {
    std::string program;
    std::vector<std::string> arguments;
    // Empty: the session folder.
    std::filesystem::path workingDirectory;
    // Set after the session's own variables, so a test can change them.
    std::vector<std::pair<std::string, std::string>> environment;
    // Taken out of the environment after that, the session's own too.
    std::vector<std::string> unset;
};

class ChildSession {
public:
    ChildSession();
    // Kills a child still running (its own process id only) and removes the
    // folder.
    ~ChildSession();
    ChildSession(const ChildSession&) = delete;
    ChildSession& operator=(const ChildSession&) = delete;

    const std::filesystem::path& Folder() const { return mFolder; }
    std::filesystem::path DataHome() const { return mFolder / "data"; }
    std::filesystem::path RuntimeDir() const { return mFolder / "runtime"; }

    // False, with the reason in Errors(), when the program cannot be started.
    bool Start(const ChildOptions& options);

    // Appends one line to the input channel.
    void Send(const std::string& line);

    // Waits until an event line not yet matched by an earlier wait contains
    // `text`; later waits search after it. False on time-out, or when the
    // child has ended without reporting it.
    bool WaitForEvent(const std::string& text, Milliseconds timeout);
    // Every event line reported so far.
    std::vector<std::string> Events() const;

    // Waits for the child to end; on time-out it is killed and false returned.
    bool WaitForExit(Milliseconds timeout);
    // Sends the signal to the child while it runs; false once it has ended.
    bool Signal(int signal);
    bool Running();
    // The exit code, or 128 + the signal number for a child killed by a
    // signal; -1 before it has ended.
    int ExitCode() const { return mExitCode; }

    std::string Output() const;
    std::string Errors() const;
    // Events, output and errors, for failure messages.
    std::string Report() const;

private:
    bool Reap(bool block);

    std::filesystem::path mFolder;
    pid_t mChild = -1;
    int mExitCode = -1;
    size_t mNextEvent = 0;
    std::string mStartError;
};

}  // namespace E2e
