#pragma once
// Combiner of the null renderer: binds nothing.
#include "graphics/Combiner.h"

namespace Engine {

class NullCombiner : public Combiner {
public:
    void Release() override {}
    bool ApplyToStage(int) override { return true; }
};

}  // namespace Engine
