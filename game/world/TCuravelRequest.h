#pragma once
// The medical centre's request, made together with its item.
#include <memory>

#include "game/world/TVisualRequest.h"

class TCuravelRequest : public TVisualRequest {
public:
    // Empty when the kind is not in RequestTypeTable: no request exists
    // without an item, so callers test the result.
    static std::shared_ptr<TCuravelRequest> Create(const std::shared_ptr<IGame>& owner,
                                                   const std::shared_ptr<TRequestSource>& requester,
                                                   int kind, float delay);

    ~TCuravelRequest() override;

    bool Init(const std::shared_ptr<TRequest>& self, const std::shared_ptr<IGame>& owner,
              const std::shared_ptr<TRequestSource>& requester, const std::shared_ptr<TItem>& item,
              float delay) override;
};
