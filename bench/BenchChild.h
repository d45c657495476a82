#pragma once
// What the benchmarks that run the game as a whole process share: reading a
// file whole, a child's environment with private user folders and the test
// channels, a child's process id with its CPU time, reaped when dropped, and
// a private X server.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace BenchChild {

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::filesystem::path FreshHome(const std::filesystem::path& base, const std::string& name) {
    const std::filesystem::path home = base / name;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home);
    return home;
}

// This process's environment without what the child gets of its own, then
// user folders below `home`, the headless audio driver, the video driver
// (offscreen, or x11 on `display`), the test input and event files (none
// when empty), and `extra` ("NAME=value" lines). Makes the folders and an
// empty input file.
inline std::vector<std::string> Environment(const std::filesystem::path& home,
                                            const std::filesystem::path& input,
                                            const std::filesystem::path& events,
                                            const std::string& display,
                                            std::initializer_list<std::string> extra = {}) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        bool ours = false;
        for (const char* name :
             {"XDG_DATA_HOME=", "XDG_RUNTIME_DIR=", "XDG_CACHE_HOME=", "HOME=", "DISPLAY=",
              "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "ENGINE_TEST_"})
            ours = ours || text.rfind(name, 0) == 0;
        if (!ours) environment.push_back(text);
    }
    for (const char* sub : {"data", "runtime", "cache"})
        std::filesystem::create_directories(home / sub);
    if (!input.empty()) std::ofstream(input).flush();
    environment.push_back("XDG_DATA_HOME=" + (home / "data").string());
    environment.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    environment.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    environment.push_back("HOME=" + home.string());
    if (display.empty()) {
        environment.push_back("SDL_VIDEODRIVER=offscreen");
    } else {
        environment.push_back("SDL_VIDEODRIVER=x11");
        environment.push_back("DISPLAY=" + display);
    }
    environment.push_back("SDL_AUDIODRIVER=dummy");
    if (!input.empty()) environment.push_back("ENGINE_TEST_INPUT=" + input.string());
    if (!events.empty()) environment.push_back("ENGINE_TEST_EVENTS=" + events.string());
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// Pointers into `words` for an argv or envp, ending with a null pointer.
inline std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A started child, killed (by its own id) and reaped when dropped.
class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Stop(); }

    void Adopt(pid_t pid) { mPid = pid; }

    bool Running() {
        if (mPid <= 0) return false;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            return false;
        }
        return true;
    }

    void Stop() {
        if (mPid <= 0) return;
        kill(mPid, SIGKILL);
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
    }

    // User plus system time of the whole process, in seconds; < 0 on failure.
    double CpuSeconds() const {
        const std::string stat = ReadAll("/proc/" + std::to_string(mPid) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return -1;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        // After the name: state is field 3; utime and stime are 14 and 15.
        unsigned long long utime = 0, stime = 0;
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
            if (index == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
        }
        return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t mPid = -1;
};

// A private X server on a display number of its own; stopped (its own
// process id) when dropped.
class XServer {
public:
    ~XServer() {
        if (mPid <= 0) return;
        kill(mPid, SIGTERM);
        int status = 0;
        waitpid(mPid, &status, 0);
    }

    // ":<n>" for a screen of `size` ("<w>x<h>"); empty when no server could
    // be started (Xvfb missing, or failing).
    std::string Start(const std::string& size) {
        const std::string screen = size + "x24";
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return std::string();
        const pid_t parent = getpid();
        mPid = fork();
        if (mPid == 0) {
            // Ends with the benchmark, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            close(pipeEnds[0]);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        std::string number;
        char c = 0;
        while (mPid > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeEnds[0]);
        return number.empty() ? std::string() : ":" + number;
    }

private:
    pid_t mPid = -1;
};

}  // namespace BenchChild
