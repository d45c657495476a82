#pragma once
// One pending order of the nurse, held in the session's action queue from
// the click that queued it until she arrives there (or it is dropped).
#include <functional>
#include <memory>
#include <string>

#include "foundation/Vector2.h"
#include "game/session/TCuravelImpl.h"

struct TCuravelImpl::TQueuedAction {
    // The clip name queued for; for a redirected room order, the paired
    // room's node id.
    std::string mName;
    // The numbered badge; empty when the template or "RequestQueue" is
    // missing.
    ClipPtr mBadge;
    // The control whose button queued the order; empty for pointer orders.
    std::weak_ptr<TMenuControl> mOwner;
    // Where the badge stands without a live owner.
    Engine::Vector2 mAnchor;
    // Sends the nurse to the order's node; on arrival the front entry
    // completes with the order's handler.
    std::function<void()> mStart;
    // Set by a badge click or a refusal; a cancelled entry leaves without
    // its handler.
    bool mCancelled = false;
};
