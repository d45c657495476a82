#pragma once
// The desktop OpenGL values of the renderer's constant tables (constant-colour
// blend factors, clamping, framebuffer objects, the texture-environment
// source names), the fill mode, the texture-coordinate unit count and glOrtho.
#include "Renderer/Renderer/OpenGl/GlRenderer.h"

namespace Engine {

class GlRendererDesktop : public GlRenderer {
public:
    GlRendererDesktop();

    // 0 points, 1 wireframe, 2 solid.
    void SetFillMode(int mode) override;
    // The index of the driver's front polygon mode; 2 when none matches.
    int GetFillMode() const override;
    // GL_MAX_TEXTURE_COORDS; 1 when the driver leaves it unanswered.
    int GetTexCoordUnits() override;
    void SetOrtho(float left, float right, float bottom, float top, float nearZ,
                  float farZ) override;

private:
    GLenum mFillModeTable[3];
};

}  // namespace Engine
