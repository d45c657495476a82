#pragma once
// Every OpenGL function the device calls, core ones included, as one
// process-wide table of pointers fetched by name once a context is current.
// Nothing in the device calls OpenGL except through this table, so tests can
// fill it with recording fakes and run without a context.
//
// The table is written on the main thread while the device is created and
// only read afterwards.
#include <GL/gl.h>

#include "platform/wgl/Wgl.h"

namespace Engine {

struct GlEntryPoints {
    // OpenGL 1.1, exported by every driver.
    void(GLAPIENTRY* AlphaFunc)(GLenum, GLclampf) = nullptr;
    void(GLAPIENTRY* BindTexture)(GLenum, GLuint) = nullptr;
    void(GLAPIENTRY* BlendFunc)(GLenum, GLenum) = nullptr;
    void(GLAPIENTRY* Clear)(GLbitfield) = nullptr;
    void(GLAPIENTRY* ClearColor)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
    void(GLAPIENTRY* ColorPointer)(GLint, GLenum, GLsizei, const GLvoid*) = nullptr;
    void(GLAPIENTRY* DeleteTextures)(GLsizei, const GLuint*) = nullptr;
    void(GLAPIENTRY* Disable)(GLenum) = nullptr;
    void(GLAPIENTRY* DisableClientState)(GLenum) = nullptr;
    void(GLAPIENTRY* DrawArrays)(GLenum, GLint, GLsizei) = nullptr;
    void(GLAPIENTRY* Enable)(GLenum) = nullptr;
    void(GLAPIENTRY* EnableClientState)(GLenum) = nullptr;
    void(GLAPIENTRY* GenTextures)(GLsizei, GLuint*) = nullptr;
    GLenum(GLAPIENTRY* GetError)() = nullptr;
    void(GLAPIENTRY* GetIntegerv)(GLenum, GLint*) = nullptr;
    const GLubyte*(GLAPIENTRY* GetString)(GLenum) = nullptr;
    void(GLAPIENTRY* LoadIdentity)() = nullptr;
    void(GLAPIENTRY* LoadMatrixf)(const GLfloat*) = nullptr;
    void(GLAPIENTRY* MatrixMode)(GLenum) = nullptr;
    void(GLAPIENTRY* MultMatrixf)(const GLfloat*) = nullptr;
    void(GLAPIENTRY* Ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) = nullptr;
    void(GLAPIENTRY* PixelStorei)(GLenum, GLint) = nullptr;
    void(GLAPIENTRY* PolygonMode)(GLenum, GLenum) = nullptr;
    void(GLAPIENTRY* ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, GLvoid*) = nullptr;
    void(GLAPIENTRY* Scalef)(GLfloat, GLfloat, GLfloat) = nullptr;
    void(GLAPIENTRY* TexCoordPointer)(GLint, GLenum, GLsizei, const GLvoid*) = nullptr;
    void(GLAPIENTRY* TexEnvi)(GLenum, GLenum, GLint) = nullptr;
    void(GLAPIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                 const GLvoid*) = nullptr;
    void(GLAPIENTRY* TexParameteri)(GLenum, GLenum, GLint) = nullptr;
    void(GLAPIENTRY* VertexPointer)(GLint, GLenum, GLsizei, const GLvoid*) = nullptr;
    void(GLAPIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;

    // The seventeen extension entries, which older drivers may lack.
    void(GLAPIENTRY* ActiveTextureARB)(GLenum) = nullptr;
    void(GLAPIENTRY* ClientActiveTexture)(GLenum) = nullptr;
    void(GLAPIENTRY* GenRenderbuffersEXT)(GLsizei, GLuint*) = nullptr;
    void(GLAPIENTRY* GenFramebuffersEXT)(GLsizei, GLuint*) = nullptr;
    void(GLAPIENTRY* BindRenderbufferEXT)(GLenum, GLuint) = nullptr;
    void(GLAPIENTRY* RenderbufferStorageEXT)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
    GLenum(GLAPIENTRY* CheckFramebufferStatusEXT)(GLenum) = nullptr;
    void(GLAPIENTRY* BindFramebufferEXT)(GLenum, GLuint) = nullptr;
    void(GLAPIENTRY* FramebufferTexture2DEXT)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
    void(GLAPIENTRY* FramebufferRenderbufferEXT)(GLenum, GLenum, GLenum, GLuint) = nullptr;
    void(GLAPIENTRY* DeleteRenderbuffersEXT)(GLsizei, const GLuint*) = nullptr;
    void(GLAPIENTRY* DeleteFramebuffersEXT)(GLsizei, const GLuint*) = nullptr;
    BOOL (*SwapIntervalEXT)(int) = nullptr;
    int (*GetSwapIntervalEXT)() = nullptr;
    void(GLAPIENTRY* BlendColorEXT)(GLclampf, GLclampf, GLclampf, GLclampf) = nullptr;
    void(GLAPIENTRY* CompressedTexImage2DARB)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint,
                                              GLsizei, const GLvoid*) = nullptr;
    void(GLAPIENTRY* GetCompressedTexImage)(GLenum, GLint, GLvoid*) = nullptr;
};

// The process's table. Entries the driver did not give (and every entry
// before the device is created) do nothing and answer zero.
extern GlEntryPoints gGl;

// Looks an entry point up by name; null when the driver lacks it.
using GlProcLoader = PROC (*)(const char* name);

// wglGetProcAddress unless a test installed another loader; null restores it.
GlProcLoader GetGlProcLoader();
void SetGlProcLoader(GlProcLoader loader);

// Fetches the OpenGL 1.1 entries; true when every one was found. A missing
// entry is left doing nothing.
bool LoadGlCoreEntryPoints(GlEntryPoints& table, GlProcLoader load);
// Fetches the seventeen extension entries, "glClientActiveTextureARB" standing
// in for a missing "glClientActiveTexture"; true when every one was found.
bool LoadGlExtensionEntryPoints(GlEntryPoints& table, GlProcLoader load);

// True when OpenGL reports no error; the error is read and dropped.
bool CheckGlError();
// Drops every pending OpenGL error.
void ClearGlErrors();

}  // namespace Engine
