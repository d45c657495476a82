#pragma once
// Whoever shows a request (a customer); requests hold it weakly.
class TRequestSource {
public:
    virtual ~TRequestSource() = default;
};
