// The sample screens' buttons: their click sound, their disabled look, and
// where they lie. Rectangles as the control build places them: host clip,
// "x"/"y", "align"/"valign" and the size of the "normal" image (or
// "width"/"height"), read from the built data. A click is a press and a
// release on one widget and none is kept back when a dialog closes, so a
// fast double click on a dialog's button that closes it presses whatever
// the screen below has there; no dialog button may lie on one.
#include "SampleDataFixture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/sVar.h"

namespace {

using namespace SampleData;

constexpr float kAbsent = 3.4028235e38f;

struct Box {
    std::string name;
    float left, top, right, bottom;
    // Check boxes, slider knobs and the name field only select, set a value
    // or take the keyboard, and leave the screen as it is.
    bool selects;
};

bool EndsWith(const std::string& name, const std::string& suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The screen's variables that the menu builds controls from.
bool NamesAControl(const std::string& name) {
    return EndsWith(name, "Button");
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class SampleMenuButtonsTest : public SampleDataTest {
protected:
    // The buttons of a screen file ("menu/MenuMain.xml", "level/Level_00.xml").
    std::vector<Box> Buttons(const std::string& file) {
        const std::shared_ptr<Engine::Scene> scene = LoadScene("properties/" + file);
        std::vector<Box> boxes;
        const auto root = scene->GetRootClip();
        if (!root) {
            ADD_FAILURE() << file << " has no root";
            return boxes;
        }
        for (const auto& variable : scene->GetVariables()) {
            const std::string& name = variable.first;
            if (!NamesAControl(name)) continue;
            const Engine::sVar& control = *variable.second;
            std::string hostPath, normal, check, slide, align, valign;
            control.GetString("clip", hostPath, "");
            control.GetString("normal", normal, "");
            control.GetString("check", check, "");
            control.GetString("slide", slide, "");
            control.GetString("align", align, "");
            control.GetString("valign", valign, "");
            float width = -1.0f, height = -1.0f, x = kAbsent, y = kAbsent;
            control.GetFloat("width", width, -1.0f);
            control.GetFloat("height", height, -1.0f);
            control.GetFloat("x", x, kAbsent);
            control.GetFloat("y", y, kAbsent);
            if (!normal.empty()) {
                const std::shared_ptr<Engine::Image> image = manager_->GetImage(normal, 0);
                if (!image) {
                    ADD_FAILURE() << file << " " << name << ": no image " << normal;
                    continue;
                }
                if (width < 0.0f) width = static_cast<float>(image->GetPixelWidth());
                if (height < 0.0f) height = static_cast<float>(image->GetPixelHeight());
            }
            if (width < 0.0f || height < 0.0f) {
                ADD_FAILURE() << file << " " << name << ": no size";
                continue;
            }
            // Without a host clip the control gets a new one at the root's
            // origin; "x" and "y" place it in its host.
            Engine::Vector2 at(0.0f, 0.0f);
            if (!hostPath.empty()) {
                const auto host = root->FindChild(hostPath);
                if (!host) {
                    ADD_FAILURE() << file << " " << name << ": no clip " << hostPath;
                    continue;
                }
                at = host->GetWorldPositionV();
            }
            if (x != kAbsent) at.x += x;
            if (y != kAbsent) at.y += y;
            if (align == "left") at.x += width / 2;
            if (align == "right") at.x -= width / 2;
            if (valign == "top") at.y += height / 2;
            if (valign == "bottom") at.y -= height / 2;
            boxes.push_back({file + " " + name, at.x - width / 2, at.y - height / 2,
                             at.x + width / 2, at.y + height / 2,
                             !check.empty() || (!slide.empty() && slide != "none") ||
                                 name == "EditButton"});
        }
        EXPECT_FALSE(boxes.empty()) << file;
        return boxes;
    }
};

const std::vector<std::string> kGameScreens = {"level/Level_00.xml", "level/Level_01.xml",
                                               "level/Level_02.xml", "level/Level_03.xml",
                                               "level/Level_04.xml"};

std::vector<std::string> GameScreensAnd(std::vector<std::string> more) {
    more.insert(more.end(), kGameScreens.begin(), kGameScreens.end());
    return more;
}

TEST_F(SampleMenuButtonsTest, NoDialogButtonLiesOnAButtonOfTheScreenOrDialogBeforeIt) {
    ParseManifests();
    // Each dialog with the screens it opens over and the dialogs it follows
    // straight after their button closed them.
    const std::map<std::string, std::vector<std::string>> dialogs = {
        {"menu/MenuCreateProfileDialog.xml", {"menu/MenuMain.xml", "menu/MenuChooseProfile.xml"}},
        {"menu/MenuChooseDifficultyDialog.xml",
         {"menu/MenuMain.xml", "menu/MenuCreateProfileDialog.xml"}},
        {"menu/MenuChooseProfile.xml", {"menu/MenuMain.xml"}},
        {"menu/MenuConfirmDialog.xml", {"menu/MenuChooseProfile.xml"}},
        {"menu/MenuConfirmResetProfileDialog.xml", {"menu/MenuMain.xml"}},
        {"menu/MenuSettingsDialog.xml", {"menu/MenuMain.xml"}},
        {"menu/MenuCredits.xml", {"menu/MenuSettingsDialog.xml"}},
        {"menu/MenuReportProfileCorruptionDialog.xml", {"menu/MenuMain.xml"}},
        {"menu/MenuExitDialog.xml",
         GameScreensAnd({"menu/MenuMain.xml", "menu/MenuSelectLevel.xml"})},
        {"menu/MenuInGame.xml", kGameScreens},
        {"menu/MenuSummary.xml", kGameScreens},
        {"menu/MenuBriefing.xml",
         GameScreensAnd({"menu/MenuSummary.xml", "menu/MenuUpgradeDialog.xml"})},
        {"menu/MenuUpgradeDialog.xml",
         GameScreensAnd({"menu/MenuSummary.xml", "menu/MenuTryExpertModeDialog.xml"})},
        {"menu/MenuTryExpertModeDialog.xml", GameScreensAnd({"menu/MenuSummary.xml"})},
        {"menu/MenuSkipTutorialDialog.xml", GameScreensAnd({"menu/MenuBriefing.xml"})},
        {"menu/MenuBuyDialog.xml", {"level/Clinic.xml"}},
    };
    std::map<std::string, std::vector<Box>> buttons;
    const auto of = [&](const std::string& file) -> const std::vector<Box>& {
        if (!buttons.count(file)) buttons[file] = Buttons(file);
        return buttons[file];
    };
    for (const auto& dialog : dialogs) {
        for (const std::string& below : dialog.second) {
            for (const Box& top : of(dialog.first)) {
                if (top.selects) continue;
                for (const Box& under : of(below)) {
                    if (under.selects) continue;
                    EXPECT_FALSE(Overlap(top, under)) << top.name << " lies on " << under.name;
                }
            }
        }
    }
    // The rectangles are the real ones: the main menu's exit button is the
    // 256 x 64 button image.
    const std::vector<Box>& main = of("menu/MenuMain.xml");
    const auto exit = std::find_if(main.begin(), main.end(), [](const Box& box) {
        return box.name == "menu/MenuMain.xml ExitButton";
    });
    ASSERT_NE(exit, main.end());
    EXPECT_EQ(exit->right - exit->left, 256.0f);
    EXPECT_EQ(exit->bottom - exit->top, 64.0f);
}

const char* const kMenuScreens[] = {
    "MenuBriefing.xml",         "MenuBuyDialog.xml",
    "MenuChooseDifficultyDialog.xml", "MenuChooseProfile.xml",
    "MenuConfirmDialog.xml",    "MenuConfirmResetProfileDialog.xml",
    "MenuCreateProfileDialog.xml", "MenuCredits.xml",
    "MenuExitDialog.xml",       "MenuInGame.xml",
    "MenuIntro.xml",            "MenuLoading.xml",
    "MenuMain.xml",             "MenuReportProfileCorruptionDialog.xml",
    "MenuSelectLevel.xml",      "MenuSettingsDialog.xml",
    "MenuSkipTutorialDialog.xml", "MenuSummary.xml",
    "MenuTryExpertModeDialog.xml", "MenuUpgradeDialog.xml",
};

bool IsBoxLabel(const std::string& name) {
    return EndsWith(name, "LabelButton");
}

// A press on any menu button but a box's label sounds the declared click; a
// button that can be disabled shows a greyed image of its own size, and the
// settings boxes that the dialog disables keep their ticked state visible
// while greyed.
TEST_F(SampleMenuButtonsTest, MenuButtonsClickAndLookDisabledWhenDisabled) {
    ParseManifests();
    ASSERT_TRUE(manager_->LoadGroup("Menu")) << manager_->GetLastError();
    const std::string click = "SND_COMMON_MENUCLICK";
    EXPECT_NO_THROW(manager_->GetSoundOrThrow(click));
    int buttons = 0;
    for (const char* file : kMenuScreens) {
        SCOPED_TRACE(file);
        const std::shared_ptr<Engine::Scene> scene =
            LoadScene(std::string("properties/menu/") + file);
        for (const auto& variable : scene->GetVariables()) {
            const std::string& name = variable.first;
            if (!NamesAControl(name)) continue;
            const Engine::sVar& control = *variable.second;
            std::string sound, slide, normal, disabled;
            control.GetString("slide", slide, "");
            // The name field is an edit field; a knob's drag plays nothing.
            if (name == "EditButton" || !slide.empty()) continue;
            ++buttons;
            control.GetString("click", sound, "");
            // A box's label only greys with its box: a click on it does
            // nothing, so it sounds nothing.
            EXPECT_EQ(sound, IsBoxLabel(name) ? "" : click) << name;
            if (!control.GetString("normal", normal, "")) continue;
            const auto face = manager_->GetImage(normal, 0);
            ASSERT_TRUE(face) << name << " " << normal;
            std::vector<std::string> greyed;
            for (const char* look : {"disabled", "check_disabled"}) {
                std::string image;
                if (control.GetString(look, image, "")) greyed.push_back(image);
            }
            std::string check;
            // Boxes the dialogs never disable may keep their one look.
            if (control.GetString("check", check, "") && greyed.empty()) continue;
            EXPECT_FALSE(greyed.empty()) << name << " has no disabled look";
            for (const std::string& image : greyed) {
                const auto grey = manager_->GetImage(image, 0);
                ASSERT_TRUE(grey) << name << " " << image;
                EXPECT_NE(image, normal) << name;
                EXPECT_EQ(grey->GetPixelWidth(), face->GetPixelWidth()) << name << " " << image;
                EXPECT_EQ(grey->GetPixelHeight(), face->GetPixelHeight()) << name << " " << image;
            }
        }
    }
    EXPECT_GT(buttons, 40);
    const auto settings = LoadScene("properties/menu/MenuSettingsDialog.xml");
    int labels = 0;
    for (const auto& variable : settings->GetVariables()) labels += IsBoxLabel(variable.first);
    EXPECT_EQ(labels, 4);
    for (const char* box : {"FullscreenButton", "DifficultyButton"}) {
        const auto found = settings->GetVariables().find(box);
        ASSERT_NE(found, settings->GetVariables().end()) << box;
        std::string image, ticked;
        EXPECT_TRUE(found->second->GetString("check_disabled", image, "")) << box;
        found->second->GetString("check", ticked, "");
        EXPECT_NE(image, ticked) << box;
    }
}

// A stage won at the expert goal shows its expert button in place of the
// plain one: both stand on the same spot, so the row stays whole, and the
// expert one is told apart by its look.
TEST_F(SampleMenuButtonsTest, EachExpertStageButtonStandsOnItsPlainButtonAndLooksApart) {
    ParseManifests();
    const std::string file = "menu/MenuSelectLevel.xml";
    std::map<std::string, Box> boxes;
    for (const Box& box : Buttons(file)) boxes[box.name] = box;
    const auto scene = LoadScene("properties/" + file);
    for (int stage = 0; stage < 10; ++stage) {
        char plainName[32], expertName[32];
        std::snprintf(plainName, sizeof plainName, "Stage%02dButton", stage);
        std::snprintf(expertName, sizeof expertName, "Stage%02dExpertButton", stage);
        SCOPED_TRACE(expertName);
        ASSERT_EQ(boxes.count(file + " " + plainName), 1u);
        ASSERT_EQ(boxes.count(file + " " + expertName), 1u);
        const Box& plain = boxes[file + " " + plainName];
        const Box& expert = boxes[file + " " + expertName];
        EXPECT_EQ(expert.left, plain.left);
        EXPECT_EQ(expert.top, plain.top);
        EXPECT_EQ(expert.right, plain.right);
        EXPECT_EQ(expert.bottom, plain.bottom);

        bool differs = false;
        for (const char* look : {"normal", "check", "color", "font"}) {
            std::string a, b;
            scene->GetVariables().at(plainName)->GetString(look, a, "");
            scene->GetVariables().at(expertName)->GetString(look, b, "");
            differs = differs || a != b;
        }
        EXPECT_TRUE(differs) << "the expert button looks like the plain one";
    }
}

}  // namespace
