// The sample screens' words and where they stand, drawn with the real font
// and art on the software Direct3D 9 device: texts that say what happened,
// volume sliders named beside their percentage, and the tutorial's panel
// clear of the stage's name above it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SampleDataFixture.h"
#include "foundation/ITextTable.h"
#include "foundation/Strings.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "scene/Clip.h"
#include "scene/GetClipContentAt.h"
#include "scene/TRenderableString.h"
#include "scene/sVar.h"

namespace {

using namespace SampleData;
using ClipPtr = std::shared_ptr<Engine::Clip>;

// The sample text table, as the application holds it while screens load.
class SampleTexts : public TextTable, public Engine::ITextTable {
public:
    bool TryGetText(const std::string& id, std::wstring& text) override {
        const auto found = texts.find(id);
        if (found == texts.end()) return false;
        text = found->second;
        return true;
    }
    // The text in lower case; empty when the id is missing.
    std::string Lower(const std::string& id) const {
        const auto found = texts.find(id);
        std::string text = found == texts.end() ? "" : Engine::NarrowString(found->second);
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }
};

class SampleScreenTextTest : public SampleDataTest {
protected:
    void SetUp() override {
        SampleDataTest::SetUp();
        Engine::PropertiesParser parser(&table_);
        ASSERT_TRUE(parser.ParsePropertiesFile("properties/localized/Text.xml"))
            << parser.GetError();
        Engine::SetTextTable(&table_);
        ParseManifests();
        ASSERT_TRUE(manager_->LoadGroup("Init")) << manager_->GetLastError();
    }
    void TearDown() override {
        Engine::SetTextTable(nullptr);
        SampleDataTest::TearDown();
    }

    // Where the clip alone draws, its world position moved by (dx, dy).
    Box Drawn(const ClipPtr& clip, float dx, float dy) {
        const std::vector<uint32_t> nothing(size_t(kDeviceWidth) * kDeviceHeight, kClear);
        return Changed(nothing, DrawAlone(clip, dx, dy));
    }

    SampleTexts table_;
};

// A patient who walks out is not "moved"; the reward for the pharmacy's item
// calls it what the tutorial calls it.
TEST_F(SampleScreenTextTest, TextsSayWhatHappened) {
    for (const char* id : {"SUMMARY_MOVED", "POINT_PATIENT_MOVED"}) {
        const std::string text = table_.Lower(id);
        ASSERT_FALSE(text.empty()) << id;
        EXPECT_EQ(text.find("move"), std::string::npos) << id << ": " << text;
        EXPECT_TRUE(text.find("walked out") != std::string::npos ||
                    text.find("left") != std::string::npos)
            << id << ": " << text;
    }
    const std::string medicine = table_.Lower("POINT_MEDKIT");
    ASSERT_FALSE(medicine.empty());
    for (const char* id : {"TUTORIAL_PHARMACY", "TUTORIAL_GIVE_MEDICINE"})
        EXPECT_NE(table_.Lower(id).find(medicine), std::string::npos)
            << id << " does not name \"" << medicine << "\"";
}

// Each slider carries a label that names its volume, left of the percentage,
// which stands left of the track; all inside the dialog's frame.
TEST_F(SampleScreenTextTest, EachVolumeSliderIsNamedBesideItsPercentage) {
    ASSERT_TRUE(manager_->LoadGroup("Menu")) << manager_->GetLastError();
    const auto scene = LoadScene("properties/menu/MenuSettingsDialog.xml");
    const ClipPtr root = scene->GetRootClip();
    const ClipPtr frame = root->FindChild("PanelFrame");
    ASSERT_TRUE(frame);
    const struct {
        const char* control;
        const char* track;
        const char* word;
    } kSliders[] = {{"MusicVolumeButton", "MusicTrack", "music"},
                    {"SoundVolumeButton", "SoundTrack", "sound"}};
    for (const auto& slider : kSliders) {
        SCOPED_TRACE(slider.control);
        const auto variable = scene->GetVariables().find(slider.control);
        ASSERT_NE(variable, scene->GetVariables().end());
        std::string hostPath;
        ASSERT_TRUE(variable->second->GetString("clip", hostPath, ""));
        const ClipPtr host = root->FindChild(hostPath);
        ASSERT_TRUE(host && host->GetParent());
        // The percentage goes to "Text" beside the knob's host.
        const ClipPtr group = host->GetParent();
        const ClipPtr percent = group->FindChild("Text");
        const auto percentText = Engine::GetClipContentAs<Engine::TRenderableString>(percent);
        ASSERT_TRUE(percentText);
        percentText->SetRawText(Engine::WidenString(TMenuSettingsDialog::FormatPercent(1.0f)));

        ClipPtr label;
        for (const ClipPtr& child : group->GetChildren()) {
            const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(child);
            if (child == percent || child->GetName() == "TextShadow" || !text ||
                text->GetTextKey().empty())
                continue;
            EXPECT_FALSE(label) << "a second label " << child->GetName();
            label = child;
            EXPECT_NE(table_.Lower(text->GetTextKey()).find(slider.word), std::string::npos)
                << text->GetTextKey();
        }
        ASSERT_TRUE(label) << "no label";

        // Moved so that x 150 .. 405 and the slider's row are on the device.
        const Engine::Vector2 at = group->GetWorldPositionV();
        const float dx = -150.0f;
        const float dy = kDeviceHeight / 2.0f - at.y;
        const Box name = Drawn(label, dx, dy);
        const Box value = Drawn(percent, dx, dy);
        const Box track = Drawn(root->FindChild(slider.track), dx, dy);
        const Box panel = Drawn(frame, dx, dy);
        ASSERT_FALSE(name.Empty());
        ASSERT_FALSE(value.Empty());
        ASSERT_FALSE(track.Empty());
        EXPECT_LT(name.right, value.left) << name << " " << value;
        EXPECT_LT(value.right, track.left) << value << " " << track;
        // The frame's border is 6 pixels wide.
        EXPECT_GT(name.left, panel.left + 6) << name << " " << panel;
    }
}

// On every level the tutorial's steps show their panel below the stage's
// name, with a gap that keeps the name's last row of pixels readable.
TEST_F(SampleScreenTextTest, TheTutorialPanelLeavesTheStageNameClear) {
    ASSERT_TRUE(manager_->LoadGroup("CommonGame")) << manager_->GetLastError();
    for (int level = 0; level < 5; ++level) {
        const std::string file = "properties/level/Level_0" + std::to_string(level) + ".xml";
        SCOPED_TRACE(file);
        const auto scene = LoadScene(file);
        const ClipPtr root = scene->GetRootClip();
        const ClipPtr name = root->FindChild("LevelName");
        const ClipPtr tutorial = root->FindChild("Tutorial");
        ASSERT_TRUE(name && tutorial);
        // The name's middle and the rows below it on the device.
        const float dx = kDeviceWidth / 2.0f - name->GetWorldPositionV().x;
        const float dy = -20.0f;
        const Box title = Drawn(name, dx, dy);
        ASSERT_FALSE(title.Empty());
        ASSERT_GT(title.top, 0) << "the name is cut by the screen's top";
        const int kGap = 8;
        int panels = 0;
        for (const ClipPtr& step : tutorial->GetChildren()) {
            const ClipPtr panel = step->FindChild("Panel");
            if (!panel) continue;
            ++panels;
            const Box drawn = Drawn(step, dx, dy);
            ASSERT_FALSE(drawn.Empty()) << step->GetName();
            EXPECT_GE(drawn.top - title.bottom, kGap)
                << step->GetName() << " " << drawn << " is not clear of the name " << title;
        }
        EXPECT_GE(panels, 8);
    }
}

}  // namespace
