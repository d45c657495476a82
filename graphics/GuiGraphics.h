#pragma once
// A drawing context that records its draw calls, each with the complete
// drawing state of the moment, and issues them later in one pass. While
// recording, IsLive is false, so state setters only store their values and
// nothing reaches the renderer until Replay.
//
// One shared instance serves the frame: it is acquired, cleared, drawn into
// by the GUI and replayed once. Images and fonts of the recorded commands
// must stay alive until the replay. Main thread only.
#include <memory>
#include <vector>

#include "graphics/Graphics.h"
#include "graphics/GuiCommand.h"

namespace Engine {

class GuiGraphics : public Graphics {
public:
    GuiGraphics() = default;

    // The shared instance, made on first use, with `context`'s state copied
    // into it; its commands are left as they are.
    static std::shared_ptr<GuiGraphics> Acquire(const Graphics& context);

    void ClearCommands() { mCommands.clear(); }
    // Issues every command with its own state, then restores the state in
    // force before and drops the commands.
    void Replay();
    bool IsReplaying() const { return mReplaying != 0; }
    const std::vector<GuiCommand>& GetCommands() const { return mCommands; }

    void DrawText(const std::wstring& text, float x, float y, int justification,
                  const Transform2D* transform = nullptr) override;
    void DrawImageOptions(Image* image, const Matrix3& matrix,
                          const ImageDrawOptions& options) override;
    void DrawImageAtOptions(Image* image, float x, float y,
                            const ImageDrawOptions& options) override;
    void FillMatrixRect(const Matrix3& matrix, float width, float height, uint32_t color) override;
    void OutlineRect(float x, float y, float width, float height, uint32_t color) override;
    void DrawLineSegment(float x1, float y1, float x2, float y2, uint32_t color) override;
    void DrawMatrixInstances(Image* image, const ImageInstance* instances, int count) override;
    // Recorded as instances: each quad becomes a translation to its centre.
    void DrawQuadList(Image* image, const ImageQuad* quads, int count) override;
    bool IsLive() const override { return IsReplaying(); }

private:
    GuiCommand& Record(int kind);
    void Issue(const GuiCommand& command);

    std::vector<GuiCommand> mCommands;
    uint8_t mReplaying = 0;
};

}  // namespace Engine
