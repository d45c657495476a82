/*
 * Specialises the point effect. Kinds index a fixed table of localisation keys and the chain line
 * is formatted here, while point lines and Init pass straight to TPointEffect.
 */
#include "game/world/TCuravelPointEffect.h"

#include "game/shell/TextClips.h"

namespace {

// Kinds 2 and 3 share one key.
const char* const kPointKindKeys[] = {
    "POINT_CHART",          "POINT_MEDKIT",         "POINT_LAUNDRY",
    "POINT_LAUNDRY",        "POINT_SYRINGE",        "POINT_FLOWERS",
    "POINT_SHEETS",         "POINT_MOP",            "POINT_FAST_SERVICE",
    "POINT_PATIENT_MOVED",  "POINT_PATIENT_HEALED", "POINT_NO_MORE_PILLS",
    "POINT_GOAL_REACHED",   "POINT_EXPERT_REACHED", "POINT_TREATMENT_MATCHING",
    "POINT_PAIR_MACHING",
};
// Entry count of the table, which bounds GetPointKindTextId.
constexpr int32_t kPointKindCount = sizeof(kPointKindKeys) / sizeof(kPointKindKeys[0]);

}  // namespace

void TCuravelPointEffect::AddPointLine(int32_t kind, const Engine::Color& color) {
    TPointEffect::AddPointLine(kind, color);
}

void TCuravelPointEffect::AddMultipliedValueLine(int32_t value, int32_t multiplier,
                                                 const Engine::Color& color) {
    // Value 50 with multiplier 3 gives " x3   +50". Value 0 gives " x3 0" and -5 gives " x3 -5",
    // with the minus sign taking the place of the plus.
    const std::string text =
        " x" + std::to_string(multiplier) + (value >= 1 ? "   +" : " ") + std::to_string(value);
    SetTextClipNarrow(TakeLine(color), text);
    KeepOnScreen();
}

bool TCuravelPointEffect::Init(const std::shared_ptr<IGame>& game,
                               const std::shared_ptr<IGame>& owner, float x, float y,
                               const std::string& templateName) {
    return TPointEffect::Init(game, owner, x, y, templateName);
}

std::string TCuravelPointEffect::GetPointKindTextId(int32_t kind) const {
    // Kind 16 is already past the table.
    if (kind < 0 || kind >= kPointKindCount) return "UNKNOWN";
    return kPointKindKeys[kind];
}
