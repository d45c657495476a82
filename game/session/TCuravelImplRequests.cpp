// Request queues: one per patient clip, advanced one active request at a
// time under the comfort upgrades of where the patient is.
#include <algorithm>

#include "game/characters/TCuravelPatient.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TItemConfig.h"
#include "game/session/TCuravelImpl.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"
#include "game/world/TRequest.h"
#include "scene/Clip.h"

namespace {

// Requests in this state get the comfort factor and stop the walk along their queue.
const int32_t kActive = 1;

}  // namespace

// True only for a patient's own parked request; a request from anything other than a patient is
// never parked. The request must not be null.
bool TCuravelImpl::IsParked(const std::shared_ptr<TRequest>& request) {
    const auto patient = std::dynamic_pointer_cast<TCuravelPatient>(request->GetRequester());
    return patient && patient->GetParkedRequest() &&
           std::static_pointer_cast<TRequest>(patient->GetParkedRequest()) == request;
}

// Starts at 1.0, which stands when there is no config or no item config of that name.
float TCuravelImpl::GetComfortValue(const std::string& configName) {
    const std::shared_ptr<TItemConfig> config =
        mConfig ? mConfig->GetItemConfig(configName) : nullptr;
    float value = 1.0f;
    if (config) config->TryFirstValueOfCurrentLevel(value);
    return value;
}

float TCuravelImpl::GetComfortFactor(const std::shared_ptr<TRequest>& request) {
    const auto patient = std::dynamic_pointer_cast<TCuravelPatient>(request->GetRequester());
    float factor = 1.0f;
    if (!patient) return factor;
    if (const std::shared_ptr<TCuravelRoom> room = patient->GetRoom()) {
        const ClipPtr clip = room->GetClip();
        if (clip) factor *= GetComfortValue(clip->GetName());
        factor *= GetComfortValue("Posters");
    }
    if (patient->GetState() == EPatientState::Waiting) {
        factor *= GetComfortValue("GroundFloor");
        factor *= GetComfortValue("FloorSofa");
        factor *= GetComfortValue("ReceptionCaffe");
    }
    const std::shared_ptr<TReceptionSlot> place = patient->GetPlace();
    // An expired reception adds no chair factor.
    const std::shared_ptr<TReception> reception = place ? place->mReception.lock() : nullptr;
    if (reception && reception->GetIndex() == 1) factor *= GetComfortValue("HeliportChairs");
    if (reception && reception->GetIndex() == 0) factor *= GetComfortValue("ReceptionChairs");
    return factor;
}

// In each queue, requests are updated in order until one is active after its update. A request
// that turns active in its own update still stops the walk, though that step was not scaled.
void TCuravelImpl::UpdateRequests(float dt) {
    // Over a copy: callbacks may store new requests, first seen next frame.
    const auto queues = mRequests;
    for (const auto& entry : queues) {
        for (const std::shared_ptr<TRequest>& request : entry.second) {
            // A parked request waits for its patient; it must not block the
            // requests behind it (the surgery call's laundry).
            if (!request || IsParked(request)) continue;
            float step = dt;
            if (request->GetState() == kActive) step *= GetComfortFactor(request);
            request->Update(step);
            if (request->GetState() == kActive) break;
        }
    }
    for (auto& entry : mRequests) {
        // Null and closed requests are erased from the live map; names whose queues end up empty
        // stay as keys.
        auto& queue = entry.second;
        queue.erase(std::remove_if(queue.begin(), queue.end(),
                                   [](const std::shared_ptr<TRequest>& request) {
                                       return !request || request->IsClosed();
                                   }),
                    queue.end());
    }
}

// Returns the first active, non-parked request of the named queue; unknown names and queues
// without one give null.
std::shared_ptr<TRequest> TCuravelImpl::GetActiveRequest(const std::string& name) {
    const auto found = mRequests.find(name);
    if (found == mRequests.end()) return nullptr;
    for (const std::shared_ptr<TRequest>& request : found->second)
        if (request && request->GetState() == kActive && !IsParked(request)) return request;
    return nullptr;
}
