/*
 * Builds one reception's waiting places from the level scene's first waypoint graph, then hands
 * them out to customers and takes them back. Create makes the shared object first, because Init
 * keeps a weak pointer to it in each place and in the release callbacks. Init keeps the nodes
 * whose name, length and group fit, links each to its wait node and sorts the places by number.
 * TakeFreeSlot and AssignSlot give a place to a customer and store a release callback, which
 * ReleaseSlot later clears together with the occupant.
 */
#include "game/world/TReception.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/ConsolePrintf.h"
#include "game/characters/TCustomer.h"
#include "game/config/GameLinks.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace {

// Characters between the prefix and the two digits of a place's number.
constexpr size_t kFreeCharacters = 4;
// With number 3 the prefix is "Reception03", 11 characters, so only 17-character names such as
// "Reception03abcd07" qualify, giving place 7.
constexpr size_t kNumberDigits = 2;

}  // namespace

// Init needs the owning shared pointer, so the object is made before Init runs; on failure it is
// dropped here.
std::shared_ptr<TReception> TReception::Create(int number, const std::shared_ptr<IGame>& owner) {
    auto reception = std::make_shared<TReception>();
    if (!reception->Init(reception, number, owner)) return nullptr;
    return reception;
}

TReception::~TReception() = default;

bool TReception::Init(const std::shared_ptr<TReception>& self, int number,
                      const std::shared_ptr<IGame>& owner) {
    mSelf = self;
    mOwner = owner;
    mNumber = number;
    // Clearing first lets a second Init rebuild the places rather than add to them.
    mSlots.clear();
    char prefix[32];
    // %02d pads to two digits but does not cut: 123 gives "Reception123".
    std::snprintf(prefix, sizeof prefix, "Reception%02d", number);
    const std::string start = prefix;

    const std::shared_ptr<Engine::Scene> scene = GetGameScene(owner);
    // Only the first graph is searched; a scene without graphs makes no reception.
    if (!scene || scene->GetGraphs().empty()) return false;
    const Engine::TGraph& graph = scene->GetGraphs().front();
    const uint32_t mask = scene->GetGroupMask();
    for (const auto& node : graph.GetAllNodes()) {
        const std::string& name = node->mName;
        // The length test comes first, so the prefix compare and the two-digit substr below always
        // have enough characters.
        if (name.size() != start.size() + kFreeCharacters + kNumberDigits) continue;
        // A node whose groups share no bit with the scene's group mask is skipped silently,
        // without the warning.
        if (name.compare(0, start.size(), start) != 0 || (node->mGroups & mask) == 0) continue;
        const std::string digits = name.substr(name.size() - kNumberDigits);
        if (!std::all_of(digits.begin(), digits.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            Engine::ConsolePrintf(3, "Reception %d: node \"%s\" has no place number; skipped",
                                  number, name.c_str());
            continue;
        }
        auto slot = std::make_shared<TReceptionSlot>();
        // Two checked digits always fit stoi, giving 0 to 99; "00" is place 0.
        slot->mNumber = std::stoi(digits);
        slot->mNode = node;
        const auto waits = graph.GetNodes(name + "Wait", mask);
        // Only wait nodes inside the same group mask are found; the first one returned is used.
        slot->mWaitNode = waits.empty() ? node : waits.front();
        slot->mReception = self;
        mSlots.push_back(slot);
    }
    if (mSlots.empty()) return false;
    // Stable, so places with equal numbers keep graph order and the first of them is handed out
    // first.
    std::stable_sort(mSlots.begin(), mSlots.end(),
                     [](const SlotPtr& a, const SlotPtr& b) { return a->mNumber < b->mNumber; });
    return true;
}

bool TReception::IsFree(const TReceptionSlot& slot) {
    // Expired covers a place never given out, a released place and one whose customer was
    // destroyed.
    return slot.mOccupant.expired();
}

bool TReception::HasFreeSlot() const {
    return std::any_of(mSlots.begin(), mSlots.end(),
                       [](const SlotPtr& slot) { return IsFree(*slot); });
}

TReception::SlotPtr TReception::TakeFreeSlot(const std::shared_ptr<TCustomer>& customer) {
    if (!customer) return nullptr;
    // The vector is sorted at Init, so the first free entry is the lowest place number.
    for (const SlotPtr& slot : mSlots) {
        if (!IsFree(*slot)) continue;
        AssignSlot(slot, customer);
        return slot;
    }
    return nullptr;
}

void TReception::AssignSlot(const SlotPtr& slot, const std::shared_ptr<TCustomer>& customer) {
    if (!slot) return;
    if (!IsFree(*slot) && slot->mRelease) {
        // A copy: the release clears the slot's own callback.
        const std::function<void()> release = slot->mRelease;
        release();
    }
    // A live occupant whose place has no release callback is simply replaced here.
    slot->mOccupant = customer;
    // Weakly: the reception owns its places.
    const std::weak_ptr<TReception> reception = mSelf;
    const std::weak_ptr<TReceptionSlot> place = slot;
    // When the reception is already gone, running this callback does nothing.
    slot->mRelease = [reception, place] {
        if (const auto owner = reception.lock()) owner->ReleaseSlot(place);
    };
}

void TReception::ReleaseSlot(const std::weak_ptr<TReceptionSlot>& slot) {
    const SlotPtr place = slot.lock();
    if (!place) return;
    place->mOccupant.reset();
    place->mRelease = nullptr;
}

void TReception::Update(float /*dt*/) {}
