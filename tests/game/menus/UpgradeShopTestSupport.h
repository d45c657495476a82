#pragma once
// The upgrade shop over a running stage: the session's fixture level with
// the shop's three upgrades put in, the real level session in its shop
// state under the dialog, the dialog's screen file, and real images and a
// bitmap font in the resource manager on the software Direct3D 9 device,
// so entry sizes and tooltip sizes come from images.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../session/SessionTestSupport.h"
#include "app/InputManager.h"
#include "game/config/TConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TUpgradeConfig.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/TMenuUpgradeDialog.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameProfile.h"
#include "foundation/Strings.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TTutorial.h"
#include "game/support/SoftwareImages.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"

namespace ShopTest {

// Image sizes of the fixture's resources.
constexpr int kEntryWidth = 40;
constexpr int kEntryHeight = 20;
constexpr int kTipWidth = 200;
constexpr int kTipHeight = 60;

// The music player, the resource manager and the input manager, current
// while it lives.
class ShopLocator : public Engine::System {
public:
    ShopLocator(std::shared_ptr<Engine::IMusicInterface> music,
                std::shared_ptr<Engine::IResourceManager> resources,
                std::shared_ptr<Engine::InputManager> input)
        : mPrevious(System::GetInstance()) {
        mMusicInterface = std::move(music);
        mResourceManager = std::move(resources);
        mInputManager = std::move(input);
        System::SetInstance(this);
    }
    ~ShopLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}

private:
    System* mPrevious;
};

// The text between the first `open` and the following `close`.
inline std::string Between(const std::string& text, const std::string& open,
                           const std::string& close) {
    const size_t begin = text.find(open);
    const size_t end = begin == std::string::npos ? begin : text.find(close, begin + open.size());
    EXPECT_NE(end, std::string::npos) << open;
    if (end == std::string::npos) return std::string();
    return text.substr(begin + open.size(), end - begin - open.size());
}

class ShopFixture : public SessionTest::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        if (HasFatalFailure()) return;
        images = std::make_unique<GameTest::SoftwareImages>(
            pak,
            std::vector<GameTest::SoftwareImages::Image>{{"IMAGE_ENTRY", kEntryWidth, kEntryHeight},
                                                         {"IMAGE_ENTRY_CHECK", kEntryWidth, kEntryHeight},
                                                         {"IMAGE_BUTTON", 30, 20},
                                                         {"IMAGE_TIP", kTipWidth, kTipHeight}},
            L"0123456789 ()/abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_");
        if (HasFailure()) return;
        input->Initialise(input, true, false, false, true);
        shopLocator = std::make_unique<ShopLocator>(music, images->resources, input);
        RegisterMenuScreens();

        // The shop's upgrades take the place of the level's cart upgrade.
        const std::string upgrades = SessionTest::ReadFixture("MenuUpgradeLevel.xml");
        const std::string cart = Between(level, "<struct name=\"ItemCartCfg\"", "/>");
        level = SessionTest::Replace(level, "<struct name=\"ItemCartCfg\"" + cart + "/>",
                                     Between(upgrades, "<upgrades>", "<clips>"));
        level = SessionTest::Replace(level, "<clip name=\"EndOfShift\"/>",
                                     "<clip name=\"EndOfShift\"/>" +
                                         Between(upgrades, "<clips>", "</clips>"));
        dialogScene = SessionTest::ReadFixture("MenuUpgradeDialog.xml");
        for (const char* key : {"UPGRADE_BED", "UPGRADE_LAMP", "UPGRADE_SOFA"})
            app_->texts[key] = L"Caption";
        // Tutorials start without asking.
        Profile()->SetAllTutorialsFlags(false, true);
    }

    void TearDown() override {
        dialog.reset();
        SessionFixture::TearDown();
        shopLocator.reset();
        images.reset();
    }

    std::shared_ptr<TGameProfile> Profile() const {
        return std::dynamic_pointer_cast<TGameProfile>(profiles_->GetCurrentProfile());
    }
    int Bank() const { return Profile()->GetCurrentLevelPoints(); }

    // Opens the stage with `points` banked and enters its shop; the dialog
    // is on top of the game screen.
    std::shared_ptr<TMenuUpgradeDialog> OpenShop(int points) {
        pak.AddFile("properties/menu/MenuUpgradeDialog.xml", dialogScene);
        Profile()->SetCurrentLevelPoints(points);
        if (!Open(level) || !session) return nullptr;
        // The stage's briefing first, closed by the player.
        session->Update(0.0f);
        if (menus->GetTopEntry()->mId == EMenuId::ID_BREIFING) menus->ShowDialog(EMenuId::ID_BACK);
        session->OpenShop();
        session->Update(0.0f);
        Frame();
        EXPECT_EQ(session->GetState(), ECuravelState::Shop);
        dialog = std::dynamic_pointer_cast<TMenuUpgradeDialog>(menus->GetTopScreen());
        EXPECT_NE(dialog, nullptr) << menus->GetTopScreenId();
        return dialog;
    }

    // A tutorial of one step that targets `target` in the dialog's file,
    // with the tutorial's own buttons.
    void AddTutorialStep(const std::string& target) {
        dialogScene = SessionTest::Replace(
            dialogScene, "<struct name=\"BackButton\"",
            "<struct name=\"TutorialNextButton\" clip=\"TutorialNext\"/>"
            "<struct name=\"TutorialSkipButton\" clip=\"TutorialSkip\"/>"
            "<struct name=\"BackButton\"");
        dialogScene = SessionTest::Replace(dialogScene, "<clip name=\"Back\"/>",
                                           "<clip name=\"Back\"/><clip name=\"TutorialNext\"/>"
                                           "<clip name=\"TutorialSkip\"/>");
        dialogScene = SessionTest::Replace(
            dialogScene, "<clip name=\"Buttons\"/>",
            "<clip name=\"Buttons\"/><clip name=\"Tutorial\"><clip name=\"Pick\"><clip "
            "name=\"Action\"><clip name=\"" +
                target + "\"/></clip></clip></clip>");
    }

    std::shared_ptr<TUpgradeConfig> Upgrade(const std::string& name) const {
        const auto& upgrades = session->GetConfig()->GetUpgrades();
        const auto found = upgrades.find(name);
        EXPECT_NE(found, upgrades.end()) << name;
        return found != upgrades.end() ? found->second : nullptr;
    }

    // The entries' names with their shown captions, e.g. "Bed UPGRADE_BED (0/3)"
    // (the fixture has no texts, so a caption shows its key).
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : dialog->GetEntries()) names.push_back(entry->mName + " " + Engine::NarrowString(entry->GetDisplayText()));
        return names;
    }
    TMenuBase::ControlPtr Entry(const std::string& name) const {
        for (const auto& entry : dialog->GetEntries())
            if (entry->mName == name) return entry;
        return nullptr;
    }

    // The level scene's clip under the root.
    std::shared_ptr<Engine::Clip> LevelClip(const std::string& path) const {
        return screen->GetScene()->GetRootClip()->FindChild(path);
    }
    // "shown/alpha" of a level image, "-" when hidden.
    std::string Look(const std::string& path) const {
        const auto clip = LevelClip(path);
        const auto image = Engine::GetClipContentAs<Engine::TImageExRenderable>(clip);
        if (!image) return "<no image>";
        if (!clip->IsVisible()) return "-";
        return "shown/" + std::to_string(image->GetClipColor().a);
    }
    std::shared_ptr<Engine::Clip> DialogClip(const std::string& path) const {
        return dialog->GetScene()->GetRootClip()->FindChild(path);
    }
    // The template shown, "none" when none.
    std::string ShownTooltip() const {
        std::string shown;
        for (const char* name :
             {"UpgradeEnabled", "UpgradeDisabled", "UpgradeTapEnabled", "UpgradeTapDisabled"})
            if (DialogClip(name)->IsVisible()) shown += (shown.empty() ? "" : "+") + std::string(name);
        return shown.empty() ? "none" : shown;
    }

    // Clicks through the screen's button listener.
    void Click(const std::string& name) {
        TMenuBase::ControlPtr control = dialog->GetControl(name);
        ASSERT_NE(control, nullptr) << name;
        dialog->OnButtonClick(control->mId, 0);
    }
    // Places the entry's widget at (x, y) with the entry image's size.
    static void Place(const TMenuBase::ControlPtr& control, int x, int y) {
        control->mWidget->PlaceWithHitRect(static_cast<float>(x), static_cast<float>(y),
                                           kEntryWidth, kEntryHeight);
    }
    // The pointer goes over the entry (placed at 500, 500), or to a corner
    // away from every entry; then the dialog ticks.
    void Hover(const TMenuBase::ControlPtr& control, bool over) {
        ASSERT_NE(control, nullptr);
        if (over) Place(control, 500, 500);
        screens.widgetManager->SetPointerAt(over ? 505 : 1020, over ? 505 : 760);
        ASSERT_EQ(control->mWidget->IsHovered(), over);
        dialog->TickTimed(0.0f);
    }

    std::unique_ptr<GameTest::SoftwareImages> images;
    std::shared_ptr<Engine::InputManager> input = std::make_shared<Engine::InputManager>();
    std::unique_ptr<ShopLocator> shopLocator;
    std::string dialogScene;
    std::shared_ptr<TMenuUpgradeDialog> dialog;

};

}  // namespace ShopTest
