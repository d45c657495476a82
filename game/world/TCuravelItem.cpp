/*
 * Builds TItem instances from a kind id. Init looks the kind up in the request-type table for its
 * name and category, reads its points from the scene and hands all of it to TItem::Init.
 * OnDelivered then gives feedback through the owner's TGameBase screen.
 */
#include "game/world/TCuravelItem.h"

#include "game/config/ConfigText.h"
#include "game/config/RequestTypeTable.h"
#include "game/shell/IGame.h"
#include "game/shell/TGameBase.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace {

constexpr int32_t kDefaultPoints = 100;
constexpr int32_t kLaundry = 3;
constexpr int32_t kLaundryOut = 8;

}  // namespace

std::shared_ptr<TCuravelItem> TCuravelItem::Create(const std::shared_ptr<IGame>& owner,
                                                   const std::shared_ptr<TRequest>& request,
                                                   int kind, const ClipPtr& itemClip) {
    auto item = std::make_shared<TCuravelItem>();
    if (!item->Init(item, owner, request, kind, itemClip)) return nullptr;
    return item;
}

bool TCuravelItem::Init(const std::shared_ptr<TItem>& self, const std::shared_ptr<IGame>& owner,
                        const std::shared_ptr<TRequest>& request, int kind,
                        const ClipPtr& itemClip) {
    const TRequestTypeInfo* row = FindRequestTypeById(kind);
    if (!row) return false;
    // The table row's name serves both as the item name and as the field looked up in
    // "RequestPoints".
    return TItem::Init(self, owner, request, row->name, kind, row->category,
                       ReadPoints(owner, row->name), itemClip, nullptr);
}

int32_t TCuravelItem::ReadPoints(const std::shared_ptr<IGame>& owner, const std::string& name) {
    const std::shared_ptr<TMenuBase> screen = owner ? owner->GetScreen() : nullptr;
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    // Each missing link, from owner through screen and scene to the variable, falls back to 100
    // points.
    if (!scene) return kDefaultPoints;
    const auto& symbols = scene->GetVariables();
    const auto found = symbols.find("RequestPoints");
    if (found == symbols.end() || !found->second) return kDefaultPoints;
    // The sVar integer getter reads like atoi ("12abc" gives 12); the points
    // take only a text that is wholly a number.
    std::string text;
    if (!found->second->GetString(name.c_str(), text, "")) return kDefaultPoints;
    int points = kDefaultPoints;
    // "15" gives 15, while "12abc" gives 100.
    return ConfigText::TryInt(text, points) ? points : kDefaultPoints;
}

void TCuravelItem::OnDelivered() {
    const std::shared_ptr<IGame> owner = GetOwner();
    if (!owner) return;
    const auto screen = std::dynamic_pointer_cast<TGameBase>(owner->GetScreen());
    // No sound when the screen is not a TGameBase.
    if (!screen) return;
    if (GetType() == kLaundry || GetType() == kLaundryOut) {
        screen->PlaySound("SOUND_H_LAUNDRY");
        screen->FireSceneParticles("_root.Laundry_Particle");
    } else {
        screen->PlaySound("SOUND_H_REQUEST_DONE");
    }
}
