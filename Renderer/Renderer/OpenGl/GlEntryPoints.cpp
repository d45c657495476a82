/*
 * Fills a table of OpenGL function pointers by name through a loader, and puts a stub of the same
 * signature in each slot the loader cannot supply. The stub does nothing and returns a
 * value-initialised result. gGl starts as a table built with a loader that finds nothing, so every
 * slot holds a stub from static initialisation onward. Callers load real entries with the loader
 * from GetGlProcLoader, which is wglGetProcAddress unless SetGlProcLoader installed another.
 * CheckGlError and ClearGlErrors read errors through the table, so on the stub table they see
 * GL_NO_ERROR at once.
 */
#include "Renderer/Renderer/OpenGl/GlEntryPoints.h"

namespace Engine {

namespace {

// Null means no test loader is installed; GetGlProcLoader then falls back to wglGetProcAddress.
GlProcLoader gLoader = nullptr;

// What an entry does while the driver has not given one: nothing, answering
// zero (GL_NO_ERROR, no string, no name), as OpenGL calls do on a thread
// without a context. So a call made before or after the device never jumps
// through a null pointer.
template <class Function>
struct Stub;
// The partial specialisation splits a slot's function-pointer type into return and argument types,
// so each slot gets a Call of its exact signature and calling convention. Result() yields zero for
// GLenum and null for pointers, and for void it is a plain return.
template <class Result, class... Args>
struct Stub<Result (*)(Args...)> {
    static Result GLAPIENTRY Call(Args...) { return Result(); }
};

// Stores the entry named `name` into `slot` (the stub when the driver lacks
// it) and reports whether it exists.
template <class Function>
bool Fetch(Function& slot, GlProcLoader load, const char* name) {
    slot = reinterpret_cast<Function>(load(name));
    if (slot != nullptr) return true;
    // Each Function type has its own static Call, so this address always fits the slot's type.
    slot = &Stub<Function>::Call;
    return false;
}

// Finds nothing, so loading through it leaves every slot holding its stub.
PROC NoEntry(const char*) {
    return nullptr;
}

// Both results are ignored, since every fetch is expected to fail here.
GlEntryPoints StubTable() {
    GlEntryPoints table;
    LoadGlCoreEntryPoints(table, &NoEntry);
    LoadGlExtensionEntryPoints(table, &NoEntry);
    return table;
}

}  // namespace

// Built during dynamic initialisation, so calls made before any real loading reach stubs rather
// than null pointers.
GlEntryPoints gGl = StubTable();

GlProcLoader GetGlProcLoader() {
    return gLoader ? gLoader : &wglGetProcAddress;
}

void SetGlProcLoader(GlProcLoader loader) {
    gLoader = loader;
}

// `&=` rather than `&&` keeps fetching after a miss. If glOrtho is absent, `all` turns false, but
// glScalef and the later entries are still filled.
bool LoadGlCoreEntryPoints(GlEntryPoints& t, GlProcLoader load) {
    bool all = true;
    all &= Fetch(t.AlphaFunc, load, "glAlphaFunc");
    all &= Fetch(t.BindTexture, load, "glBindTexture");
    all &= Fetch(t.BlendFunc, load, "glBlendFunc");
    all &= Fetch(t.Clear, load, "glClear");
    all &= Fetch(t.ClearColor, load, "glClearColor");
    all &= Fetch(t.ColorPointer, load, "glColorPointer");
    all &= Fetch(t.DeleteTextures, load, "glDeleteTextures");
    all &= Fetch(t.Disable, load, "glDisable");
    all &= Fetch(t.DisableClientState, load, "glDisableClientState");
    all &= Fetch(t.DrawArrays, load, "glDrawArrays");
    all &= Fetch(t.Enable, load, "glEnable");
    all &= Fetch(t.EnableClientState, load, "glEnableClientState");
    all &= Fetch(t.GenTextures, load, "glGenTextures");
    all &= Fetch(t.GetError, load, "glGetError");
    all &= Fetch(t.GetIntegerv, load, "glGetIntegerv");
    all &= Fetch(t.GetString, load, "glGetString");
    all &= Fetch(t.LoadIdentity, load, "glLoadIdentity");
    all &= Fetch(t.LoadMatrixf, load, "glLoadMatrixf");
    all &= Fetch(t.MatrixMode, load, "glMatrixMode");
    all &= Fetch(t.MultMatrixf, load, "glMultMatrixf");
    all &= Fetch(t.Ortho, load, "glOrtho");
    all &= Fetch(t.PixelStorei, load, "glPixelStorei");
    all &= Fetch(t.PolygonMode, load, "glPolygonMode");
    all &= Fetch(t.ReadPixels, load, "glReadPixels");
    all &= Fetch(t.Scalef, load, "glScalef");
    all &= Fetch(t.TexCoordPointer, load, "glTexCoordPointer");
    all &= Fetch(t.TexEnvi, load, "glTexEnvi");
    all &= Fetch(t.TexImage2D, load, "glTexImage2D");
    all &= Fetch(t.TexParameteri, load, "glTexParameteri");
    all &= Fetch(t.VertexPointer, load, "glVertexPointer");
    all &= Fetch(t.Viewport, load, "glViewport");
    return all;
}

bool LoadGlExtensionEntryPoints(GlEntryPoints& t, GlProcLoader load) {
    bool all = true;
    all &= Fetch(t.ActiveTextureARB, load, "glActiveTextureARB");
    // The ARB name is tried only when the core name is missing. Only the second attempt's result
    // counts, so finding either name keeps `all` true; when both are missing the slot keeps the
    // stub.
    if (!Fetch(t.ClientActiveTexture, load, "glClientActiveTexture"))
        all &= Fetch(t.ClientActiveTexture, load, "glClientActiveTextureARB");
    all &= Fetch(t.GenRenderbuffersEXT, load, "glGenRenderbuffersEXT");
    all &= Fetch(t.GenFramebuffersEXT, load, "glGenFramebuffersEXT");
    all &= Fetch(t.BindRenderbufferEXT, load, "glBindRenderbufferEXT");
    all &= Fetch(t.RenderbufferStorageEXT, load, "glRenderbufferStorageEXT");
    all &= Fetch(t.CheckFramebufferStatusEXT, load, "glCheckFramebufferStatusEXT");
    all &= Fetch(t.BindFramebufferEXT, load, "glBindFramebufferEXT");
    all &= Fetch(t.FramebufferTexture2DEXT, load, "glFramebufferTexture2DEXT");
    all &= Fetch(t.FramebufferRenderbufferEXT, load, "glFramebufferRenderbufferEXT");
    all &= Fetch(t.DeleteRenderbuffersEXT, load, "glDeleteRenderbuffersEXT");
    all &= Fetch(t.DeleteFramebuffersEXT, load, "glDeleteFramebuffersEXT");
    // The WGL swap-interval functions go through the same loader as the GL entries.
    all &= Fetch(t.SwapIntervalEXT, load, "wglSwapIntervalEXT");
    all &= Fetch(t.GetSwapIntervalEXT, load, "wglGetSwapIntervalEXT");
    all &= Fetch(t.BlendColorEXT, load, "glBlendColorEXT");
    all &= Fetch(t.CompressedTexImage2DARB, load, "glCompressedTexImage2DARB");
    all &= Fetch(t.GetCompressedTexImage, load, "glGetCompressedTexImage");
    return all;
}

// Reads and so clears one error flag; with the stub GetError it is always true.
bool CheckGlError() {
    return gGl.GetError() == GL_NO_ERROR;
}

// Each GetError call takes one flag, so the loop stops at the first GL_NO_ERROR or after 16 reads.
void ClearGlErrors() {
    // Bounded: a lost context may report an error on every read.
    for (int i = 0; i < 16 && gGl.GetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace Engine
