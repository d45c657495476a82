#pragma once
// The numbers of one upgrade level (a speed factor, for example); they take
// effect through the getters that read the current level's values.
#include <memory>
#include <vector>

#include "game/config/TSet.h"

class TValueSet : public TSet {
public:
    static std::shared_ptr<TValueSet> Create(const std::vector<float>& values = {});
    virtual void Assign(const std::weak_ptr<TSet>& self, const std::vector<float>& values);

    std::vector<float> mValues;
};
