#pragma once
// The stage with its HUD and panels: HudLevel.xml as the level, the menus'
// real screens (briefing and summary panels, pause menu, expert offer,
// cutscene) over screen files of the fixtures, "COMMON_LEVEL" as "Stage ",
// test images for the bars and a drawing context that records them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/TMenuSummaryDialog.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuControl.h"
#include "graphics/Graphics.h"
#include "graphics/SpyRenderers.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"

namespace SessionTest {

// One image drawn: which, the source width and where its centre went.
struct DrawnBar {
    const Engine::Image* image;
    float sourceWidth;
    float x;
    float y;
};

class BarGraphics : public Engine::Graphics {
public:
    void DrawImageOptions(Engine::Image* image, const Engine::Matrix3& matrix,
                          const Engine::ImageDrawOptions& options) override {
        const Engine::Vector2 at = matrix.GetTranslation();
        bars.push_back({image, options.rect.width, at.x, at.y});
    }
    std::vector<DrawnBar> bars;
};

class BarImage : public Engine::Testing::TestImage {
public:
    BarImage(int width, int height) { SetSize(width, height); }
};

// Every leaf clip of the tree without content gets an empty text; leaves
// under "BriefingImages" get a hidden image instead, and bars are left out.
// The test resources have no font, so the scene builds no text of its own.
inline void GiveLeafContents(const std::shared_ptr<Engine::Clip>& clip) {
    if (!clip) return;
    for (int32_t i = 0; i < clip->GetChildCount(); ++i) GiveLeafContents(clip->GetChildAt(i));
    const std::string& name = clip->GetName();
    if (clip->GetChildCount() > 0 || clip->GetContent() ||
        name.find("ProgressBar") != std::string::npos)
        return;
    const auto parent = clip->GetParent();
    if (parent && parent->GetName() == "BriefingImages") {
        auto image = std::make_shared<Engine::TImageExRenderable>(
            std::make_shared<BarImage>(10, 10));
        image->SetShown(false);
        clip->SetContentFrom(image);
        return;
    }
    clip->SetContentFrom(std::make_shared<Engine::TRenderableString>("", nullptr));
}

// The panel dialog as a loaded screen file with fonts would build it.
class TestPanel : public TMenuSummaryDialog {
public:
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile) {
        auto screen = std::make_shared<TestPanel>();
        screen->Init(screen, application, screenFile, nullptr);
        return screen;
    }
    void Initialise() override {
        TMenuSummaryDialog::Initialise();
        if (const auto scene = GetScene()) GiveLeafContents(scene->GetRootClip());
    }
};

class PanelFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        level = ReadFixture("HudLevel.xml");
        RegisterMenuScreens();
        RegisterGameScreenFactory(EMenuId::ID_BREIFING, &TestPanel::Create);
        RegisterGameScreenFactory(EMenuId::ID_SUMMARY, &TestPanel::Create);
        pak.AddFile("properties/menu/MenuBriefing.xml", ReadFixture("MenuBriefing.xml"));
        pak.AddFile("properties/menu/MenuSummary.xml", ReadFixture("MenuSummary.xml"));
        pak.AddFile("properties/menu/MenuTryExpertModeDialog.xml",
                    ReadFixture("MenuQuestionDialog.xml"));
        app_->texts["COMMON_LEVEL"] = L"Stage ";
        app_->gameScreenId = EModuleScreen::ID_CURAVEL_GAME;
        app_->level = 0;
        app_->stage = 0;
        // The main menu asks nothing of this player.
        Profile()->SetDifficultySelected(true);
    }

    void TearDown() override {
        PlayFixture::TearDown();
        // Later tests of the process get plain screens again.
        for (int32_t id = EMenuId::ID_MAIN; id <= EMenuId::ID_CONFIRM_RESET_PROFILE_DIALOG; ++id)
            RegisterGameScreenFactory(id, nullptr);
    }

    // The stage opened, its briefing shown (and handed to `atBriefing`) and
    // closed, and play running.
    void OpenPlaying(const std::function<void(const TMenuBase& briefing)>& atBriefing = nullptr) {
        Open();
        ASSERT_NE(session, nullptr) << screen->GetFailure();
        GiveLeafContents(screen->GetScene()->GetRootClip()->FindChild("HUD"));
        session->Update(0.0f);
        Frame();
        ASSERT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_BREIFING);
        if (atBriefing) atBriefing(*menus->GetTopScreen());
        menus->ShowDialog(EMenuId::ID_BACK);
        Frame();
        for (int i = 0; i < 8 && session->GetState() != ECuravelState::Play; ++i)
            session->Update(0.0f);
        ASSERT_EQ(session->GetState(), ECuravelState::Play);
    }

    // Ends the stage with the score and shows the summary.
    std::shared_ptr<TMenuBase> EndStage(int points, int hearts = 0) {
        session->AddPoints(points);
        TCuravelImpl::TStageCounters counters;
        counters.mPatientsHealed = 4;
        counters.mPatientsMoved = 2;
        counters.mHeartsEarned = hearts;
        counters.mBestCombo = 3;
        session->SetStageCounters(counters);
        session->SetState(ECuravelState::StageEnd);
        session->Update(0.0f);
        Frame();
        const MenuStackEntry* top = menus->GetTopEntry();
        EXPECT_TRUE(top && top->mId == EMenuId::ID_SUMMARY);
        return top ? top->mScreen : nullptr;
    }

    // The control's left press, as the pointer gives it.
    static void Press(const TMenuBase& panel, const std::string& name) {
        const TMenuBase::ControlPtr control = panel.GetControl(name);
        ASSERT_TRUE(control && control->mWidget) << name;
        control->mWidget->OnPointerDown(1, 1, 0, 1);
    }

    // The text at the dotted path under the scene's root.
    static std::wstring Text(const std::shared_ptr<Engine::Scene>& scene, const std::string& path) {
        const auto clip = scene ? scene->GetRootClip()->FindChild(path) : nullptr;
        const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(clip);
        return text ? text->GetText() : L"<no text>";
    }
    // The text key the clip at the path shows.
    static std::string Key(const std::shared_ptr<Engine::Scene>& scene, const std::string& path) {
        const auto clip = scene ? scene->GetRootClip()->FindChild(path) : nullptr;
        const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(clip);
        return text ? text->GetTextKey() : "<no text>";
    }
    static bool Visible(const std::shared_ptr<Engine::Scene>& scene, const std::string& path) {
        const auto clip = scene->GetRootClip()->FindChild(path);
        EXPECT_NE(clip, nullptr) << path;
        return clip && clip->IsVisible();
    }

    // Gives the clip at the dotted path an image content of that image.
    static std::shared_ptr<Engine::TImageExRenderable> GiveImage(
        const std::shared_ptr<Engine::Scene>& scene, const std::string& path,
        const std::shared_ptr<Engine::Image>& image) {
        const auto clip = scene->GetRootClip()->FindChild(path);
        EXPECT_NE(clip, nullptr) << path;
        if (!clip) return nullptr;
        auto content = std::make_shared<Engine::TImageExRenderable>(image);
        clip->SetContentFrom(content);
        return content;
    }
};

}  // namespace SessionTest
