#pragma once
// Paths of an item's looks. An item clip X (a dotted path such as "A.B")
// holds its variants as children; the variant clip of look n is X, the part
// of X from one of its dots, "_" and n ("A.B.B_2"). Set-up cuts at the last
// dot, the board preview and the buy dialog at the first; the two agree for
// two-component paths. A path without a dot forms no variant path.
#include <string>

namespace ClinicVariants {

// X + (X from its first ".") : "A.B" -> "A.B.B"; empty without a ".".
std::string VariantStem(const std::string& item);
// The stem + "_" + n; empty without a ".".
std::string VariantPath(const std::string& item, int variant);
// X + (X from its last ".") + "_" + n; empty without a ".".
std::string SetupVariantPath(const std::string& item, int variant);

// Of a variant id "A.B.B_2": the text up to its last "." ("A.B").
std::string ItemOfVariant(const std::string& id);
// The text after the last ".", cut before its last "_" ("B").
std::string UpgradeOfVariant(const std::string& id);
// The decimal number after the last "_"; 1 when that is no number.
int NumberOfVariant(const std::string& id);

}  // namespace ClinicVariants
