// Device creation on the test window's real context with the fake driver's
// entry points: the multitexture check, the two warnings, the ARB fallback
// and the extension flags the renderer reads from the extension list.
#include <algorithm>
#include <string>

#include "Fixtures.h"

namespace GlTest {
namespace {

// The exact text the multitexture check prints to stderr; tests compare the whole captured output
// with it, so the trailing newline must match too.
const char* const kMultitextureWarning = "ERROR: GL_ARB_multitexture extension was not found\n";
// One message for every missing extension entry point, so a test can only tell from the captured
// text that some entry was absent, not which one.
const char* const kDriverWarning =
    "ERROR: OpenGL drivers on your desktop are not up to date. Please update your graphics card "
    "drivers.\n";

// Fixture for creation on the fake driver; WindowTest's SetUp has already reset the fake, so each
// test starts from a driver whose only extension is GL_ARB_multitexture.
class DeviceCreationTest : public WindowTest {
protected:
    // Creates the device with the fake driver; `warnings` receives what the
    // warning boxes printed.
    bool CreateOnFake(std::string& warnings) {
        // The loader must point at FakeLookup before CreateDevice, because creation fetches its
        // entry points through it while the context stays the window's real one.
        UseFakeDriver();
        ::testing::internal::CaptureStderr();
        // Capture starts before creation so that both warnings land in `warnings`;
        // GetCapturedStderr ends the capture, so it has to follow every CreateDevice.
        const bool created = CreateDevice();
        warnings = ::testing::internal::GetCapturedStderr();
        return created;
    }

    // True when the fake's loader was asked for `name` since the last reset; FakeLookup records a
    // name even when it then answers null, so refused names count too.
    static bool AskedFor(const std::string& name) {
        const std::vector<std::string>& asked = Fake().lookups;
        return std::find(asked.begin(), asked.end(), name) != asked.end();
    }
};

TEST_F(DeviceCreationTest, MultitextureIsAPlainSubstringOfTheExtensionString) {
    struct Case {
        const char* extensions;  // null: the driver gives no string
        bool created;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture", true},
        {"GL_EXT_foo GL_ARB_multitexture GL_EXT_bar", true},
        {"GL_ARB_multitexture_extended", true},  // a substring, not a token
        {"GL_ARB_MULTITEXTURE", false},          // the search is case-sensitive
        {"GL_ARB_multi texture", false},
        {"", false},
        {nullptr, false},  // counts as empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extensions ? c.extensions : "(null)");
        ResetFake();
        // The fake's GetString returns null when nullExtensions is set, so for the null case the
        // empty string stored here is never seen by the renderer.
        Fake().extensions = c.extensions ? c.extensions : "";
        Fake().nullExtensions = c.extensions == nullptr;
        std::string warnings;
        EXPECT_EQ(CreateOnFake(warnings), c.created);
        EXPECT_EQ(warnings, c.created ? "" : kMultitextureWarning);
        // A driver without multitexturing fails before any extension entry
        // point is fetched.
        EXPECT_EQ(AskedFor("glActiveTextureARB"), c.created);
        // CreateDevice replaces renderer_ with a new renderer and TearDown destroys only the last
        // one, so each case destroys its own device here before the next reset.
        renderer_->DestroyDevice();
    }
}

// Each name is made missing on its own; the reset keeps GL_ARB_multitexture in the extension
// string, so the multitexture check passes and only the driver warning can appear.
TEST_F(DeviceCreationTest, AMissingEntryPointFailsWithTheDriverWarning) {
    const char* const entries[] = {"glActiveTextureARB",          "glGenFramebuffersEXT",
                                   "glCheckFramebufferStatusEXT", "wglSwapIntervalEXT",
                                   "wglGetSwapIntervalEXT",       "glBlendColorEXT",
                                   "glCompressedTexImage2DARB",   "glGetCompressedTexImage"};
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        ResetFake();
        Fake().missing.insert(entry);
        std::string warnings;
        EXPECT_FALSE(CreateOnFake(warnings));
        EXPECT_EQ(warnings, kDriverWarning);
        renderer_->DestroyDevice();
    }
}

// With only the core name missing the loader is asked for the ARB name and creation still succeeds
// silently; draining the log first leaves just the one call for the last check.
TEST_F(DeviceCreationTest, ClientActiveTextureFallsBackToTheArbName) {
    Fake().missing.insert("glClientActiveTexture");
    std::string warnings;
    ASSERT_TRUE(CreateOnFake(warnings));
    EXPECT_EQ(warnings, "");
    EXPECT_TRUE(AskedFor("glClientActiveTextureARB"));
    TakeCalls();
    renderer_->ClientActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{Call("glClientActiveTextureARB", GL_TEXTURE1)});
}

// With no name left to fall back on, creation fails exactly as for any other missing entry.
TEST_F(DeviceCreationTest, WithoutEitherClientActiveTextureNameCreationFails) {
    Fake().missing = {"glClientActiveTexture", "glClientActiveTextureARB"};
    std::string warnings;
    EXPECT_FALSE(CreateOnFake(warnings));
    EXPECT_EQ(warnings, kDriverWarning);
}

// The two spaces after the first name must still leave the lower-case token that follows them
// found.
TEST_F(DeviceCreationTest, ExtensionsAreWholeTokensIgnoringCase) {
    Fake().extensions =
        "GL_ARB_multitexture  gl_arb_texture_non_power_of_two GL_EXT_framebuffer_object_2 "
        "GL_IMG_texture_compression_pvrtc2 GL_EXT_blend_color";
    std::string warnings;
    ASSERT_TRUE(CreateOnFake(warnings));
    Engine::GlRenderer& r = *renderer_;
    EXPECT_TRUE(r.SupportsNonPowerOfTwo()) << "a lower-case name still counts";
    EXPECT_FALSE(r.SupportsRenderTargets()) << "a longer token is not the framebuffer extension";
    EXPECT_FALSE(r.SupportsPvrtc()) << "a longer token is not the PVRTC extension";

    struct Case {
        const char* name;
        bool present;
    };
    const Case cases[] = {
        {"GL_EXT_blend_color", true},
        {"gl_ext_BLEND_color", true},
        {"GL_EXT_blend", false},
        {"GL_EXT_blend_color_x", false},
        {"GL_ARB_multitexture", true},
        {"", false},
        {nullptr, false},
    };
    // An empty or null name is never reported as present.
    for (const Case& c : cases)
        EXPECT_EQ(r.HasExtension(c.name), c.present) << (c.name ? c.name : "(null)");
}

// Each of the three names, next to the multitexture extension, turns on render-target support by
// itself.
TEST_F(DeviceCreationTest, TheFramebufferExtensionUnderAnyOfItsThreeNames) {
    for (const char* name :
         {"GL_ARB_framebuffer_object", "GL_EXT_framebuffer_object", "GL_OES_framebuffer_object"}) {
        SCOPED_TRACE(name);
        ResetFake();
        Fake().extensions = std::string("GL_ARB_multitexture ") + name;
        std::string warnings;
        ASSERT_TRUE(CreateOnFake(warnings));
        EXPECT_TRUE(renderer_->SupportsRenderTargets());
        renderer_->DestroyDevice();
    }
}

// Rereading the list while the driver answers null leaves it empty, so even the extension creation
// required is no longer reported.
TEST_F(DeviceCreationTest, NoExtensionStringAfterCreationIsAnEmptyList) {
    std::string warnings;
    ASSERT_TRUE(CreateOnFake(warnings));
    Fake().nullExtensions = true;
    renderer_->ReadExtensions();
    EXPECT_FALSE(renderer_->HasExtension("GL_ARB_multitexture"));
}

}  // namespace
}  // namespace GlTest
