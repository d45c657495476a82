/*
 * Builds a typed clip value, filling its text, int and float forms together; a string sets only
 * the text, so its int and float stay 0.
 */
#include "scene/TClipVar.h"

#include "foundation/SaturatingCast.h"
#include "foundation/Strings.h"

namespace Engine {

TClipVar::TClipVar(int value)
    : mText(FormatString("%d", value)), mInt(value), mFloat(static_cast<float>(value)) {}

// For example, 2.5f gives the text "2.500000" and the int 2.
TClipVar::TClipVar(float value)
    : mText(FormatString("%f", static_cast<double>(value))),
      mInt(SaturatingCast<int>(value)),
      mFloat(value) {}

TClipVar::TClipVar(bool value)
    : mText(value ? "true" : "false"), mInt(value ? 1 : 0), mFloat(value ? 1.0f : 0.0f) {}

TClipVar::TClipVar(const std::string& value) : mText(value) {}

std::unique_ptr<TClipContent> TClipVar::Clone() const {
    return std::make_unique<TClipVar>(*this);
}

}  // namespace Engine
