/*
 * String helpers for item variant ids: they build a variant path from an item and a number, and
 * split an id back into item, upgrade and number.
 */
#include "game/clinic/ClinicVariants.h"

#include "game/config/ConfigText.h"

namespace ClinicVariants {

std::string VariantStem(const std::string& item) {
    const size_t dot = item.find('.');
    // The part from the first dot is repeated, so "Bed.Gold" gives "Bed.Gold.Gold"; with no dot
    // the result is empty.
    return dot == std::string::npos ? std::string() : item + item.substr(dot);
}

std::string VariantPath(const std::string& item, int variant) {
    const std::string stem = VariantStem(item);
    return stem.empty() ? stem : stem + "_" + std::to_string(variant);
}

std::string SetupVariantPath(const std::string& item, int variant) {
    const size_t dot = item.rfind('.');
    if (dot == std::string::npos) return std::string();
    // Uses the last dot instead: "A.b.c" with 2 gives "A.b.c.c_2".
    return item + item.substr(dot) + "_" + std::to_string(variant);
}

std::string ItemOfVariant(const std::string& id) {
    const size_t dot = id.rfind('.');
    return dot == std::string::npos ? std::string() : id.substr(0, dot);
}

std::string UpgradeOfVariant(const std::string& id) {
    const size_t dot = id.rfind('.');
    // "Bed.Gold_2" gives item "Bed", upgrade "Gold" and number 2.
    std::string name = dot == std::string::npos ? id : id.substr(dot + 1);
    const size_t bar = name.rfind('_');
    if (bar != std::string::npos) name.erase(bar);
    return name;
}

int NumberOfVariant(const std::string& id) {
    const size_t bar = id.rfind('_');
    int number = 1;
    // With no underscore, or no number after it, the result is 1.
    if (bar == std::string::npos || !ConfigText::TryInt(id.substr(bar + 1), number)) return 1;
    return number;
}

}  // namespace ClinicVariants
