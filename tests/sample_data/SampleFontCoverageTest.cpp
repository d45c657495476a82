// Every character the game shows has a glyph in the built sample fonts: the
// texts of the shown text tables and the numbers and labels the game formats
// itself. A character without one is drawn as a run of underscores.
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SampleDataFixture.h"
#include "foundation/Strings.h"
#include "foundation/Transform2D.h"
#include "foundation/UnescapeText.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "game/session/HudText.h"
#include "game/world/TPointEffect.h"
#include "graphics/Graphics.h"
#include "graphics/SimpleFont.h"

namespace {

using namespace SampleData;

// The fonts text is drawn with: the default one, which every text and button
// that names no font takes, and the small one of the places' names.
const char* const kFonts[] = {"FONT_DEFAULT", "FONT_SMALL"};

// The tables whose texts reach the screen ("Url.xml" holds addresses that are
// opened, never drawn).
const char* const kShownTables[] = {
    "properties/localized/Text.xml",
    "properties/localized/TextPlatformSpecific.xml",
};

// The point effect's own number format, which it keeps to itself.
struct PointFormat : TPointEffect {
    using TPointEffect::FormatValue;
};

struct ShownText {
    std::string where;
    std::wstring text;
};

std::vector<ShownText> TableTexts() {
    std::vector<ShownText> texts;
    for (const char* file : kShownTables) {
        TextTable table;
        Engine::PropertiesParser parser(&table);
        EXPECT_TRUE(parser.ParsePropertiesFile(file)) << file << ": " << parser.GetError();
        for (const auto& entry : table.texts)
            texts.push_back({std::string(file) + " " + entry.first + ": \"" +
                                 Engine::WideToUtf8(entry.second) + "\"",
                             entry.second});
    }
    return texts;
}

// What the game writes to the screen by itself, with the values it can show,
// negative ones among them where they occur.
std::vector<ShownText> FormattedTexts() {
    std::vector<ShownText> texts;
    const auto add = [&texts](const char* what, const std::string& text) {
        texts.push_back({std::string(what) + ": \"" + text + "\"", Engine::WidenString(text)});
    };
    for (int value : {10, 0, -25}) add("point reward", PointFormat::FormatValue(value));
    for (float seconds : {754.9f, 5.0f, -1.0f}) add("HUD clock", FormatHudTime(seconds));
    for (float goal : {1500.0f, 1234.5f}) add("HUD goal", FormatHudGoal(goal));
    add("volume slider", TMenuSettingsDialog::FormatPercent(0.75f));

    const struct {
        const char* what;
        const char* format;
        int a, b, c;
    } kFormats[] = {
        {"score, hearts, prices, stage numbers, statistics", "%d", -1234567890, 0, 0},
        {"score, hearts, prices, stage numbers, statistics", "%d", 987654321, 0, 0},
        {"point line with its multiplier", " x %d", 3, 0, 0},
        {"multiplied reward", " x%d   +%d", 2, 40, 0},
        {"multiplied penalty", " x%d %d", 2, -40, 0},
        {"player list level", "Level: %d", 5, 0, 0},
        {"player list stage", "Stage: %d", 10, 0, 0},
        {"player list points", "Points: %d", -350, 0, 0},
        {"player list date", "%02d/%02d/%04d", 31, 12, 2029},
        {"upgrade level of a shop entry", " (%d/%d)", 2, 3, 0},
    };
    for (const auto& row : kFormats) {
        char text[64];
        std::snprintf(text, sizeof text, row.format, row.a, row.b, row.c);
        add(row.what, text);
    }
    return texts;
}

// Draws the character alone, as a text clip draws it: the font puts a run of
// underscores in the drawn text for a character it has no glyph for.
bool DrawsWithAGlyph(Engine::SimpleFont& font, wchar_t c) {
    std::wstring text(1, c);
    Engine::Graphics g;
    font.RenderText(g, 0.0f, 0.0f, Engine::IdentityTransform, text, Engine::Color(255, 255, 255));
    return text.size() == 1;
}

std::string Describe(wchar_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return "'" + Engine::WideToUtf8(std::wstring(1, c)) + "' (" + code + ")";
}

using SampleFontCoverageTest = SampleDataTest;

TEST_F(SampleFontCoverageTest, EveryShownCharacterHasAGlyphInEveryFont) {
    ParseManifests();
    ASSERT_TRUE(manager_->LoadGroup("Init")) << manager_->GetLastError();

    // Each character with the texts that show it, as a text clip keeps them:
    // escapes undone, line feeds breaking lines rather than drawn.
    std::map<wchar_t, std::vector<std::string>> users;
    std::vector<ShownText> shown = TableTexts();
    const std::vector<ShownText> formatted = FormattedTexts();
    shown.insert(shown.end(), formatted.begin(), formatted.end());
    for (const ShownText& entry : shown) {
        std::wstring text = entry.text;
        Engine::UnescapeText(text);
        for (wchar_t c : text)
            if (c != L'\n') users[c].push_back(entry.where);
    }
    ASSERT_GT(users.size(), 30u);

    for (const char* id : kFonts) {
        SCOPED_TRACE(id);
        Engine::SimpleFont* font = manager_->GetFont(id);
        ASSERT_NE(nullptr, font);
        // The check sees a missing glyph.
        ASSERT_FALSE(DrawsWithAGlyph(*font, L'\uE000'));
        for (const auto& user : users) {
            if (DrawsWithAGlyph(*font, user.first)) continue;
            std::ostringstream texts;
            for (const std::string& where : user.second) texts << "\n  " << where;
            ADD_FAILURE() << id << " has no glyph for " << Describe(user.first)
                          << ", which these texts show:" << texts.str();
        }
    }
}

}  // namespace
