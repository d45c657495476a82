#pragma once
// A customer's configuration: the clip template, patience, colour and the
// list of requests it asks.
#include <string>
#include <vector>

#include "game/config/TCharacterConfig.h"
#include "game/config/TRequestConfig.h"

class TCustomerConfig : public TCharacterConfig {
public:
    // False without a template or without a usable "Requests" list (empty,
    // an odd number of tokens, or no kind the game knows). A delay or chance
    // that is no float raises boost::bad_lexical_cast.
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;
    // The id of the request kind of that name; false for an unknown name.
    virtual bool ResolveRequestType(const std::string& name, int& id) = 0;

    std::string mTemplate;
    float mPatience = 30.0f;
    float mPatiencePenalty = 30.0f;
    int mColor = 0;
    std::vector<TRequestConfig> mRequests;
};
