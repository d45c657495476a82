/*
 * Keeps one WidgetServices value in a function-local static, empty on first use; Install replaces
 * its members by move, and Current hands out a const reference to that same object.
 */
#include "app/WidgetServices.h"

#include <utility>

#include "app/CursorKindControl.h"
#include "app/DefaultFontSource.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/ResourceGroupSource.h"

namespace Engine {

namespace {

WidgetServices& Installed() {
    static WidgetServices services;
    return services;
}

}  // namespace

const WidgetServices& WidgetServices::Current() {
    return Installed();
}

void WidgetServices::Install(WidgetServices services) {
    Installed() = std::move(services);
}

}  // namespace Engine
