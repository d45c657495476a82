/*
 * Implements the recording driver: each entry function appends its call text, built by Call, to
 * the shared fake's log under its mutex, and a few also keep state (client arrays, generated
 * names, swap interval, queued errors) or answer from the test's settings. FakeLookup maps a name
 * to one of these functions through the Entries table, recording every name it is asked for and
 * answering null for names in `missing` or absent from the table. InstallFake fills the engine's
 * table through that loader and clears the lookup record; ResetFake restores the defaults, and
 * TakeCalls drains the log.
 */
#include "FakeGl.h"

#include <cstring>

namespace GlTest {

namespace {

// The single fake behind every entry; tests reach it through Fake(), and every function here takes
// its mutex before touching a field.
FakeGl gFake;

// Formats through Call, so the logged text is byte for byte what a test builds with Call for its
// expectation, e.g. "glBlendFunc(770,771)".
template <class... Args>
void Log(const char* name, Args... args) {
    std::lock_guard<std::mutex> lock(gFake.mutex);
    gFake.calls.push_back(Call(name, args...));
}

// Names come consecutively from nextName, so after a reset two glGenTextures(1) calls hand out 1
// and then 2; only the count is logged, not the names.
void GenNames(const char* name, GLsizei count, GLuint* names) {
    std::lock_guard<std::mutex> lock(gFake.mutex);
    for (GLsizei i = 0; i < count; ++i) names[i] = gFake.nextName++;
    gFake.calls.push_back(Call(name, count));
}

// Address of vertex `index` when each vertex takes `stride` bytes, e.g. index 2 with stride 16 is
// base + 32; the stride is used exactly as the pointer call gave it.
const float* Floats(const void* base, int index, int stride) {
    return reinterpret_cast<const float*>(static_cast<const char*>(base) + index * stride);
}

// The OpenGL 1.1 entries.
void GLAPIENTRY AlphaFunc(GLenum f, GLclampf r) {
    Log("glAlphaFunc", f, r);
}
void GLAPIENTRY BindTexture(GLenum t, GLuint n) {
    Log("glBindTexture", t, n);
}
void GLAPIENTRY BlendFunc(GLenum s, GLenum d) {
    Log("glBlendFunc", s, d);
}
void GLAPIENTRY Clear(GLbitfield m) {
    Log("glClear", m);
}
void GLAPIENTRY ClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    Log("glClearColor", r, g, b, a);
}
void GLAPIENTRY ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* p) {
    Log("glColorPointer", size, type, stride, p);
}
// One log entry per name, each with a count of 1, so deleting two textures in one call logs the
// same as two single deletes.
void GLAPIENTRY DeleteTextures(GLsizei n, const GLuint* names) {
    std::lock_guard<std::mutex> lock(gFake.mutex);
    for (GLsizei i = 0; i < n; ++i) gFake.calls.push_back(Call("glDeleteTextures", 1, names[i]));
}
void GLAPIENTRY Disable(GLenum c) {
    Log("glDisable", c);
}
// Only the texture-coordinate array is tracked; DrawArrays reads coordinates only while it is
// enabled.
void GLAPIENTRY DisableClientState(GLenum a) {
    Log("glDisableClientState", a);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    if (a == GL_TEXTURE_COORD_ARRAY) gFake.texCoordArray = false;
}
void GLAPIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
    // Log takes the mutex itself and std::mutex is not recursive, so the lock for recording the
    // draw is taken only after logging.
    Log("glDrawArrays", mode, first, count);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    Draw draw;
    draw.mode = mode;
    draw.count = count;
    // Reads vertices first to first + count - 1, e.g. first 2 and count 3 read vertices 2, 3 and
    // 4; positions are read whenever a vertex pointer was given, whatever its client state, and
    // always as two floats.
    for (int i = first; i < first + count; ++i) {
        if (gFake.vertexPointer) {
            const float* p = Floats(gFake.vertexPointer, i, gFake.vertexStride);
            draw.xy.push_back(p[0]);
            draw.xy.push_back(p[1]);
        }
        if (gFake.texCoordArray && gFake.texCoordPointer) {
            const float* t = Floats(gFake.texCoordPointer, i, gFake.texCoordStride);
            draw.uv.push_back(t[0]);
            draw.uv.push_back(t[1]);
        }
    }
    gFake.draws.push_back(std::move(draw));
}
void GLAPIENTRY Enable(GLenum c) {
    Log("glEnable", c);
}
void GLAPIENTRY EnableClientState(GLenum a) {
    Log("glEnableClientState", a);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    if (a == GL_TEXTURE_COORD_ARRAY) gFake.texCoordArray = true;
}
void GLAPIENTRY GenTextures(GLsizei n, GLuint* names) {
    GenNames("glGenTextures", n, names);
}
// Queued errors come out in the order the test pushed them, then GL_NO_ERROR for good; polling is
// not logged, so it leaves the call log unchanged.
GLenum GLAPIENTRY GetError() {
    std::lock_guard<std::mutex> lock(gFake.mutex);
    if (gFake.errors.empty()) return GL_NO_ERROR;
    const GLenum error = gFake.errors.front();
    gFake.errors.pop_front();
    return error;
}
// Copies as many values as the test stored for `what`, so a query that fills several integers
// needs all of them stored.
void GLAPIENTRY GetIntegerv(GLenum what, GLint* out) {
    Log("glGetIntegerv", what);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    auto found = gFake.integers.find(what);
    if (found == gFake.integers.end()) return;  // left as the caller set it
    for (size_t i = 0; i < found->second.size(); ++i) out[i] = found->second[i];
}
// Only GL_EXTENSIONS gets an answer; the returned pointer is into the fake's string, so it changes
// with the next assignment to extensions.
const GLubyte* GLAPIENTRY GetString(GLenum what) {
    Log("glGetString", what);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    if (what != GL_EXTENSIONS || gFake.nullExtensions) return nullptr;
    return reinterpret_cast<const GLubyte*>(gFake.extensions.c_str());
}
void GLAPIENTRY LoadIdentity() {
    Log("glLoadIdentity");
}
void GLAPIENTRY LoadMatrixf(const GLfloat* m) {
    Log("glLoadMatrixf", static_cast<const void*>(m));
}
void GLAPIENTRY MatrixMode(GLenum m) {
    Log("glMatrixMode", m);
}
// Keeps the matrix so tests can read what the renderer multiplied by; glLoadMatrixf keeps nothing.
void GLAPIENTRY MultMatrixf(const GLfloat* m) {
    Log("glMultMatrixf", static_cast<const void*>(m));
    std::lock_guard<std::mutex> lock(gFake.mutex);
    std::memcpy(gFake.modelView, m, sizeof gFake.modelView);
}
void GLAPIENTRY Ortho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    Log("glOrtho", l, r, b, t, n, f);
}
void GLAPIENTRY PixelStorei(GLenum p, GLint v) {
    Log("glPixelStorei", p, v);
}
void GLAPIENTRY PolygonMode(GLenum f, GLenum m) {
    Log("glPolygonMode", f, m);
}
void GLAPIENTRY ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, GLvoid* p) {
    Log("glReadPixels", x, y, w, h, f, t, static_cast<const void*>(p));
}
void GLAPIENTRY Scalef(GLfloat x, GLfloat y, GLfloat z) {
    Log("glScalef", x, y, z);
}
// Only the pointer is kept, so DrawArrays reads the caller's memory at draw time, not at this
// call.
void GLAPIENTRY TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* p) {
    Log("glTexCoordPointer", size, type, stride, p);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    gFake.texCoordPointer = p;
    gFake.texCoordStride = stride;
}
void GLAPIENTRY TexEnvi(GLenum t, GLenum p, GLint v) {
    Log("glTexEnvi", t, p, v);
}
void GLAPIENTRY TexImage2D(GLenum t, GLint l, GLint i, GLsizei w, GLsizei h, GLint b, GLenum f,
                           GLenum ty, const GLvoid* p) {
    Log("glTexImage2D", t, l, i, w, h, b, f, ty, p);
}
void GLAPIENTRY TexParameteri(GLenum t, GLenum p, GLint v) {
    Log("glTexParameteri", t, p, v);
}
// The size is recorded, but DrawArrays takes two floats per vertex whatever it is.
void GLAPIENTRY VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* p) {
    Log("glVertexPointer", size, type, stride, p);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    gFake.vertexPointer = p;
    gFake.vertexSize = size;
    gFake.vertexStride = stride;
}
void GLAPIENTRY Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    Log("glViewport", x, y, w, h);
}

// The extension entries.
void GLAPIENTRY ActiveTextureARB(GLenum u) {
    Log("glActiveTextureARB", u);
}
void GLAPIENTRY ClientActiveTexture(GLenum u) {
    Log("glClientActiveTexture", u);
}
void GLAPIENTRY ClientActiveTextureARB(GLenum u) {
    Log("glClientActiveTextureARB", u);
}
void GLAPIENTRY GenRenderbuffers(GLsizei n, GLuint* names) {
    GenNames("glGenRenderbuffersEXT", n, names);
}
void GLAPIENTRY GenFramebuffers(GLsizei n, GLuint* names) {
    GenNames("glGenFramebuffersEXT", n, names);
}
void GLAPIENTRY BindRenderbuffer(GLenum t, GLuint n) {
    Log("glBindRenderbufferEXT", t, n);
}
void GLAPIENTRY RenderbufferStorage(GLenum t, GLenum f, GLsizei w, GLsizei h) {
    Log("glRenderbufferStorageEXT", t, f, w, h);
}
// Answers whatever status the test set, GL_FRAMEBUFFER_COMPLETE_EXT after a reset.
GLenum GLAPIENTRY CheckFramebufferStatus(GLenum t) {
    Log("glCheckFramebufferStatusEXT", t);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    return gFake.framebufferStatus;
}
void GLAPIENTRY BindFramebuffer(GLenum t, GLuint n) {
    Log("glBindFramebufferEXT", t, n);
}
void GLAPIENTRY FramebufferTexture2D(GLenum t, GLenum a, GLenum tt, GLuint n, GLint l) {
    Log("glFramebufferTexture2DEXT", t, a, tt, n, l);
}
void GLAPIENTRY FramebufferRenderbuffer(GLenum t, GLenum a, GLenum rt, GLuint n) {
    Log("glFramebufferRenderbufferEXT", t, a, rt, n);
}
// Logs the count and only the first name.
void GLAPIENTRY DeleteRenderbuffers(GLsizei n, const GLuint* names) {
    Log("glDeleteRenderbuffersEXT", n, names[0]);
}
void GLAPIENTRY DeleteFramebuffers(GLsizei n, const GLuint* names) {
    Log("glDeleteFramebuffersEXT", n, names[0]);
}
// When refused the stored interval stays as it was, so GetSwapInterval keeps reporting the
// previous value; GetSwapInterval itself is not logged.
BOOL SwapInterval(int interval) {
    Log("wglSwapIntervalEXT", interval);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    if (gFake.refuseSwapInterval) return FALSE;
    gFake.swapInterval = interval;
    return TRUE;
}
int GetSwapInterval() {
    std::lock_guard<std::mutex> lock(gFake.mutex);
    return gFake.swapInterval;
}
void GLAPIENTRY BlendColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    Log("glBlendColorEXT", r, g, b, a);
}
void GLAPIENTRY CompressedTexImage2D(GLenum t, GLint l, GLenum i, GLsizei w, GLsizei h, GLint b,
                                     GLsizei bytes, const GLvoid* p) {
    Log("glCompressedTexImage2DARB", t, l, i, w, h, b, bytes, p);
}
void GLAPIENTRY GetCompressedTexImage(GLenum t, GLint l, GLvoid* p) {
    Log("glGetCompressedTexImage", t, l, static_cast<const void*>(p));
}

// Every signature becomes a PROC for the table; whoever calls through it must cast back to the
// function's real type.
template <class Function>
PROC Entry(Function* function) {
    return reinterpret_cast<PROC>(function);
}

// Built once, on first use; the keys are the names the engine asks for, so any other name resolves
// to null just like a missing one.
const std::map<std::string, PROC>& Entries() {
    static const std::map<std::string, PROC> entries = {
        {"glAlphaFunc", Entry(&AlphaFunc)},
        {"glBindTexture", Entry(&BindTexture)},
        {"glBlendFunc", Entry(&BlendFunc)},
        {"glClear", Entry(&Clear)},
        {"glClearColor", Entry(&ClearColor)},
        {"glColorPointer", Entry(&ColorPointer)},
        {"glDeleteTextures", Entry(&DeleteTextures)},
        {"glDisable", Entry(&Disable)},
        {"glDisableClientState", Entry(&DisableClientState)},
        {"glDrawArrays", Entry(&DrawArrays)},
        {"glEnable", Entry(&Enable)},
        {"glEnableClientState", Entry(&EnableClientState)},
        {"glGenTextures", Entry(&GenTextures)},
        {"glGetError", Entry(&GetError)},
        {"glGetIntegerv", Entry(&GetIntegerv)},
        {"glGetString", Entry(&GetString)},
        {"glLoadIdentity", Entry(&LoadIdentity)},
        {"glLoadMatrixf", Entry(&LoadMatrixf)},
        {"glMatrixMode", Entry(&MatrixMode)},
        {"glMultMatrixf", Entry(&MultMatrixf)},
        {"glOrtho", Entry(&Ortho)},
        {"glPixelStorei", Entry(&PixelStorei)},
        {"glPolygonMode", Entry(&PolygonMode)},
        {"glReadPixels", Entry(&ReadPixels)},
        {"glScalef", Entry(&Scalef)},
        {"glTexCoordPointer", Entry(&TexCoordPointer)},
        {"glTexEnvi", Entry(&TexEnvi)},
        {"glTexImage2D", Entry(&TexImage2D)},
        {"glTexParameteri", Entry(&TexParameteri)},
        {"glVertexPointer", Entry(&VertexPointer)},
        {"glViewport", Entry(&Viewport)},
        {"glActiveTextureARB", Entry(&ActiveTextureARB)},
        {"glClientActiveTexture", Entry(&ClientActiveTexture)},
        {"glClientActiveTextureARB", Entry(&ClientActiveTextureARB)},
        {"glGenRenderbuffersEXT", Entry(&GenRenderbuffers)},
        {"glGenFramebuffersEXT", Entry(&GenFramebuffers)},
        {"glBindRenderbufferEXT", Entry(&BindRenderbuffer)},
        {"glRenderbufferStorageEXT", Entry(&RenderbufferStorage)},
        {"glCheckFramebufferStatusEXT", Entry(&CheckFramebufferStatus)},
        {"glBindFramebufferEXT", Entry(&BindFramebuffer)},
        {"glFramebufferTexture2DEXT", Entry(&FramebufferTexture2D)},
        {"glFramebufferRenderbufferEXT", Entry(&FramebufferRenderbuffer)},
        {"glDeleteRenderbuffersEXT", Entry(&DeleteRenderbuffers)},
        {"glDeleteFramebuffersEXT", Entry(&DeleteFramebuffers)},
        {"wglSwapIntervalEXT", Entry(&SwapInterval)},
        {"wglGetSwapIntervalEXT", Entry(&GetSwapInterval)},
        {"glBlendColorEXT", Entry(&BlendColor)},
        {"glCompressedTexImage2DARB", Entry(&CompressedTexImage2D)},
        {"glGetCompressedTexImage", Entry(&GetCompressedTexImage)},
    };
    return entries;
}

}  // namespace

FakeGl& Fake() {
    return gFake;
}

// modelView is not restored here, so it keeps the last glMultMatrixf across resets.
void ResetFake() {
    std::lock_guard<std::mutex> lock(gFake.mutex);
    gFake.calls.clear();
    gFake.lookups.clear();
    gFake.missing.clear();
    gFake.extensions = "GL_ARB_multitexture";
    gFake.nullExtensions = false;
    gFake.integers.clear();
    gFake.errors.clear();
    gFake.nextName = 1;
    gFake.framebufferStatus = GL_FRAMEBUFFER_COMPLETE_EXT;
    gFake.swapInterval = 0;
    gFake.refuseSwapInterval = false;
    gFake.vertexPointer = nullptr;
    gFake.vertexSize = 0;
    gFake.vertexStride = 0;
    gFake.texCoordPointer = nullptr;
    gFake.texCoordStride = 0;
    gFake.texCoordArray = false;
    gFake.draws.clear();
}

// The name is recorded before the missing check, and `missing` wins over the table, so a test can
// make any entry absent and still see that it was asked for.
PROC FakeLookup(const char* name) {
    std::lock_guard<std::mutex> lock(gFake.mutex);
    gFake.lookups.push_back(name);
    if (gFake.missing.count(name)) return nullptr;
    auto found = Entries().find(name);
    return found == Entries().end() ? nullptr : found->second;
}

// Lookups made while filling the table are cleared, so AskedFor only sees those made later, such
// as during device creation.
void InstallFake() {
    Engine::LoadGlCoreEntryPoints(Engine::gGl, &FakeLookup);
    Engine::LoadGlExtensionEntryPoints(Engine::gGl, &FakeLookup);
    std::lock_guard<std::mutex> lock(gFake.mutex);
    gFake.lookups.clear();
}

// Swapping in an empty vector leaves the log empty, so each take returns only what was logged
// since the previous one.
std::vector<std::string> TakeCalls() {
    std::lock_guard<std::mutex> lock(gFake.mutex);
    std::vector<std::string> calls;
    calls.swap(gFake.calls);
    return calls;
}

// Drains the whole log and keeps only the matching entries; the rest are dropped, not kept for a
// later take. With prefix "glBind", glBindTexture and glBindFramebufferEXT calls stay, glClear
// goes.
std::vector<std::string> TakeCalls(const std::string& prefix) {
    std::vector<std::string> matching;
    for (std::string& call : TakeCalls())
        if (call.compare(0, prefix.size(), prefix) == 0) matching.push_back(std::move(call));
    return matching;
}

}  // namespace GlTest
