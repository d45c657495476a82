/*
 * Builds a medical-centre request and its item in one step. Create makes the request first so the
 * item can be created pointing back to it, then hands that item to Init, which passes everything
 * on to the visual-request base unchanged.
 */
#include "game/world/TCuravelRequest.h"

#include "game/world/TCuravelItem.h"

std::shared_ptr<TCuravelRequest> TCuravelRequest::Create(
    const std::shared_ptr<IGame>& owner, const std::shared_ptr<TRequestSource>& requester, int kind,
    float delay) {
    auto request = std::make_shared<TCuravelRequest>();
    const std::shared_ptr<TCuravelItem> item = TCuravelItem::Create(owner, request, kind, nullptr);
    // A missing item or a failed Init gives an empty pointer instead of a request.
    if (!item) return nullptr;
    if (!request->Init(request, owner, requester, item, delay)) return nullptr;
    return request;
}

TCuravelRequest::~TCuravelRequest() = default;

bool TCuravelRequest::Init(const std::shared_ptr<TRequest>& self,
                           const std::shared_ptr<IGame>& owner,
                           const std::shared_ptr<TRequestSource>& requester,
                           const std::shared_ptr<TItem>& item, float delay) {
    return TVisualRequest::Init(self, owner, requester, item, delay);
}
