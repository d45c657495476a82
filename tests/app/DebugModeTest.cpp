// The debug-mode question: answered from the application key listener when
// the input manager holds one, and safely false when anything is missing.
#include <gtest/gtest.h>

#include "SystemFakes.h"
#include "app/AppInputListener.h"
#include "app/InputManager.h"
#include "app/IsDebugModeEnabled.h"

namespace EngineTest {
namespace {

class InputLocator : public TestLocator {
public:
    void SetInput(std::shared_ptr<Engine::InputManager> input) { mInputManager = std::move(input); }
};

class OtherListener : public Engine::InputListenerInterface {};

TEST(DebugModeTest, IsOffWhateverTheInputManagerHolds) {
    EXPECT_FALSE(Engine::IsDebugModeEnabled()) << "no locator";

    InputLocator locator;
    LocatorScope scope(&locator);
    EXPECT_FALSE(Engine::IsDebugModeEnabled()) << "no input manager";

    auto input = std::make_shared<Engine::InputManager>();
    locator.SetInput(input);
    EXPECT_FALSE(Engine::IsDebugModeEnabled()) << "no listeners";
    input->AddListener(std::make_shared<OtherListener>());
    EXPECT_FALSE(Engine::IsDebugModeEnabled()) << "no application key listener";
    // The application's listener after another one is found; its flag
    // starts off and nothing turns it on.
    auto keys = std::make_shared<Engine::AppInputListener>(nullptr);
    input->AddListener(keys);
    EXPECT_FALSE(keys->IsDebugMode());
    EXPECT_FALSE(Engine::IsDebugModeEnabled());
}

}  // namespace
}  // namespace EngineTest
