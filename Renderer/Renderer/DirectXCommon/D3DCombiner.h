#pragma once
// The combiner of either Direct3D device: the first input on the given stage,
// the second on the stages after it, combined by the colour and alpha modes.
#include "graphics/Combiner.h"

namespace Engine {

class D3DCombiner : public Combiner {
public:
    void Release() override {}
    // False until both inputs are set, or without a Direct3D renderer.
    // Colour modes 0..4 are the texture operations (modulate, add, subtract,
    // the incoming colour, the texture); alpha modes (the combine mode set by
    // SetInputs) 0 the incoming alpha, 1 the texture's, 2 their product. Other
    // modes leave the stage as it is.
    bool ApplyToStage(int stage) override;
};

}  // namespace Engine
