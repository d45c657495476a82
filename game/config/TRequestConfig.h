#pragma once
// One entry of a customer's "Requests": the kind asked for, the delay
// before it is asked and the chance that it is. A value: customers keep
// their own copies.
#include "game/config/TBaseConfig.h"

class TRequestConfig : public TBaseConfig {
public:
    int mRequestType = -1;  // an id of the request kind table
    float mDelay = 0.0f;
    float mChance = 1.0f;
};
