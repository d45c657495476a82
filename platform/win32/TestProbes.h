#pragma once
// Test-only probes, each switched on by an environment variable that only
// tests and benchmarks set; unset they cost one flag test per call.
//   ENGINE_TEST_EVENTS=<file>   every reported game event is appended to the
//                               file as one line "<name> <parameters>"
//                               ("stderr" writes to the standard error)
//   ENGINE_TEST_EXIT_ON_FIRST_FRAME=<code>
//                               the process ends as soon as its first frame
//                               has been presented, with that exit code when
//                               it is 1 ... 255, else 0 (the start-up
//                               benchmark tells a presented frame from an
//                               early exit by it)
//   ENGINE_TEST_CLOCK_STEP=<ms> the millisecond clock stands still but for
//                               a step of that many milliseconds (1 ... 1000)
//                               after every presented frame, so game time
//                               counts frames, not the machine's speed
//   ENGINE_TEST_FRAME_EVENTS=1  with a trace, every presented frame is also
//                               reported as "FRAME <n> drawn=<d>", n counting
//                               from 1 and d the frames among them in which
//                               the device rasterised anything (frame-rate
//                               benchmarks count them; off by default, as it
//                               grows the trace every frame)
// With a trace, the program's state (SetTestStateReader) is read after every
// presented frame and reported as the event "STATE <state>" when it changed.
#include <functional>
#include <string>

namespace Platform {

// One line per event, written whole so that a reader never sees half of it.
void TraceTestEvent(const std::string& name, const std::string& parameters);

// Called by every presenter after a frame reached the window. `drawn`: the
// device rasterised anything for it; false only from a device that kept the
// last picture of a frame that repeated it (the software Direct3D ones).
void NoteFramePresented(bool drawn = true);

// Puts the fixed-step clock in place of the real one when the variable asks
// for it; call first thing at start-up, before anything reads the clock.
void InstallTestClock();

// The program's state as one line of "key=value" pairs; read on the video
// thread between frames. Empty: nothing is read.
void SetTestStateReader(std::function<std::string()> reader);

}  // namespace Platform
