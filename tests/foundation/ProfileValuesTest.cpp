/*
 * Exercises PlayerProfile on its own. It checks how typed values become stored wide text and back,
 * what missing keys and failed conversions return, and how keys gain the game number of the
 * manager the locator reports. The fixture serves as its own IProfileServices and has no manager
 * until a test sets manager_. TearDown unregisters the fixture so later tests find no locator.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/IProfileServices.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"

namespace {

using Engine::PlayerProfile;

// Values only; the locator has no profile manager unless a test adds one.
class ProfileValuesTest : public ::testing::Test, public Engine::IProfileServices {
protected:
    // Unregistering here stops the locator from keeping a pointer to a fixture that is about to be
    // destroyed.
    void TearDown() override { Engine::SetProfileServices(nullptr); }
    std::shared_ptr<Engine::ProfileManager> GetProfileManager() override { return manager_; }
    void ProfileChanged(const std::shared_ptr<PlayerProfile>&) override {}
    float MusicVolume() override { return 0; }
    float SfxVolume() override { return 0; }
    bool UsesCustomCursors() override { return false; }

    // Reads the raw stored text under an exact key and fails the test if the key is absent.
    std::wstring Stored(const std::string& key) const {
        std::wstring value;
        EXPECT_TRUE(profile_.GetWString(key, &value, L"absent")) << key;
        return value;
    }

    std::shared_ptr<Engine::ProfileManager> manager_;
    PlayerProfile profile_;
};

// A default-constructed profile is named Player, has an empty id and holds no values.
TEST_F(ProfileValuesTest, NewProfileIsAnEmptyPlayer) {
    EXPECT_EQ(profile_.GetName(), L"Player");
    EXPECT_EQ(profile_.GetId(), "");
    EXPECT_FALSE(profile_.HasValue("anything"));
}

TEST_F(ProfileValuesTest, ValuesKeepTheirStoredTextForms) {
    profile_.SetFloat("tenth", 0.1f);
    profile_.SetFloat("threeQuarters", 0.75f);
    profile_.SetFloat("big", 1e10f);
    // Written as -2147483647 - 1 because 2147483648 alone does not fit in an int; the stored text
    // is the smallest int.
    profile_.SetInt("negative", -2147483647 - 1);
    profile_.SetBool("yes", true);
    profile_.SetBool("no", false);
    profile_.SetString("latin", "caf\xE9");
    EXPECT_EQ(Stored("tenth"), L"0.100000001");
    EXPECT_EQ(Stored("threeQuarters"), L"0.75");
    EXPECT_EQ(Stored("big"), L"1e+10");
    EXPECT_EQ(Stored("negative"), L"-2147483648");
    EXPECT_EQ(Stored("yes"), L"1");
    EXPECT_EQ(Stored("no"), L"0");
    // Narrow text is widened byte by byte, with no code page.
    EXPECT_EQ(Stored("latin"), L"caf\u00E9");
}

// Narrowing keeps each wide unit's low byte. U+20AC becomes the byte 0xAC, and '5' passes through
// unchanged.
TEST_F(ProfileValuesTest, NarrowReadsKeepTheLowByteOfEachUnit) {
    profile_.SetWString("euro", L"\u20AC5");
    std::string narrow;
    EXPECT_TRUE(profile_.GetString("euro", &narrow, "default"));
    EXPECT_EQ(narrow,
              "\xAC"
              "5");
    EXPECT_EQ(profile_.GetStringValue("euro", "default"),
              "\xAC"
              "5");
}

// GetInt accepts only an optional sign followed by decimal digits, with nothing around them and
// within int range. GetBool accepts only 1 and 0. On failure both return false and write the
// default.
TEST_F(ProfileValuesTest, TypedGettersConvertStrictly) {
    struct Case {
        const wchar_t* text;
        bool intOk;
        int intValue;
        bool boolOk;
        bool boolValue;
    };
    // For example, "01" reads as the int 1 but is not a bool, and "99999999999" overflows an int,
    // so it yields the default 99.
    const Case cases[] = {
        {L"5", true, 5, false, false},      {L"+5", true, 5, false, false},
        {L"-12", true, -12, false, false},  {L"1", true, 1, true, true},
        {L"0", true, 0, true, false},       {L" 5", false, 99, false, false},
        {L"5 ", false, 99, false, false},   {L"0.75", false, 99, false, false},
        {L"", false, 99, false, false},     {L"99999999999", false, 99, false, false},
        {L"0x10", false, 99, false, false}, {L"true", false, 99, false, false},
        {L"01", true, 1, false, false},     {L"-", false, 99, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored text [" << Engine::NarrowString(c.text) << "]");
        profile_.SetWString("key", c.text);
        int number = -1;
        EXPECT_EQ(profile_.GetInt("key", &number, 99), c.intOk);
        EXPECT_EQ(number, c.intOk ? c.intValue : 99);
        // The default is false here, so a failed read is told apart by the result.
        bool flag = true;
        EXPECT_EQ(profile_.GetBool("key", &flag, false), c.boolOk);
        EXPECT_EQ(flag, c.boolValue);
        // A failed conversion leaves the stored text as it was.
        EXPECT_EQ(Stored("key"), c.text);
    }
}

TEST_F(ProfileValuesTest, MissingKeysGiveTheDefaults) {
    std::string text = "old";
    std::wstring wide = L"old";
    int number = 1;
    bool flag = false;
    EXPECT_FALSE(profile_.GetString("missing", &text, "def"));
    EXPECT_FALSE(profile_.GetWString("missing", &wide, L"wdef"));
    EXPECT_FALSE(profile_.GetInt("missing", &number, 42));
    EXPECT_FALSE(profile_.GetBool("missing", &flag, true));
    EXPECT_EQ(text, "def");
    EXPECT_EQ(wide, L"wdef");
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(flag);
    EXPECT_EQ(profile_.GetStringValue("missing", "fallback"), "fallback");
}

// Without a registered locator, keys stay plain. Once the locator reports a manager with game
// number 1, each set and get adds the "1." prefix.
TEST_F(ProfileValuesTest, KeysAreQualifiedWithTheGameNumberOfTheLocatorsManager) {
    EXPECT_EQ(PlayerProfile::QualifyKey("SoundVolume"), "SoundVolume");

    Engine::SetProfileServices(this);
    manager_ = std::make_shared<Engine::ProfileManager>(1);
    EXPECT_EQ(PlayerProfile::QualifyKey("SoundVolume"), "1.SoundVolume");
    profile_.SetInt("ScreenMode", 1);
    int mode = 0;
    EXPECT_TRUE(profile_.GetInt("ScreenMode", &mode, 0));
    EXPECT_EQ(mode, 1);

    // Seen without the prefix, the stored key is "1.ScreenMode".
    manager_ = std::make_shared<Engine::ProfileManager>(0);
    // After the switch to game number 0 lookups use the plain key, so the value stored as
    // "1.ScreenMode" is no longer found as ScreenMode.
    EXPECT_FALSE(profile_.HasValue("ScreenMode"));
    EXPECT_EQ(Stored("1.ScreenMode"), L"1");
}

// The shortcuts store under MusicVolume, SoundVolume and UseGameCursors, the same keys the manager
// tests read after SaveCurrentProfile.
TEST_F(ProfileValuesTest, SettingsShortcutsUseTheirKeys) {
    profile_.SetMusicVolume(0.25f);
    profile_.SetSoundVolume(0.1f);
    profile_.SetUseGameCursors(true);
    EXPECT_EQ(Stored("MusicVolume"), L"0.25");
    EXPECT_EQ(Stored("SoundVolume"), L"0.100000001");
    EXPECT_EQ(Stored("UseGameCursors"), L"1");
}

}  // namespace
