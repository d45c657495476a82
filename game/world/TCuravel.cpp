/*
 * Offers a visitor task to one idle visitor, chosen in random order.
 */
#include "game/world/TCuravel.h"

#include <utility>

#include "foundation/CRandom.h"
#include "game/characters/TCuravelVisitor.h"

bool TCuravel::OfferToIdleVisitor(std::vector<std::shared_ptr<TCuravelVisitor>> visitors,
                                  const VisitorTask& task) {
    // The shuffle works on the by-value copy, so the caller's vector keeps its order.
    for (size_t i = visitors.size(); i > 1; --i) {
        // Example: with 4 visitors the first swap picks j in 0..3, and the loop stops once i
        // reaches 1.
        const size_t j = static_cast<size_t>(Engine::Rand()) % i;
        std::swap(visitors[i - 1], visitors[j]);
    }
    for (const auto& visitor : visitors) {
        if (!visitor || visitor->IsMoving() || visitor->IsBusy()) continue;
        visitor->SetBusy(true);
        // The visitor is marked busy before the task runs, and the task's result is ignored.
        task(visitor);
        return true;
    }
    return false;
}
