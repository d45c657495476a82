#pragma once
// A two-material combiner on OpenGL's combine texture environment: the first
// input from `stage`, the second after it, then the combine functions on the
// texture unit active afterwards. The alpha mode is the material's combine
// mode (2 for a new combiner).
#include "graphics/Combiner.h"

namespace Engine {

class GlCombiner : public Combiner {
public:
    void Release() override {}
    // Colour modes: 0 multiply, 1 add, 2 previous minus texture, 3 the
    // texture, 4 the previous colour. Alpha modes: 0 the previous alpha, 1 the
    // texture's, 2 multiply. Other modes leave that function as it was.
    bool ApplyToStage(int stage) override;
};

}  // namespace Engine
