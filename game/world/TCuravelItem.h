#pragma once
// An item filled from its kind id, worth the level's "RequestPoints" for its
// kind, with the sound and particles of a delivery.
#include <memory>

#include "game/world/TItem.h"

class TCuravelItem : public TItem {
public:
    // Empty for a kind RequestTypeTable lacks. A request passes itself, the
    // cart an empty request; both pass no clip.
    static std::shared_ptr<TCuravelItem> Create(const std::shared_ptr<IGame>& owner,
                                                const std::shared_ptr<TRequest>& request, int kind,
                                                const ClipPtr& itemClip);

    // Laundry kinds: the laundry sound and the scene's laundry particles;
    // every other kind: the request-done sound. Nothing once the owner has
    // gone.
    void OnDelivered() override;
    // False, leaving the item unfilled, for a kind without a row.
    virtual bool Init(const std::shared_ptr<TItem>& self, const std::shared_ptr<IGame>& owner,
                      const std::shared_ptr<TRequest>& request, int kind,
                      const ClipPtr& itemClip);

private:
    using TItem::Init;

    // The integer field named after the kind in the owner's "RequestPoints"
    // variable, read whole; 100 when the variable or the field is missing
    // or the text is no number.
    static int32_t ReadPoints(const std::shared_ptr<IGame>& owner, const std::string& name);
};
