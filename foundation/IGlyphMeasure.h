#pragma once
// A font as text layout sees it: the advance of one character.
namespace Engine {

class IGlyphMeasure {
public:
    virtual float MeasureChar(wchar_t c) = 0;

protected:
    ~IGlyphMeasure() = default;
};

}  // namespace Engine
