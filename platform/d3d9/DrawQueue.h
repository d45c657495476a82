#pragma once
// The draws and clears of a device waiting to be rasterised. They are
// replayed together when anything may look at their pixels (the device
// flushes before presenting, reading back, changing the target, locking a
// surface or texture, and at the end of every scene), band by band on the
// rasteriser threads (RasterThreads.h).
//
// A batch that begins by filling a rectangle of its one target and keeps
// inside it makes the same pixels whatever the target held before. Such a
// batch, equal to the last one drawn into a target that still holds its
// result (the same commands, states and vertices, the same textures with the
// same content), is not drawn again: the pixels are there already. Menus
// redraw unchanged frames every refresh.
//
// A fill whose every pixel the next command overwrites, whatever the pixel
// held, is left out; never under a draw that samples the fill's own target,
// which must read the filled pixels.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9/PipelineState.h"
#include "platform/d3d9/PixelSurface.h"

namespace SoftD3D {

class Texture9;

class DrawQueue {
public:
    DrawQueue() = default;
    ~DrawQueue();
    DrawQueue(const DrawQueue&) = delete;
    DrawQueue& operator=(const DrawQueue&) = delete;

    // Queues a draw with a copy of the state and vertices; the textures are
    // held until the draw is done.
    void AddDraw(const PipelineState& state, PixelSurface& target,
                 Texture9* const (&textures)[kMaxStages], D3DPRIMITIVETYPE type,
                 UINT primitiveCount, const void* vertices, size_t vertexBytes, UINT stride);
    // Queues filling the rectangle (already inside the target) with `color`.
    void AddFill(PixelSurface& target, LONG x0, LONG y0, LONG x1, LONG y1, D3DCOLOR color);

    // Rasterises everything queued and empties the queue.
    void Flush();
    bool Empty() const { return commands_.empty(); }
    // Batches flushed without being drawn, as they repeated the target's
    // content (for tests).
    int Repeats() const { return repeats_; }
    // Batches rasterised, the others being repeats (for tests and
    // benchmarks).
    int Drawn() const { return drawn_; }
    // Fills left out as the next command overwrote them (for tests).
    int CoveredFills() const { return coveredFills_; }

private:
    struct Command {
        PixelSurface* target;
        bool fill;
        // A draw:
        size_t state;  // index in states_
        const PixelSurface* textures[kMaxStages];
        Texture9* held[kMaxStages];
        D3DPRIMITIVETYPE type;
        UINT primitiveCount;
        size_t vertices;  // offset in vertexBytes_
        UINT stride;
        // The rows a draw may touch, or a fill's rows.
        int firstRow, endRow;
        // A fill:
        LONG x0, y0, x1, y1;
        D3DCOLOR color;
        // The next command overwrites every pixel of the fill.
        bool covered;
    };
    // A finished batch and the content it left in its target.
    struct Result {
        uint64_t content;
        std::vector<uint8_t> batch;
    };
    void Replay(const Command& command, int firstRow, int endRow) const;
    void ReleaseTextures();
    void Clear();
    // The one target of a batch whose pixels do not depend on what the
    // target held; null for any other batch, and whenever a surface involved
    // is locked or drawn from while drawn into.
    PixelSurface* SelfContainedTarget() const;
    // Everything the batch's pixels depend on, as bytes, into `out`.
    void Describe(std::vector<uint8_t>& out) const;
    // Marks the fills the next command overwrites whole (a clear before a
    // full-screen picture) as covered: they need not be done.
    void FindCoveredFills();

    std::vector<Command> commands_;
    std::vector<std::unique_ptr<PipelineState>> states_;
    std::vector<uint8_t> vertexBytes_;
    // The last self-contained batches drawn, newest last.
    std::vector<Result> results_;
    std::vector<uint8_t> described_;
    int repeats_ = 0;
    int drawn_ = 0;
    int coveredFills_ = 0;
};

}  // namespace SoftD3D
