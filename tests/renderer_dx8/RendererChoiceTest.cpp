// Renderer choice over the two real Direct3D modules: the default chain falls
// to Direct3D 8 when Direct3D 9 is absent, and to the null renderer when both
// are; the renderer made can make its device on the library left loaded.
#include <string>
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "RendererFixture.h"
#include "app/RendererChoice.h"
#include "graphics/NullRenderer.h"

namespace D3D8RendererTest {
namespace {

class RendererChoiceTest : public RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        // Registers the Direct3D 9 module on top of the base fixture's setup, so that
        // ChooseRenderer can make either version in this fixture.
        Engine::RegisterDirect3D9Module();
    }
    void TearDown() override {
        // Each module is marked present again and must have a load count of zero. A case that
        // leaves a library loaded therefore fails here instead of carrying over into the next
        // test.
        for (const char* module : {"d3d9.dll", "d3d8.dll"}) {
            Platform::SetModuleAbsent(module, false);
            EXPECT_EQ(Platform::ModuleLoadCount(module), 0) << module;
        }
        RendererFixture::TearDown();
    }

    // Fills the device table with the real creators for both versions, so each case goes through
    // the module loading that the marked-absent libraries affect.
    static Engine::RendererDevices RealDevices() {
        Engine::RendererDevices devices;
        devices.direct3D9 = Engine::CreateD3D9Renderer;
        devices.direct3D8 = Engine::CreateD3D8Renderer;
        return devices;
    }

    // The casts are tried in this order. "other" means none matched, and no case expects it.
    static std::string Kind(const std::shared_ptr<Engine::Renderer>& renderer) {
        if (std::dynamic_pointer_cast<Engine::D3D9Renderer>(renderer)) return "d3d9";
        if (std::dynamic_pointer_cast<Engine::D3D8Renderer>(renderer)) return "d3d8";
        if (std::dynamic_pointer_cast<Engine::NullRenderer>(renderer)) return "null";
        return "other";
    }
};

TEST_F(RendererChoiceTest, DefaultChainOverTheRealModules) {
    struct Case {
        const char* name;
        std::vector<std::string> switches;
        std::vector<const char*> absent;
        const char* expected;
    };
    // With no switch, Direct3D 9 is tried first, then 8, then the null renderer. The "-dx8" switch
    // prefers 8 but still falls back to 9 when d3d8.dll is absent.
    const Case cases[] = {
        {"both present", {}, {}, "d3d9"},
        {"Direct3D 9 absent", {}, {"d3d9.dll"}, "d3d8"},
        {"both absent", {}, {"d3d9.dll", "d3d8.dll"}, "null"},
        {"switched to Direct3D 8", {"-dx8"}, {}, "d3d8"},
        {"switched to an absent Direct3D 8", {"-dx8"}, {"d3d8.dll"}, "d3d9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Absence is set before choosing and cleared at the end of the same case, so one case's
        // modules never affect the next.
        for (const char* module : c.absent) Platform::SetModuleAbsent(module, true);
        std::vector<std::string> args = {"game"};
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        std::vector<char*> argv;
        // argv holds pointers into the strings in args, so args must not grow or change while argv
        // is in use.
        for (std::string& arg : args) argv.push_back(&arg[0]);
        std::shared_ptr<Engine::Renderer> chosen =
            Engine::ChooseRenderer(int(argv.size()), argv.data(), RealDevices());
        EXPECT_EQ(Kind(chosen), c.expected);

        // A Direct3D renderer finds its own library loaded and makes its device.
        if (Kind(chosen) != "null") {
            // The chosen renderer is current only while its device exists, and it is cleared
            // before the library check below.
            Engine::SetCurrentRenderer(chosen);
            Engine::OsWinData window(FakeWindow());
            EXPECT_TRUE(chosen->CreateDevice(&window, 32, 32));
            EXPECT_TRUE(chosen->DestroyDevice());
            Engine::SetCurrentRenderer(nullptr);
        }
        // For every case, including null, no Direct3D library stays loaded once the device is
        // destroyed.
        EXPECT_EQ(Engine::GetDirect3DLibrary(), nullptr);
        for (const char* module : c.absent) Platform::SetModuleAbsent(module, false);
    }
}

}  // namespace
}  // namespace D3D8RendererTest
