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
#include <string>

namespace Platform {

// One line per event, written whole so that a reader never sees half of it.
void TraceTestEvent(const std::string& name, const std::string& parameters);

// Called by every presenter after a frame reached the window.
void NoteFramePresented();

}  // namespace Platform
