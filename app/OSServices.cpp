/*
 * Default bodies for OSServices' non-pure members: each unused hook ignores its argument, each
 * unused value returns 0, and AskQuestion shows nothing.
 */
#include "app/OSServices.h"

namespace Engine {

OSServices::~OSServices() = default;

void OSServices::UnusedText(std::string) {}

int32_t OSServices::UnusedValue() {
    return 0;
}

int32_t OSServices::UnusedValue2() {
    return 0;
}

void OSServices::UnusedCallback(std::function<void()>) {}

void OSServices::AskQuestion(const std::wstring&, const std::wstring&, const std::wstring&,
                             const std::wstring&, std::function<void()>) {}

}  // namespace Engine
