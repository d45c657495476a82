#pragma once
// A recording stand-in for the OpenGL driver: every entry of the device's
// table becomes a function that logs its call as text, e.g.
// "glBindTexture(3553,1)" (integers in decimal, enumerants too), and
// answers from settings the test chooses. Thread-safe.
#include <GL/gl.h>

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlEntryPoints.h"

namespace GlTest {

inline std::string Arg(unsigned v) {
    return std::to_string(v);
}
inline std::string Arg(int v) {
    return std::to_string(v);
}
inline std::string Arg(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
inline std::string Arg(double v) {
    return Arg(static_cast<float>(v));
}
inline std::string Arg(const void* p) {
    return p ? "ptr" : "null";
}

inline std::string Call(const char* name) {
    return std::string(name) + "()";
}
template <class First, class... Rest>
std::string Call(const char* name, First first, Rest... rest) {
    std::string text = std::string(name) + "(" + Arg(first);
    ((text += "," + Arg(rest)), ...);
    return text + ")";
}

// What one glDrawArrays read from the client arrays.
struct Draw {
    GLenum mode = 0;
    int count = 0;
    std::vector<float> xy;  // positions, two floats each
    std::vector<float> uv;  // texture coordinates when the array is on
};

struct FakeGl {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::string> lookups;  // names asked of the loader
    std::set<std::string> missing;     // names the loader answers null for
    std::string extensions;
    bool nullExtensions = false;
    std::map<GLenum, std::vector<GLint>> integers;  // glGetIntegerv answers
    std::deque<GLenum> errors;                      // glGetError answers, then none
    GLuint nextName = 1;
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE_EXT;
    int swapInterval = 0;
    bool refuseSwapInterval = false;
    // Client-array state, to read what a draw draws.
    const void* vertexPointer = nullptr;
    int vertexSize = 0;
    int vertexStride = 0;
    const void* texCoordPointer = nullptr;
    int texCoordStride = 0;
    bool texCoordArray = false;
    std::vector<Draw> draws;
    float modelView[16] = {};  // the last glMultMatrixf
};

FakeGl& Fake();
// Back to a driver with "GL_ARB_multitexture" only and nothing recorded.
void ResetFake();
// The fake's loader (a GlProcLoader).
PROC FakeLookup(const char* name);
// Fills the device's table from the fake.
void InstallFake();
// The calls logged since the last take.
std::vector<std::string> TakeCalls();
// The calls logged since the last take whose text starts with `prefix`.
std::vector<std::string> TakeCalls(const std::string& prefix);

}  // namespace GlTest
