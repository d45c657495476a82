#pragma once
// One draw call recorded by GuiGraphics, with the whole drawing state of the
// moment it was made. A field that a kind does not use keeps its default.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Matrix3.h"
#include "foundation/Transform2D.h"
#include "graphics/GraphicsState.h"
#include "graphics/RendererRecords.h"

namespace Engine {

class Image;

struct GuiCommand {
    enum Kind {
        kImageAt = 0,
        kImageWithMatrix = 1,
        kMatrixFill = 2,
        kOutline = 3,
        kLine = 4,
        kImageInstances = 5,
        kText = 6,
    };

    GraphicsState state;
    int32_t kind = kImageAt;
    Image* image = nullptr;  // borrowed until the replay
    ImageDrawOptions options;
    Matrix3 matrix;
    uint32_t color = 0;
    std::vector<ImageInstance> instances;
    int32_t countOrJustification = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;   // x2 for lines
    float height = 0.0f;  // y2 for lines
    std::shared_ptr<Transform2D> transform;
    std::wstring text;
};

}  // namespace Engine
