#include "platform/d3d9/DrawQueue.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/RasterThreads.h"
#include "platform/d3d9/Rasterizer.h"
#include "platform/d3d9/Texture9.h"

namespace SoftD3D {
namespace {

// Rows per band at least, so that small targets are not cut into slivers.
constexpr int kMinBandRows = 16;

}  // namespace

DrawQueue::~DrawQueue() {
    ReleaseTextures();
}

void DrawQueue::AddDraw(const PipelineState& state, PixelSurface& target,
                        Texture9* const (&textures)[kMaxStages], D3DPRIMITIVETYPE type,
                        UINT primitiveCount, const void* vertices, size_t vertexBytes,
                        UINT stride) {
    // Consecutive draws mostly share their state: it is kept once.
    if (states_.empty() || std::memcmp(states_.back().get(), &state, sizeof state) != 0)
        states_.push_back(std::make_unique<PipelineState>(state));
    Command command{};
    command.target = &target;
    command.fill = false;
    command.state = states_.size() - 1;
    for (DWORD s = 0; s < kMaxStages; ++s) {
        command.held[s] = textures[s];
        command.textures[s] = textures[s] ? &textures[s]->Level0() : nullptr;
    }
    command.type = type;
    command.primitiveCount = primitiveCount;
    command.vertices = vertexBytes_.size();
    command.stride = stride;
    // The rows the draw may touch, so that a band passes over the draws that
    // cannot reach it.
    const size_t count = size_t(primitiveCount) * (type == D3DPT_LINELIST ? 2 : 3);
    if (!Rasterizer::RowBounds(state, vertices, count, stride, &command.firstRow,
                               &command.endRow)) {
        command.firstRow = 0;
        command.endRow = INT32_MAX;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
    vertexBytes_.insert(vertexBytes_.end(), bytes, bytes + vertexBytes);
    commands_.push_back(command);
    for (Texture9* texture : textures)
        if (texture) texture->AddRef();
}

void DrawQueue::AddFill(PixelSurface& target, LONG x0, LONG y0, LONG x1, LONG y1, D3DCOLOR color) {
    Command command{};
    command.target = &target;
    command.fill = true;
    command.x0 = x0;
    command.y0 = y0;
    command.x1 = x1;
    command.y1 = y1;
    command.color = color;
    command.firstRow = y0;
    command.endRow = y1;
    commands_.push_back(command);
}

void DrawQueue::Replay(const Command& command, int firstRow, int endRow) const {
    if (command.endRow <= firstRow || command.firstRow >= endRow) return;
    if (command.fill) {
        command.target->Fill(command.x0, std::max<LONG>(command.y0, firstRow), command.x1,
                             std::min<LONG>(command.y1, endRow), command.color);
        return;
    }
    Rasterizer(*states_[command.state], *command.target, command.textures, firstRow, endRow)
        .Draw(command.type, command.primitiveCount, vertexBytes_.data() + command.vertices,
              command.stride);
}

void DrawQueue::Flush() {
    if (commands_.empty()) return;
    // Bands of the tallest target drawn; each command keeps to its own target.
    // The work, at most the rows each command may touch across its target.
    int height = 0;
    int64_t pixels = 0;
    for (const Command& command : commands_) {
        const int64_t rows = int64_t(command.target->Height());
        height = std::max(height, int(rows));
        const int64_t first = std::clamp<int64_t>(command.firstRow, 0, rows);
        const int64_t end = std::clamp<int64_t>(command.endRow, first, rows);
        pixels += (end - first) * int64_t(command.target->Width());
    }
    const int threads = ThreadsFor(pixels);
    const int bands = threads <= 1 ? 1 : std::max(1, std::min(threads * 2, height / kMinBandRows));
    RunBands(bands, threads, [&](int band) {
        const int firstRow = int(int64_t(height) * band / bands);
        const int endRow = int(int64_t(height) * (band + 1) / bands);
        for (const Command& command : commands_) Replay(command, firstRow, endRow);
    });
    ReleaseTextures();
    commands_.clear();
    states_.clear();
    vertexBytes_.clear();
}

void DrawQueue::ReleaseTextures() {
    for (const Command& command : commands_)
        if (!command.fill)
            for (Texture9* texture : command.held)
                if (texture) texture->Release();
}

}  // namespace SoftD3D
