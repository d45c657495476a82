#pragma once
#include <string>

namespace WglTest {
// Empty when the program's offscreen OpenGL set-up worked; otherwise why not.
const std::string& GlUnavailableReason();
}  // namespace WglTest
