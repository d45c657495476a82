// The progress bar: its parts, the clamped progress read back as the bar's
// x scale, and its animated icon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/TCuravelProgressBar.h"
#include "scene/Clip.h"
#include "scene/ContentTestSupport.h"
#include "scene/TImageExRenderable.h"

namespace {

using Engine::Clip;
using Engine::TImageExRenderable;

class ProgressBarTest : public ::testing::Test {
protected:
    // "Bar" with "Progress.Bar" and an "Icon" playing a strip of four cells;
    // either part may be left out.
    std::shared_ptr<Clip> MakeClip(bool withBar, bool withIcon) {
        auto clip = Clip::CreateNamed("Bar");
        if (withBar) {
            auto progress = Clip::CreateNamed("Progress");
            progress->AddChild(Clip::CreateNamed("Bar"));
            clip->AddChild(progress);
        }
        if (withIcon) {
            image->MakeStrip(4, 1, Engine::ImageAnimInfo::kLoop, 10);
            auto icon = Clip::CreateNamed("Icon");
            icon->SetContent(std::make_shared<TImageExRenderable>(image));
            clip->AddChild(icon);
        }
        return clip;
    }
    std::shared_ptr<TImageExRenderable> Icon(const std::shared_ptr<Clip>& clip) {
        return Engine::GetClipContentAs<TImageExRenderable>(clip->FindChild("Icon"));
    }

    // Contents hold their images weakly.
    std::shared_ptr<Engine::Testing::ContentImage> image =
        std::make_shared<Engine::Testing::ContentImage>(64, 16);
};

TEST_F(ProgressBarTest, ProgressIsClampedAndReadBackAsTheBarScale) {
    const auto clip = MakeClip(true, true);
    const auto bar = TCuravelProgressBar::Create(nullptr, clip);
    ASSERT_TRUE(bar);
    const auto stretched = clip->FindChild("Progress.Bar");
    const struct {
        float in;
        float out;
    } rows[] = {{-0.5f, 0.0f}, {0.25f, 0.25f}, {1.7f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        stretched->SetScaleXY(0.5f, 0.5f);
        bar->SetProgress(row.in);
        EXPECT_EQ(stretched->GetScale().x, row.out);
        EXPECT_EQ(stretched->GetScale().y, 1.0f);
        EXPECT_EQ(bar->GetProgress(), row.out);
    }
}

TEST_F(ProgressBarTest, ANewBarStartsEmptyWithItsIconRestarted) {
    const auto clip = MakeClip(true, true);
    clip->FindChild("Progress.Bar")->SetScaleXY(1.0f, 1.0f);
    const auto icon = Icon(clip);
    ASSERT_TRUE(icon->IsAnimated());
    icon->SetStartCell(0);
    icon->Update(0.3f);
    ASSERT_GT(icon->GetElapsed(), 0.0f);
    icon->Pause();
    clip->Show(false);

    const auto bar = TCuravelProgressBar::Create(nullptr, clip);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetProgress(), 0.0f);
    // Rewound to its first frame and playing.
    EXPECT_EQ(icon->GetElapsed(), 0.0f);
    EXPECT_FALSE(icon->IsPaused());
    // The scene decides the visibility until the room sets it.
    EXPECT_FALSE(bar->IsVisible());
    bar->SetVisible(true);
    EXPECT_TRUE(clip->IsVisible());

    bar->PauseIcon();
    EXPECT_TRUE(icon->IsPaused());
    bar->RestartIcon();
    EXPECT_FALSE(icon->IsPaused());
}

TEST_F(ProgressBarTest, AClipMissingEitherPartGivesNoBar) {
    EXPECT_FALSE(TCuravelProgressBar::Create(nullptr, MakeClip(false, true)));
    EXPECT_FALSE(TCuravelProgressBar::Create(nullptr, MakeClip(true, false)));
    EXPECT_FALSE(TCuravelProgressBar::Create(nullptr, nullptr));
    // "Progress" alone is not the bar.
    auto clip = MakeClip(false, true);
    clip->AddChild(Clip::CreateNamed("Progress"));
    EXPECT_FALSE(TCuravelProgressBar::Create(nullptr, clip));
}

}  // namespace
