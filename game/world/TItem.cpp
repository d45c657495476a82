/*
 * Fills an item once from Init's arguments and hands its two clips out unchanged. A clip not
 * passed in is made by PrepareClip as a deep copy of the scene library entry for the item's name
 * and a suffix.
 */
#include "game/world/TItem.h"

#include "game/shell/IGame.h"
#include "game/shell/TMenuBase.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

TItem::~TItem() = default;

bool TItem::Init(const std::shared_ptr<TItem>& self, const std::shared_ptr<IGame>& owner,
                 const std::shared_ptr<TRequest>& request, const std::string& name, int32_t kind,
                 int32_t category, int32_t points, const ClipPtr& itemClip,
                 const ClipPtr& requestClip) {
    mName = name;
    mSelf = self;
    mOwner = owner;
    mPoints = points;
    mCategory = category;
    mKind = kind;
    mRequest = request;
    // mName must already be set here, because PrepareClip builds the library path from it.
    mItemClip = PrepareClip(itemClip, ".Item");
    mRequestClip = PrepareClip(requestClip, ".Request");
    return true;
}

// The owner, its screen and its scene must all still exist for a lookup; if any is gone or the
// library entry is missing, the result is empty.
TItem::ClipPtr TItem::PrepareClip(const ClipPtr& given, const char* suffix) const {
    if (given) return given;
    const std::shared_ptr<IGame> owner = GetOwner();
    const std::shared_ptr<TMenuBase> screen = owner ? owner->GetScreen() : nullptr;
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    if (!scene) return nullptr;
    const ClipPtr library = scene->FindClip("_library.Items." + mName + suffix);
    return library ? library->CloneDeep() : nullptr;
}
