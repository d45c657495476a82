#pragma once
// The data-less root of the request classes.
class TItemSource {
public:
    virtual ~TItemSource() = default;
};
