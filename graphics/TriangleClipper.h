#pragma once
// Cuts textured, coloured triangle lists against a clip rectangle on the
// processor, interpolating position, texture coordinates and both colour
// words at the cuts. The common renderer passes every submission through it
// while a clip rectangle other than the whole game area is set.
//
// Not re-entrant: the working lists are members whose storage only grows, so
// steady drawing allocates nothing.
#include <cstdint>
#include <vector>

#include "foundation/FloatRect.h"
#include "graphics/RendererRecords.h"

namespace Engine {

// Position, texture coordinates and both colours at t along first..second;
// z is 0.
void LerpQuadVertex(const QuadVertex& first, const QuadVertex& second, QuadVertex& out, float t);

class TriangleClipper {
public:
    // Vertices within this distance of an edge count as on it.
    static constexpr float kEdgeEpsilon = 0.01f;

    // Clips `triangleCount` triangles (three vertices each, none shared)
    // against `rect` into `output`, whose contents are replaced. Returns true
    // when some vertex lay outside an edge or the result is empty; false when
    // nothing was outside, in which case `output` is an exact copy.
    bool Clip(const FloatRect& rect, const QuadVertex* vertices, int triangleCount,
              std::vector<QuadVertex>& output);

private:
    std::vector<uint8_t> mSides;      // one per vertex of the current list
    std::vector<QuadVertex> mSecond;  // takes turns with the output list
};

}  // namespace Engine
