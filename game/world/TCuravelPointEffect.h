#pragma once
// The medical centre's point effect: point kinds named by localisation
// keys, and the chain line " x<multiplier>   +<value>".
#include "game/world/TPointEffect.h"

class TCuravelPointEffect : public TPointEffect {
public:
    void AddPointLine(int32_t kind, const Engine::Color& color) override;
    // " x", the multiplier, then "   +" from value 1 up (a blank below),
    // then the value.
    virtual void AddMultipliedValueLine(int32_t value, int32_t multiplier,
                                        const Engine::Color& color);
    bool Init(const std::shared_ptr<IGame>& game, const std::shared_ptr<IGame>& owner, float x,
              float y, const std::string& templateName) override;
    // "UNKNOWN" outside the table.
    std::string GetPointKindTextId(int32_t kind) const override;
};
