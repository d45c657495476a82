/*
 * These tests check how ChooseRenderer turns command-line switches into a renderer, and how it
 * falls back along the default chain when a device cannot be made. The Direct3D factories load
 * their library through the module registry, which the suite fills with two fake modules. Each
 * case marks some of those modules absent, builds an argv behind the program name and decides
 * whether an OpenGL factory exists. The test then compares the chosen renderer's name and the
 * order in which the factories were tried. TearDown puts both modules back and checks that every
 * library load was matched by a free.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SystemFakes.h"
#include "app/RendererChoice.h"
#include "graphics/NullRenderer.h"
#include "platform/win32/WinModules.h"

namespace {

using EngineTest::NamedRenderer;

// The registered modules only need to load; the tests never call this entry.
void DummyEntry() {}

// The Direct3D factories behave as the real ones: no renderer unless the
// system library loads through the module registry.
Engine::RendererFactory ThroughModule(const std::string& module, const std::string& name,
                                      std::vector<std::string>* tried) {
    // The name is recorded before the load, so a device whose library is absent still shows up in
    // tried. The vector is held by pointer and must outlive the factory.
    return [module, name, tried]() -> std::shared_ptr<Engine::Renderer> {
        tried->push_back(name);
        HMODULE library = LoadLibraryA(module.c_str());
        if (!library) return nullptr;
        // The library is freed at once, so the module's load count is back to 0 by the time
        // TearDown checks it.
        FreeLibrary(library);
        return std::make_shared<NamedRenderer>(name, nullptr);
    };
}

// This maps a renderer to a label for the checks: an empty pointer gives "none", a NamedRenderer
// gives its own name, a NullRenderer gives "null", and anything else gives "other".
std::string NameOf(const std::shared_ptr<Engine::Renderer>& renderer) {
    if (!renderer) return "none";
    if (auto* named = dynamic_cast<NamedRenderer*>(renderer.get())) return named->name;
    if (dynamic_cast<Engine::NullRenderer*>(renderer.get())) return "null";
    return "other";
}

// The args are taken by value, so the char pointers into them stay valid for the whole call. The
// argv built here has no trailing null; only the count bounds it.
std::shared_ptr<Engine::Renderer> Choose(std::vector<std::string> args,
                                         const Engine::RendererDevices& devices) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    return Engine::ChooseRenderer(static_cast<int>(argv.size()), argv.data(), devices);
}

struct SwitchCase {
    const char* name;
    std::vector<std::string> args;  // after the program path
    // Modules marked absent before the choice, so their LoadLibraryA returns no handle.
    std::vector<std::string> absentModules;
    bool openGlRegistered;
    const char* expected;
};

// Lets gtest print only the case name in failure messages instead of a byte dump of the struct.
void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

class RendererChoiceTest : public ::testing::TestWithParam<SwitchCase> {
protected:
    // Both fake modules are registered once for the whole suite, before any factory tries to load
    // them.
    static void SetUpTestSuite() {
        for (const char* module : {"d3d9.dll", "d3d8.dll"})
            Platform::RegisterModule(module, {{"Create", Platform::ModuleEntry(&DummyEntry)}});
    }
    // The absent marks are cleared so the next case starts with both modules present. A load count
    // of 0 shows that each factory freed what it loaded.
    void TearDown() override {
        for (const char* module : {"d3d9.dll", "d3d8.dll"}) {
            Platform::SetModuleAbsent(module, false);
            EXPECT_EQ(Platform::ModuleLoadCount(module), 0);
        }
    }

    // The OpenGL factory is left empty unless asked for. That is why "-gl" in GlNotRegistered ends
    // at d3d9.
    Engine::RendererDevices Devices(bool withOpenGl) {
        Engine::RendererDevices devices;
        devices.direct3D9 = ThroughModule("d3d9.dll", "d3d9", &tried_);
        devices.direct3D8 = ThroughModule("d3d8.dll", "d3d8", &tried_);
        if (withOpenGl) {
            devices.openGl = [this] {
                tried_.push_back("gl");
                return std::make_shared<NamedRenderer>("gl", nullptr);
            };
        }
        return devices;
    }

    // Device names in the order their factories were called.
    std::vector<std::string> tried_;
};

TEST_P(RendererChoiceTest, PicksTheDevice) {
    const SwitchCase& c = GetParam();
    for (const std::string& module : c.absentModules) Platform::SetModuleAbsent(module, true);
    // "game" stands in argv[0] as the program path, ahead of the case's switches.
    std::vector<std::string> args = {"game"};
    args.insert(args.end(), c.args.begin(), c.args.end());

    EXPECT_EQ(NameOf(Choose(args, Devices(c.openGlRegistered))), c.expected);
    // OpenGL is never part of the default chain.
    if (std::string(c.expected) != "gl") {
        // This is only checked when gl is not the expected pick, since choosing "-gl" rightly
        // calls its factory.
        for (const std::string& device : tried_) EXPECT_NE(device, "gl");
    }
}

// The cases expect the following. The last matching switch wins: GlThenDx9 gives d3d9. Switches
// match case-sensitively and as whole blank-separated tokens. One argument may hold several
// switches, and its last one counts. A switched device that cannot be made hands the choice to the
// default chain of d3d9, then d3d8, then null.
INSTANTIATE_TEST_SUITE_P(
    Switches, RendererChoiceTest,
    ::testing::Values(
        SwitchCase{"NoSwitch", {}, {}, true, "d3d9"},
        SwitchCase{"NoSwitchWithoutD3D9", {}, {"d3d9.dll"}, true, "d3d8"},
        SwitchCase{"NoSwitchWithoutDirect3D", {}, {"d3d9.dll", "d3d8.dll"}, true, "null"},
        SwitchCase{"GlThenDx9", {"-gl", "-dx9"}, {}, true, "d3d9"},
        SwitchCase{"Dx9ThenGl", {"-dx9", "-gl"}, {}, true, "gl"},
        SwitchCase{"Dx8", {"-dx8"}, {}, true, "d3d8"},
        SwitchCase{"NullRenderer", {"-null_renderer"}, {}, true, "null"},
        SwitchCase{"UpperCaseIgnored", {"-null_renderer", "-DX9"}, {}, true, "null"},
        SwitchCase{"UpperCaseAloneIgnored", {"-DX8"}, {}, true, "d3d9"},
        SwitchCase{"LongerTokenIgnored", {"-dx8x"}, {}, true, "d3d9"},
        SwitchCase{"LongerTokenAfterSwitch", {"-null_renderer", "-dx9x"}, {}, true, "null"},
        SwitchCase{"TwoSwitchesInOneArgument", {"-dx8 -null_renderer"}, {}, true, "null"},
        SwitchCase{"TwoSwitchesInOneArgumentReversed", {"-null_renderer -dx8"}, {}, true, "d3d8"},
        SwitchCase{"ExtraBlanks", {"  -dx8  "}, {}, true, "d3d8"},
        SwitchCase{"SwitchInsideOtherText", {"--dx8", "x-dx8"}, {}, true, "d3d9"},
        // A switched device that cannot be made leaves the choice to the
        // default chain instead of leaving no renderer.
        SwitchCase{"Dx9Absent", {"-dx9"}, {"d3d9.dll"}, true, "d3d8"},
        SwitchCase{"Dx8Absent", {"-dx8"}, {"d3d8.dll"}, true, "d3d9"},
        SwitchCase{"Dx8AbsentWithoutDirect3D", {"-dx8"}, {"d3d9.dll", "d3d8.dll"}, true, "null"},
        SwitchCase{"GlNotRegistered", {"-gl"}, {}, false, "d3d9"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

TEST(RendererChoice, NoDevicesEndsAtTheNullRenderer) {
    char program[] = "game";
    char dx9[] = "-dx9";
    char* argv[] = {program, dx9};
    // With no factories at all, both entry points return a NullRenderer rather than an empty
    // pointer.
    EXPECT_EQ(NameOf(Engine::ChooseRenderer(2, argv, Engine::RendererDevices())), "null");
    EXPECT_EQ(NameOf(Engine::CreateDefaultRenderer(Engine::RendererDevices())), "null");
}

TEST(RendererChoice, FindsTheLastSwitch) {
    char program[] = "game";
    char gl[] = "-gl";
    char both[] = "-dx9 -dx8";
    // The null second entry has to be stepped over. With count 4, the last token "-dx8" of the
    // last argument wins; with count 3, the search stops at "-gl".
    char* argv[] = {program, nullptr, gl, both};
    EXPECT_EQ(Engine::FindRendererSwitch(4, argv), Engine::RendererSwitch::kDirect3D8);
    EXPECT_EQ(Engine::FindRendererSwitch(3, argv), Engine::RendererSwitch::kOpenGl);
    // The count bounds the vector.
    EXPECT_EQ(Engine::FindRendererSwitch(1, argv), Engine::RendererSwitch::kNone);
    // A zero count with a null argv gives kNone.
    EXPECT_EQ(Engine::FindRendererSwitch(0, nullptr), Engine::RendererSwitch::kNone);
}

}  // namespace
