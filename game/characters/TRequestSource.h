#pragma once
// Whatever asks for requests: the characters.
class TRequestSource {
public:
    virtual ~TRequestSource() = default;
};
