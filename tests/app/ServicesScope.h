#pragma once
// Installs widget services for one test and removes them afterwards, so no
// test sees another's fakes.
#include <utility>

#include "app/WidgetServices.h"

namespace EngineTest {

class ServicesScope {
public:
    explicit ServicesScope(Engine::WidgetServices services = Engine::WidgetServices()) {
        Engine::WidgetServices::Install(std::move(services));
    }
    ~ServicesScope() { Engine::WidgetServices::Install(Engine::WidgetServices()); }
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;
};

}  // namespace EngineTest
