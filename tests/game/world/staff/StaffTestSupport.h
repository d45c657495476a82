#pragma once
// Staff fixtures: the harness over StaffLevel.xml, and clips for carts,
// nurses and paramedics built as the level scene lays them out.
#include <memory>
#include <string>
#include <vector>

#include "game/support/HarnessTest.h"
#include "game/config/TConfig.h"
#include "game/config/TItemConfig.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace StaffTest {

using ClipPtr = std::shared_ptr<Engine::Clip>;

inline ClipPtr Named(const std::string& name, const std::vector<ClipPtr>& children = {}) {
    auto clip = Engine::Clip::CreateNamed(name);
    for (const ClipPtr& child : children) clip->AddChild(child);
    return clip;
}

// A cart clip: the direction clips, middles and overlays of every
// direction, and under "Slots" one slot clip per name, each with a
// container per name of `containers`.
inline ClipPtr CartClip(const std::string& name, const std::vector<std::string>& slotNames,
                        const std::vector<std::string>& containers = {"Left", "Right", "DownLeft",
                                                                     "DownRight", "UpLeft",
                                                                     "UpRight"}) {
    static const char* const directions[] = {"Left",      "Right",  "DownLeft",
                                             "DownRight", "UpLeft", "UpRight"};
    auto cart = Named(name);
    auto slots = Named("Slots");
    for (const char* direction : directions) {
        cart->AddChild(Named(direction));
        cart->AddChild(Named(std::string(direction) + "Overlay"));
        slots->AddChild(Named(std::string(direction) + "Middle"));
    }
    for (const std::string& slotName : slotNames) {
        auto slot = Named(slotName);
        for (const std::string& container : containers) slot->AddChild(Named(container));
        slots->AddChild(slot);
    }
    cart->AddChild(slots);
    return cart;
}

// The names of the visible children, in child order.
inline std::string Shown(const ClipPtr& clip) {
    std::string shown;
    for (const auto& child : clip->GetChildren())
        if (child->IsVisible()) shown += (shown.empty() ? "" : " ") + child->GetName();
    return shown;
}

// A staff member whose elevator ride a test switches on and off.
template <class T>
class Riding : public T {
public:
    void SetRiding(bool riding) { this->mRidingElevator = riding ? 1 : 0; }
};

class StaffHarness : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        Build("StaffLevel.xml");
    }
    // The store rebuilt without the scene variable `name`.
    void DropVariable(const std::string& name) {
        session_->screen->GetScene()->GetVariables().erase(name);
        session_->BuildConfig();
    }
    // The stored level of an item configuration, unchecked.
    void SetLevel(const std::string& item, int level) {
        session_->config->GetItemConfig(item)->mCurrentLevel = level;
    }
};

}  // namespace StaffTest
