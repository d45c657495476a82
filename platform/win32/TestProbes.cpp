#include "platform/win32/TestProbes.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/win32/WinTime.h"

namespace Platform {

namespace {

constexpr char kEventsVariable[] = "ENGINE_TEST_EVENTS";
constexpr char kFirstFrameVariable[] = "ENGINE_TEST_EXIT_ON_FIRST_FRAME";
constexpr char kClockStepVariable[] = "ENGINE_TEST_CLOCK_STEP";
constexpr char kFrameEventsVariable[] = "ENGINE_TEST_FRAME_EVENTS";

// 0: the real clock runs.
std::atomic<uint32_t> gClockStep{0};
std::atomic<uint32_t> gClockNow{0};

// Frames presented and drawn so far, counted only while frame events are
// asked for.
std::atomic<uint64_t> gFramesPresented{0};
std::atomic<uint64_t> gFramesDrawn{0};

std::mutex gStateMutex;
std::function<std::string()> gStateReader;
std::string gLastState;

// -1 when no trace is asked for. Opened for appending, so that lines from a
// child and its test never overwrite each other.
int EventTraceFile() {
    static const int file = [] {
        const char* path = std::getenv(kEventsVariable);
        if (!path || !*path) return -1;
        if (std::strcmp(path, "stderr") == 0) return STDERR_FILENO;
        return open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }();
    return file;
}

// -1: the process goes on after its first frame.
int FirstFrameExitCode() {
    static const int code = [] {
        const char* value = std::getenv(kFirstFrameVariable);
        if (!value || !*value) return -1;
        const int number = std::atoi(value);
        return number >= 1 && number <= 255 ? number : 0;
    }();
    return code;
}

bool FrameEventsAsked() {
    static const bool asked = [] {
        const char* value = std::getenv(kFrameEventsVariable);
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return asked;
}

}  // namespace

void TraceTestEvent(const std::string& name, const std::string& parameters) {
    const int file = EventTraceFile();
    if (file < 0) return;
    const std::string line = name + " " + parameters + "\n";
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    size_t written = 0;
    while (written < line.size()) {
        const ssize_t count = write(file, line.data() + written, line.size() - written);
        if (count <= 0) return;
        written += size_t(count);
    }
}

void InstallTestClock() {
    const char* value = std::getenv(kClockStepVariable);
    if (!value || !*value) return;
    const long step = std::strtol(value, nullptr, 10);
    if (step < 1 || step > 1000) return;
    gClockStep = static_cast<uint32_t>(step);
    SetMillisecondClock([] { return static_cast<DWORD>(gClockNow.load()); });
}

void SetTestStateReader(std::function<std::string()> reader) {
    std::lock_guard<std::mutex> lock(gStateMutex);
    gStateReader = std::move(reader);
    gLastState.clear();
}

// After the frame: the clock steps, the frame is counted when asked, then
// the state is compared with the last one reported.
static void NoteFrameForProbes(bool drawn) {
    if (const uint32_t step = gClockStep.load()) gClockNow += step;
    if (EventTraceFile() < 0) return;
    if (FrameEventsAsked()) {
        const uint64_t frame = ++gFramesPresented;
        const uint64_t framesDrawn = drawn ? ++gFramesDrawn : gFramesDrawn.load();
        TraceTestEvent("FRAME", std::to_string(frame) + " drawn=" + std::to_string(framesDrawn));
    }
    std::string state;
    {
        std::lock_guard<std::mutex> lock(gStateMutex);
        if (!gStateReader) return;
        state = gStateReader();
        if (state == gLastState) return;
        gLastState = state;
    }
    TraceTestEvent("STATE", state);
}

void NoteFramePresented(bool drawn) {
    NoteFrameForProbes(drawn);
    const int code = FirstFrameExitCode();
    if (code < 0) return;
    // At once, skipping the exit handlers: the benchmark times the start-up,
    // not the shut-down.
    _exit(code);
}

}  // namespace Platform
