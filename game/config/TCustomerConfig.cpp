/*
 * Reads the customer fields after the character ones, then parses "Requests" as comma-separated
 * pairs of a delay and a "Name(chance)" token, keeping only requests whose name the subclass
 * resolves.
 */
#include "game/config/TCustomerConfig.h"

#include "foundation/Strings.h"
#include "game/config/ConfigText.h"
#include "scene/sVar.h"

bool TCustomerConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!TCharacterConfig::Load(variable)) return false;
    variable->GetString("Template", mTemplate, "");
    variable->GetFloat("Patience", mPatience, 30.0f);
    variable->GetFloat("PatiencePenalty", mPatiencePenalty, 30.0f);
    variable->GetInt("Color", mColor, 0);

    std::string text;
    variable->GetString("Requests", text, "");
    if (text.empty()) return false;
    std::vector<std::string> tokens;
    Engine::SplitString(text, tokens, ",", true);
    if (tokens.empty() || tokens.size() % 2 != 0) return false;

    mRequests.clear();
    for (size_t at = 0; at < tokens.size(); at += 2) {
        TRequestConfig request;
        std::string name, chance;
        // When the second token does not split, the chance keeps its 1.0 default; "2.5,Kind(0.5)"
        // gives delay 2.5 and chance 0.5.
        if (ConfigText::SplitParenthesis(tokens[at + 1], name, chance))
            request.mChance = ConfigText::ToFloat(chance);
        request.mDelay = ConfigText::ToFloat(tokens[at]);
        if (ResolveRequestType(name, request.mRequestType)) mRequests.push_back(request);
    }
    return !mTemplate.empty() && !mRequests.empty();
}
