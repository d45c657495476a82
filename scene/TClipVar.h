#pragma once
// A clip content that holds one typed value, as text, int and float.
#include <memory>
#include <string>

#include "scene/TClipContent.h"

namespace Engine {

class TClipVar : public TClipContent {
public:
    explicit TClipVar(int value);
    // The text has six decimals; the int value is truncated toward zero and
    // held within the int range (NaN gives 0).
    explicit TClipVar(float value);
    explicit TClipVar(bool value);
    explicit TClipVar(const std::string& value);
    explicit TClipVar(const char* value) : TClipVar(std::string(value ? value : "")) {}

    std::unique_ptr<TClipContent> Clone() const override;

    const std::string& GetText() const { return mText; }
    int GetInt() const { return mInt; }
    float GetFloat() const { return mFloat; }

private:
    std::string mText;
    int mInt = 0;
    float mFloat = 0.0f;
};

}  // namespace Engine
