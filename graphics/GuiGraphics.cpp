/*
 * Records each GUI draw as a GuiCommand holding a copy of the whole drawing state, then issues
 * them later through the base Graphics draws. Every overridden virtual checks mReplaying first:
 * while replaying it forwards to Graphics, otherwise it calls Record and fills only the fields its
 * kind uses. Replay sets that flag, saves the current state and takes the list. For each command
 * it restores that command's state, re-applies blend, clip, filtering and wrap, and has Issue
 * dispatch by kind back into the same virtuals, which now pass through. At the end it restores the
 * saved state and clears the flag.
 */
#include "graphics/GuiGraphics.h"

#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace Engine {

// Created once on the first call and shared by every caller. Assign copies only the GraphicsState
// part of `context`, so commands recorded since the last Replay or ClearCommands stay in the list.
std::shared_ptr<GuiGraphics> GuiGraphics::Acquire(const Graphics& context) {
    static std::shared_ptr<GuiGraphics> shared = std::make_shared<GuiGraphics>();
    shared->Assign(context);
    return shared;
}

// The returned reference points into mCommands and is invalidated by the next emplace_back, which
// may reallocate, so each caller fills it before recording again.
GuiCommand& GuiGraphics::Record(int kind) {
    mCommands.emplace_back();
    GuiCommand& command = mCommands.back();
    // Slices this context down to its GraphicsState, so later state changes leave the recorded
    // command unchanged.
    command.state = *this;
    command.kind = kind;
    return command;
}

void GuiGraphics::DrawText(const std::wstring& text, float x, float y, int justification,
                           const Transform2D* transform) {
    // During Replay, Issue calls back into these overrides; the flag sends them to the base draw
    // instead of recording them a second time.
    if (mReplaying) {
        Graphics::DrawText(text, x, y, justification, transform);
        return;
    }
    GuiCommand& command = Record(GuiCommand::kText);
    command.text = text;
    command.x = x;
    command.y = y;
    command.countOrJustification = justification;
    // The transform is copied because the caller's object need not live until the replay. A null
    // transform leaves the pointer empty, and Issue passes that back as null.
    if (transform != nullptr) command.transform = std::make_shared<Transform2D>(*transform);
}

void GuiGraphics::DrawImageOptions(Image* image, const Matrix3& matrix,
                                   const ImageDrawOptions& options) {
    if (mReplaying) {
        Graphics::DrawImageOptions(image, matrix, options);
        return;
    }
    GuiCommand& command = Record(GuiCommand::kImageWithMatrix);
    command.image = image;
    command.matrix = matrix;
    command.options = options;
}

void GuiGraphics::DrawImageAtOptions(Image* image, float x, float y,
                                     const ImageDrawOptions& options) {
    if (mReplaying) {
        Graphics::DrawImageAtOptions(image, x, y, options);
        return;
    }
    GuiCommand& command = Record(GuiCommand::kImageAt);
    command.image = image;
    command.x = x;
    command.y = y;
    command.options = options;
}

void GuiGraphics::FillMatrixRect(const Matrix3& matrix, float width, float height, uint32_t color) {
    if (mReplaying) {
        Graphics::FillMatrixRect(matrix, width, height, color);
        return;
    }
    GuiCommand& command = Record(GuiCommand::kMatrixFill);
    command.matrix = matrix;
    command.width = width;
    command.height = height;
    command.color = color;
}

void GuiGraphics::OutlineRect(float x, float y, float width, float height, uint32_t color) {
    if (mReplaying) {
        Graphics::OutlineRect(x, y, width, height, color);
        return;
    }
    GuiCommand& command = Record(GuiCommand::kOutline);
    command.x = x;
    command.y = y;
    command.width = width;
    command.height = height;
    command.color = color;
}

void GuiGraphics::DrawLineSegment(float x1, float y1, float x2, float y2, uint32_t color) {
    if (mReplaying) {
        Graphics::DrawLineSegment(x1, y1, x2, y2, color);
        return;
    }
    GuiCommand& command = Record(GuiCommand::kLine);
    command.x = x1;
    command.y = y1;
    command.width = x2;
    command.height = y2;
    command.color = color;
}

void GuiGraphics::DrawMatrixInstances(Image* image, const ImageInstance* instances, int count) {
    if (mReplaying) {
        Graphics::DrawMatrixInstances(image, instances, count);
        return;
    }
    GuiCommand& command = Record(GuiCommand::kImageInstances);
    command.image = image;
    // The instances are copied because the caller's array may be gone by replay time. A null
    // pointer or a count of 0 or less records an empty list, which Issue skips.
    if (instances != nullptr && count > 0) command.instances.assign(instances, instances + count);
    command.countOrJustification = count;
}

void GuiGraphics::DrawQuadList(Image* image, const ImageQuad* quads, int count) {
    if (mReplaying) {
        Graphics::DrawQuadList(image, quads, count);
        return;
    }
    // Stored under the instance kind, so the replay draws quads through DrawMatrixInstances, not
    // DrawQuadList.
    GuiCommand& command = Record(GuiCommand::kImageInstances);
    command.image = image;
    if (quads != nullptr && count > 0) {
        command.instances.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const ImageQuad& quad = quads[i];
            ImageInstance& instance = command.instances[static_cast<size_t>(i)];
            // Translation to the quad's centre: x 10 with width 40 gives 30, and y 20 with height
            // 8 gives 24.
            instance.matrix =
                TranslationMatrix3(quad.x + quad.width * 0.5f, quad.y + quad.height * 0.5f);
            instance.width = quad.width;
            instance.height = quad.height;
            instance.source = quad.source;
            instance.color = quad.color;
        }
    }
    command.countOrJustification = count;
}

void GuiGraphics::Replay() {
    // Set first because IsLive follows this flag: the setters below then reach the renderer, and
    // the overrides forward instead of recording.
    mReplaying = 1;
    // Each command overwrites the current state, so the state in force before the pass is kept
    // here and put back by RestoreState.
    SaveState();
    // Taken out first: the list is freed after the pass whatever the drawing
    // code does with this context meanwhile.
    std::vector<GuiCommand> commands;
    commands.swap(mCommands);
    for (const GuiCommand& command : commands) {
        // Replaces the whole current state, colour and font included, with the state recorded for
        // this draw.
        Assign(command.state);
        // Blend factors go straight to the renderer and are skipped when none exists; clip,
        // filtering and wrap go through the setters.
        if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
            renderer->SetBlendFactors(mBlendSource, mBlendDest);
        SetClipRectangle(mClipRect);
        SetLinearFiltering(mLinearFiltering != 0);
        SetWrapMode(mWrapMode);
        Issue(command);
    }
    RestoreState();
    mReplaying = 0;
}

// Unknown kinds draw nothing.
void GuiGraphics::Issue(const GuiCommand& command) {
    switch (command.kind) {
        case GuiCommand::kImageAt:
            DrawImageAtOptions(command.image, command.x, command.y, command.options);
            break;
        case GuiCommand::kImageWithMatrix:
            DrawImageOptions(command.image, command.matrix, command.options);
            break;
        case GuiCommand::kMatrixFill:
            FillMatrixRect(command.matrix, command.width, command.height, command.color);
            break;
        case GuiCommand::kOutline:
            OutlineRect(command.x, command.y, command.width, command.height, command.color);
            break;
        case GuiCommand::kLine:
            // Line commands keep x2 and y2 in the width and height fields.
            DrawLineSegment(command.x, command.y, command.width, command.height, command.color);
            break;
        case GuiCommand::kImageInstances:
            // An empty list, from a null array or a count of 0 or less at record time, is not
            // issued.
            if (!command.instances.empty())
                DrawMatrixInstances(command.image, command.instances.data(),
                                    static_cast<int>(command.instances.size()));
            break;
        case GuiCommand::kText:
            if (!command.text.empty())
                DrawText(command.text, command.x, command.y, command.countOrJustification,
                         command.transform.get());
            break;
        default:
            break;
    }
}

}  // namespace Engine
