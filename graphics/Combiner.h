#pragma once
// A material made of two input materials drawn through the device's texture
// stages. The device combiner sets both inputs before use; they are borrowed
// and must outlive the combiner.
#include <cstdint>

#include "graphics/Material.h"

namespace Engine {

class Combiner : public Material {
public:
    Combiner();
    ~Combiner() override;

    // True for this combiner or when either input uses `material`.
    bool UsesMaterial(const Material* material) const override;

    // The device combiner's inputs and modes; the alpha mode is kept as the
    // material's combine mode (2 until set).
    void SetInputs(Material* first, Material* second, int colorMode, int alphaMode);

protected:
    int32_t mColorMode = 0;
    Material* mFirstInput = nullptr;
    Material* mSecondInput = nullptr;
};

}  // namespace Engine
