#pragma once
// Whether the application runs in debug mode, as its key listener records.

namespace Engine {

// The debug-mode flag of the first application key listener registered with
// the input manager; false when there is no input manager or no such
// listener.
bool IsDebugModeEnabled();

}  // namespace Engine
