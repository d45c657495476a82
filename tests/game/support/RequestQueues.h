#pragma once
// The session's stored requests: one queue per requesting clip name, in the
// order stored. Each pass advances every queue up to its first active
// request (passing over a request its patient holds parked), then prunes
// the closed ones. Works on any request type with GetState (1 active),
// IsClosed and Update(dt). Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <string>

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
        const Map walk = mQueues;
        for (const auto& entry : walk) {
            for (const Pointer& request : entry.second) {
                if (isParked(request)) continue;
                const float step = request->GetState() == 1 ? dt * factor(request) : dt;
                request->Update(step);
                if (request->GetState() == 1) break;
            }
        }
        for (auto& entry : mQueues) {
            Queue& queue = entry.second;
            Queue open;
            for (const Pointer& request : queue)
                if (!request->IsClosed()) open.push_back(request);
            queue.swap(open);
        }
    }

    const Map& GetQueues() const { return mQueues; }
    void Clear() { mQueues.clear(); }

private:
    Map mQueues;
};

}  // namespace GameTest
