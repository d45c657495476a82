/*
 * Records draws and fills as commands with copied states and vertex bytes, and replays them on
 * Flush. Flush first checks whether the batch repeats a recent one, then marks fills the next
 * command makes pointless, splits the tallest target's rows into bands sized by the work, and
 * replays every command in order within each band on the raster threads. Texture references taken
 * when a draw is queued are dropped when the queue is cleared.
 */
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
// Batches remembered: one for each target a frame draws into, a few at most.
constexpr size_t kResultsKept = 4;

// Appends the value's object bytes as they lie in memory, so these bytes are what Describe's
// output compares.
template <class T>
void Append(std::vector<uint8_t>& out, const T& value) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// Whether a draw samples `surface`: what it draws then depends on what the
// surface holds when it is drawn.
bool Samples(const PixelSurface* const (&textures)[kMaxStages], const PixelSurface* surface) {
    // Compares pointers only: a draw samples the surface when any stage points at that very
    // surface.
    return std::find(std::begin(textures), std::end(textures), surface) != std::end(textures);
}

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
        // The rasteriser reads level 0 through `textures`; `held` keeps the Texture9 so the
        // reference taken below can be dropped.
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
        // Without bounds the draw is taken to reach every row, so every band replays it.
        command.firstRow = 0;
        command.endRow = INT32_MAX;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
    vertexBytes_.insert(vertexBytes_.end(), bytes, bytes + vertexBytes);
    commands_.push_back(command);
    // Each non-null texture gains a reference, dropped in ReleaseTextures when the queue is
    // cleared, so it stays alive until drawn.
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
        if (command.covered) return;
        // Clipped to the band: a fill over rows 10 to 20 in band 16 to 32 fills rows 16 to 20.
        command.target->Fill(command.x0, std::max<LONG>(command.y0, firstRow), command.x1,
                             std::min<LONG>(command.y1, endRow), command.color);
        return;
    }
    Rasterizer(*states_[command.state], *command.target, command.textures, firstRow, endRow)
        .Draw(command.type, command.primitiveCount, vertexBytes_.data() + command.vertices,
              command.stride);
}

PixelSurface* DrawQueue::SelfContainedTarget() const {
    // front() needs a non-empty queue; Flush returns early on an empty one before calling this.
    const Command& first = commands_.front();
    PixelSurface* target = first.target;
    if (!first.fill || target->IsLocked()) return nullptr;
    // Every command keeps inside the first fill: a draw to its viewport and,
    // down the target, to its rows.
    auto inside = [&first](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        return x0 >= x1 || y0 >= y1 ||
               (x0 >= first.x0 && y0 >= first.y0 && x1 <= first.x1 && y1 <= first.y1);
    };
    for (const Command& command : commands_) {
        if (command.target != target) return nullptr;
        if (command.fill) {
            if (!inside(command.x0, command.y0, command.x1, command.y1)) return nullptr;
            continue;
        }
        if (Samples(command.textures, target)) return nullptr;
        for (const PixelSurface* texture : command.textures)
            if (texture && texture->IsLocked()) return nullptr;
        const D3DVIEWPORT9& vp = states_[command.state]->viewport;
        // The viewport is cut to the target and to the draw's rows: a viewport 800 wide from X 0
        // on a 640-wide target gives x1 640.
        const int64_t x0 = std::min<int64_t>(vp.X, target->Width());
        const int64_t x1 = std::min<int64_t>(int64_t(vp.X) + vp.Width, target->Width());
        const int64_t y0 =
            std::max<int64_t>(std::min<int64_t>(vp.Y, target->Height()), command.firstRow);
        const int64_t y1 = std::min<int64_t>(
            std::min<int64_t>(int64_t(vp.Y) + vp.Height, target->Height()), command.endRow);
        if (!inside(x0, y0, x1, y1)) return nullptr;
    }
    return target;
}

// Draws record a state index, as the states themselves follow, and each texture's Content() rather
// than its pointer, zero for an empty stage, so that value is what is compared.
void DrawQueue::Describe(std::vector<uint8_t>& out) const {
    out.clear();
    for (const Command& command : commands_) {
        Append(out, command.fill);
        if (command.fill) {
            Append(out, command.x0);
            Append(out, command.y0);
            Append(out, command.x1);
            Append(out, command.y1);
            Append(out, command.color);
            continue;
        }
        Append(out, command.state);
        for (const PixelSurface* texture : command.textures)
            Append(out, texture ? texture->Content() : uint64_t(0));
        Append(out, command.type);
        Append(out, command.primitiveCount);
        Append(out, command.vertices);
        Append(out, command.stride);
    }
    for (const auto& state : states_) Append(out, *state);
    out.insert(out.end(), vertexBytes_.begin(), vertexBytes_.end());
}

void DrawQueue::FindCoveredFills() {
    // Only neighbouring commands are compared, and an empty fill is never marked.
    for (size_t i = 0; i + 1 < commands_.size(); ++i) {
        Command& fill = commands_[i];
        const Command& next = commands_[i + 1];
        if (!fill.fill || next.target != fill.target || fill.x0 >= fill.x1 || fill.y0 >= fill.y1)
            continue;
        if (next.fill) {
            // A fill is covered by a following fill on the same target whose rectangle contains
            // its own.
            fill.covered = next.x0 <= fill.x0 && next.y0 <= fill.y0 && next.x1 >= fill.x1 &&
                           next.y1 >= fill.y1;
        } else {
            // A draw from the fill's own target reads the filled pixels.
            fill.covered =
                !Samples(next.textures, fill.target) &&
                Rasterizer(*states_[next.state], *next.target, next.textures)
                    .Overwrites(next.type, next.primitiveCount, vertexBytes_.data() + next.vertices,
                                next.stride, fill.x0, fill.y0, fill.x1, fill.y1);
        }
        coveredFills_ += fill.covered ? 1 : 0;
    }
}

void DrawQueue::Flush() {
    if (commands_.empty()) return;
    PixelSurface* selfContained = SelfContainedTarget();
    // A repeat is looked for before covered fills, so a repeated batch costs only its description.
    if (selfContained) {
        Describe(described_);
        // The target's Content() must still equal what it was after that batch was drawn, and the
        // bytes must match.
        for (const Result& result : results_)
            if (result.content == selfContained->Content() && result.batch == described_) {
                ++repeats_;
                Clear();
                return;
            }
    }
    FindCoveredFills();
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
    // Two bands per thread but none under 16 rows: 4 threads on 600 rows give 8 bands, on 40 rows
    // 2, on 10 rows 1.
    const int bands = threads <= 1 ? 1 : std::max(1, std::min(threads * 2, height / kMinBandRows));
    RunBands(bands, threads, [&](int band) {
        // Band edges are computed in 64 bits; for 600 rows in 8 bands, band 1 covers rows 75 to
        // 150.
        const int firstRow = int(int64_t(height) * band / bands);
        const int endRow = int(int64_t(height) * (band + 1) / bands);
        // Each band replays all commands in queue order, so every row sees them in the order they
        // were queued.
        for (const Command& command : commands_) Replay(command, firstRow, endRow);
    });
    ++drawn_;
    const PixelSurface* marked = nullptr;
    for (const Command& command : commands_)
        if (command.target != marked) {
            command.target->MarkWritten();
            marked = command.target;
        }
    if (selfContained) {
        if (results_.size() == kResultsKept) results_.erase(results_.begin());
        // Content() is read after MarkWritten, so a later batch is compared with the content this
        // draw left.
        results_.push_back(Result{selfContained->Content(), {}});
        results_.back().batch.swap(described_);
    }
    Clear();
}

void DrawQueue::Clear() {
    // Runs before the commands are cleared, since it walks them.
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
