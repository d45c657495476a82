/*
 * Runs a test program as a child process in a private temporary folder and lets a test drive it
 * through two plain files: input lines are appended to "input" and the child's reported events are
 * read back from "events". The constructor builds the folder and both files before Start spawns
 * the child with an environment that points it at them. Running, WaitForExit, Signal and the
 * destructor all go through Reap, which is the only place that records the exit code and clears
 * the child's process id. WaitForEvent keeps a cursor into the event lines, so successive waits
 * consume events in order.
 */
#include "e2e/runner/ChildSession.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace E2e {

namespace fs = std::filesystem;

namespace {

constexpr Milliseconds kPollInterval{10};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path MakePrivateFolder() {
    std::string pattern = (fs::temp_directory_path() / "e2e-XXXXXX").string();
    // mkdtemp rewrites the six X's in place and creates the folder readable only by its owner; a
    // failure throws, so a session never exists without its folder.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp: " + std::string(strerror(errno)));
    return pattern;
}

// The parent's environment with `overrides` replacing or adding variables,
// without those named in `unset`.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& overrides,
                                          const std::vector<std::string>& unset) {
    // A name in `unset` wins over everything: it is dropped from the parent's variables and from
    // the overrides alike.
    auto isUnset = [&unset](const std::string& name) {
        return std::find(unset.begin(), unset.end(), name) != unset.end();
    };
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        // For "HOME=/x" the name is "HOME"; parent entries that an override names are skipped here
        // and appended below with the override's value, so no name appears twice.
        const std::string name = text.substr(0, text.find('='));
        if (overrides.count(name) == 0 && !isUnset(name)) entries.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        if (!isUnset(name)) entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into the strings' own buffers, so `texts` must outlive the result and stay
// unchanged; the trailing null ends the array as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildSession::ChildSession() : mFolder(MakePrivateFolder()) {
    for (const char* folder : {"data", "runtime", "home", "cache", "config"}) {
        fs::create_directory(mFolder / folder);
        // Each folder is set to exactly 0700, whatever the umask left.
        fs::permissions(mFolder / folder, fs::perms::owner_all, fs::perm_options::replace);
    }
    // The child opens the channel once and reads what is appended to it.
    std::ofstream(mFolder / "input").flush();
    // Created empty here so the child can open it at start and Events() reads nothing rather than
    // a missing file before the first event.
    std::ofstream(mFolder / "events").flush();
}

ChildSession::~ChildSession() {
    if (mChild > 0 && Running()) {
        // Reap(true) after the kill collects the child so no zombie is left; remove_all takes an
        // error_code so the destructor never throws.
        kill(mChild, SIGKILL);
        Reap(true);
    }
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
}

bool ChildSession::Start(const ChildOptions& options) {
    if (mChild > 0) {
        mStartError = "a child was already started";
        return false;
    }
    std::map<std::string, std::string> variables = {
        {"XDG_DATA_HOME", DataHome().string()},
        {"XDG_RUNTIME_DIR", RuntimeDir().string()},
        {"XDG_CACHE_HOME", (mFolder / "cache").string()},
        {"XDG_CONFIG_HOME", (mFolder / "config").string()},
        {"HOME", (mFolder / "home").string()},
        {"SDL_VIDEODRIVER", "offscreen"},
        {"SDL_AUDIODRIVER", "dummy"},
        {"ENGINE_TEST_INPUT", (mFolder / "input").string()},
        {"ENGINE_TEST_EVENTS", (mFolder / "events").string()},
    };
    // Test variables are applied after the session's, so a test can replace XDG_DATA_HOME or any
    // other session variable.
    for (const auto& [name, value] : options.environment) variables[name] = value;
    std::vector<std::string> environment = ChildEnvironment(variables, options.unset);
    std::vector<std::string> arguments = {options.program};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    const std::string out = (mFolder / "stdout").string();
    const std::string err = (mFolder / "stderr").string();
    const std::string folder =
        (options.workingDirectory.empty() ? mFolder : options.workingDirectory).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets no input on stdin; its stdout and stderr go to truncated files in the session
    // folder that Output() and Errors() read.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = -1;
    // posix_spawn, not posix_spawnp: `program` is used as a path with no PATH search, and the
    // result is an error number rather than -1 with errno.
    const int result =
        posix_spawn(&child, options.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        mStartError = "cannot start " + options.program + ": " + strerror(result);
        return false;
    }
    mChild = child;
    return true;
}

void ChildSession::Send(const std::string& line) {
    // The stream is closed at the end of the statement, so the whole line is in the file before
    // Send returns.
    std::ofstream(mFolder / "input", std::ios::app) << line << '\n';
}

std::vector<std::string> ChildSession::Events() const {
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(mFolder / "events"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

bool ChildSession::WaitForEvent(const std::string& text, Milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Checked before the events are read: a child that ended has
        // written everything it will.
        const bool ended = !Running();
        const std::vector<std::string> lines = Events();
        // Matching is by substring from the cursor; with lines "A", "B", "A", two waits for "A"
        // match indexes 0 and 2, and "B" is skipped for good once the second wait passes it.
        for (size_t i = mNextEvent; i < lines.size(); ++i) {
            if (lines[i].find(text) == std::string::npos) continue;
            mNextEvent = i + 1;
            return true;
        }
        if (ended || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool ChildSession::Reap(bool block) {
    if (mChild <= 0) return true;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(mChild, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    // With WNOHANG a running child gives 0, so false means still running.
    if (done != mChild) return false;
    // A child killed by SIGKILL gives 128 + 9 = 137.
    mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    mChild = -1;
    return true;
}

bool ChildSession::Running() {
    // A non-blocking reap: once the child has ended this also records its exit code.
    return mChild > 0 && !Reap(false);
}

bool ChildSession::WaitForExit(Milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(mChild, SIGKILL);
            Reap(true);
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    // False also when no child was ever started, since the exit code stays -1.
    return mExitCode >= 0;
}

bool ChildSession::Signal(int signal) {
    // Running() first, so a reaped session, whose id is -1, never passes a process id to kill.
    return Running() && kill(mChild, signal) == 0;
}

std::string ChildSession::Output() const {
    return ReadFile(mFolder / "stdout");
}

std::string ChildSession::Errors() const {
    // A start failure replaces the stderr file, which then holds nothing from a child.
    return mStartError.empty() ? ReadFile(mFolder / "stderr") : mStartError;
}

std::string ChildSession::Report() const {
    std::string report = "events:\n";
    for (const std::string& line : Events()) report += "  " + line + "\n";
    return report + "stdout:\n" + Output() + "stderr:\n" + Errors();
}

}  // namespace E2e
