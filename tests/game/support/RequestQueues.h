#pragma once
// The session's stored requests: one queue per requesting clip name, in the
// order stored. Each pass advances every queue up to its first active
// request (passing over a request its patient holds parked), then prunes
// the closed ones. Works on any request type with GetState (1 active),
// IsClosed and Update(dt). Main thread only.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GameTest {

template <class Request>
class RequestQueues {
public:
    using Pointer = std::shared_ptr<Request>;
    using Queue = std::deque<Pointer>;
    using Map = std::map<std::string, Queue>;

    // Appended at the back of the name's queue; an empty request is not kept.
    void Store(const std::string& name, const Pointer& request) {
        if (request) mQueues[name].push_back(request);
    }

    // The first active request under the name that is not parked; empty when
    // none.
    template <class IsParked>
    Pointer GetActive(const std::string& name, const IsParked& isParked) const {
        const auto found = mQueues.find(name);
        if (found == mQueues.end()) return nullptr;
        for (const Pointer& request : found->second)
            if (request->GetState() == 1 && !isParked(request)) return request;
        return nullptr;
    }

    // `factor(request)` scales the time of a request that is active before
    // its update. Requests stored by callbacks during the pass wait for the
    // next one.
    template <class Factor, class IsParked>
    void Update(float dt, const Factor& factor, const IsParked& isParked) {
        // The pass walks a snapshot, as one list with each queue's end: a
        // copy of every queue would cost allocations per queue and frame.
        size_t count = 0;
        for (const auto& entry : mQueues) count += entry.second.size();
        std::vector<Pointer> walk;
        std::vector<size_t> ends;
        walk.reserve(count);
        ends.reserve(mQueues.size());
        for (const auto& entry : mQueues) {
            walk.insert(walk.end(), entry.second.begin(), entry.second.end());
            ends.push_back(walk.size());
        }
        size_t begin = 0;
        for (const size_t end : ends) {
            for (size_t at = begin; at < end; ++at) {
                const Pointer& request = walk[at];
                if (isParked(request)) continue;
                const float step = request->GetState() == 1 ? dt * factor(request) : dt;
                request->Update(step);
                if (request->GetState() == 1) break;
            }
            begin = end;
        }
        for (auto& entry : mQueues) {
            Queue& queue = entry.second;
            queue.erase(std::remove_if(queue.begin(), queue.end(),
                                       [](const Pointer& request) { return request->IsClosed(); }),
                        queue.end());
        }
    }

    const Map& GetQueues() const { return mQueues; }
    void Clear() { mQueues.clear(); }

private:
    Map mQueues;
};

}  // namespace GameTest
