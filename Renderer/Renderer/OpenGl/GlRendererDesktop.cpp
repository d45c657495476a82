/*
 * Supplies the desktop OpenGL values for the constant-table entries that GlRenderer's constructor
 * leaves 0, and passes fill mode, texture-coordinate unit count and the orthographic projection
 * straight to gGl. The base constructor runs first, so the writes here replace its values,
 * including its 0 for clamping. Fill-mode codes index mFillModeTable both ways: SetFillMode sends
 * an entry, and GetFillMode searches the table for the driver's value.
 */
#include "Renderer/Renderer/OpenGl/GlRendererDesktop.h"

namespace Engine {

GlRendererDesktop::GlRendererDesktop() {
    mTexEnvSources[0] = GL_SOURCE0_RGB;
    mTexEnvSources[1] = GL_SOURCE1_RGB;
    mTexEnvSources[2] = GL_SOURCE0_ALPHA;
    mTexEnvSources[3] = GL_SOURCE1_ALPHA;
    mBlendTable[kBlendConstant] = GL_CONSTANT_COLOR;
    mBlendTable[kBlendInvConstant] = GL_ONE_MINUS_CONSTANT_COLOR;
    // Clamp repeats the edge texel, as Direct3D's clamp does; GL_CLAMP would
    // blend the border colour into the outer half-texel of filtered images.
    mWrapTable[kWrapClamp] = GL_CLAMP_TO_EDGE;
    mFramebufferTable[0] = GL_FRAMEBUFFER_EXT;
    mFramebufferTable[1] = GL_RENDERBUFFER_EXT;
    mFramebufferTable[2] = GL_DEPTH_ATTACHMENT_EXT;
    mFramebufferTable[3] = GL_COLOR_ATTACHMENT0_EXT;
    mFramebufferTable[4] = GL_FRAMEBUFFER_COMPLETE_EXT;
    mFramebufferTable[5] = GL_FRAMEBUFFER_UNSUPPORTED_EXT;
    mFramebufferTable[6] = static_cast<GLenum>(-1);
    // Entry 7 is the renderbuffer format that FboRenderbufferStorage reaches with format code 0.
    mFramebufferTable[7] = GL_DEPTH_COMPONENT24;
    mFillModeTable[kFillPoints] = GL_POINT;
    mFillModeTable[kFillWireframe] = GL_LINE;
    mFillModeTable[kFillSolid] = GL_FILL;
}

void GlRendererDesktop::SetFillMode(int mode) {
    if (mode < 0 || mode > 2) return;
    gGl.PolygonMode(GL_FRONT_AND_BACK, mFillModeTable[mode]);
}

int GlRendererDesktop::GetFillMode() const {
    // Front and back: two values.
    GLint modes[2] = {0, 0};
    gGl.GetIntegerv(GL_POLYGON_MODE, modes);
    // Only the front mode is compared, against each of the three table entries in turn.
    for (int i = 0; i < 3; ++i)
        if (static_cast<GLenum>(modes[0]) == mFillModeTable[i]) return i;
    return kFillSolid;
}

int GlRendererDesktop::GetTexCoordUnits() {
    GLint units = 1;
    gGl.GetIntegerv(GL_MAX_TEXTURE_COORDS, &units);
    return units;
}

void GlRendererDesktop::SetOrtho(float left, float right, float bottom, float top, float nearZ,
                                 float farZ) {
    gGl.Ortho(left, right, bottom, top, nearZ, farZ);
}

}  // namespace Engine
