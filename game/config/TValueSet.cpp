/*
 * Create builds the set, then Assign stores its weak self pointer through SetTarget and copies the
 * numbers.
 */
#include "game/config/TValueSet.h"

std::shared_ptr<TValueSet> TValueSet::Create(const std::vector<float>& values) {
    auto set = std::make_shared<TValueSet>();
    set->Assign(set, values);
    return set;
}

void TValueSet::Assign(const std::weak_ptr<TSet>& self, const std::vector<float>& values) {
    SetTarget(self);
    mValues = values;
}
