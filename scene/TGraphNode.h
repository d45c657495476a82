#pragma once
// One point of a waypoint graph and its outgoing links. Links name their
// target node; the graph resolves the names when it is searched.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// One directed link to the node named `mTarget`.
struct TGraphNeighbour {
    std::string mTarget;
    float mWeight = 0.0f;  // after loading: the file's weight times the link's length
    uint32_t mGroups = 0xFFFFFFFFu;
};

struct TGraphNode {
    std::string mName;  // unique within its graph
    std::string mId;    // a role label several nodes may share
    float mX = 0.0f;
    float mY = 0.0f;
    uint32_t mGroups = 0xFFFFFFFFu;
    std::vector<std::shared_ptr<TGraphNeighbour>> mNeighbours;  // file order
};

}  // namespace Engine
