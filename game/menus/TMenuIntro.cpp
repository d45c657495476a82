/*
 * Plays the intro slide show. Initialise turns each "SlideNN" scene variable into a TSlide with
 * its own clip under "Slides". TickTimed drives the current slide through fade in, hold and fade
 * out by tinting the "Fader" clip, then moves on with NextSlide. Once no slide is left, each tick
 * asks the menu manager for the main menu.
 */
#include "game/menus/TMenuIntro.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/System.h"
#include "foundation/Strings.h"
#include "game/menus/MenuContext.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/TMenuManager.h"
#include "graphics/Graphics.h"
#include "graphics/ImagePixels.h"
#include "resources/ResourceManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/sVar.h"

namespace {

constexpr int kSpace = 32;
const Engine::Color kBlack(0, 0, 0, 255);
const Engine::Color kWhite(255, 255, 255, 255);

// "Slide" and two characters that read as a decimal number.
bool IsSlideName(const std::string& name) {
    // "Slide07" matches, while "Slide7" and "Slide007" do not.
    return name.size() == 7 && name.compare(0, 5, "Slide") == 0 &&
           std::isdigit(static_cast<unsigned char>(name[5])) &&
           std::isdigit(static_cast<unsigned char>(name[6]));
}

std::string SlideClipName(size_t number) {
    char name[16];
    // The number is the slide's position in the list, not its variable name, and wraps at 100:
    // position 105 gives "Slide05".
    std::snprintf(name, sizeof(name), "Slide%02u", static_cast<unsigned>(number % 100));
    return name;
}

// A declared id through the manager's image table, any other text as an
// image name loaded on the spot.
std::shared_ptr<Engine::Image> LoadSlideImage(const std::string& name) {
    const std::shared_ptr<Engine::IResourceManager> resources =
        Engine::System::GetResourceManager();
    if (!resources || name.empty()) return nullptr;
    const auto manager = std::dynamic_pointer_cast<Engine::ResourceManager>(resources);
    // With no ResourceManager behind the interface, or for a declared image, the name goes through
    // GetImage.
    if (!manager || manager->HasImage(name)) return resources->GetImage(name, 0);
    // The device stands a placeholder in for a file that does not decode;
    // such a name finds no image here.
    std::unique_ptr<uint32_t[]> pixels;
    int width = 0;
    int height = 0;
    // The pixels only test that the file decodes and are thrown away; the image itself comes from
    // GetImageDirect.
    if (!Engine::LoadImagePixels(name, pixels, width, height, false)) return nullptr;
    return manager->GetImageDirect(name);
}

}  // namespace

std::shared_ptr<TMenuBase> TMenuIntro::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto screen = std::make_shared<TMenuIntro>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

TMenuIntro::SlidePtr TMenuIntro::MakeSlide(const Engine::sVar& variable) {
    auto slide = std::make_shared<TSlide>();
    // Missing fields take defaults: no fade in or out, a one-second hold, skippable, and not
    // silent.
    variable.GetFloat("in", slide->in, 0.0f);
    variable.GetFloat("out", slide->out, 0.0f);
    variable.GetFloat("hold", slide->hold, 1.0f);
    variable.GetBool("skippable", slide->skippable, true);
    bool silent = false;
    variable.GetBool("silent", silent, false);
    std::string background;
    variable.GetString("background", background, std::string());
    // Only "white", in any case and with any surrounding spaces, changes the background; anything
    // else keeps black.
    if (Engine::ToLower(Engine::TrimString(background)) == "white") slide->background = kWhite;
    slide->clip = Engine::Clip::CreateNamed(SlideClipName(mSlides.size()));

    std::string imageName;
    // A variable without an image field is dropped, even a silent one.
    if (!variable.GetString("image", imageName, std::string())) return nullptr;
    slide->image = LoadSlideImage(imageName);
    if (slide->image) {
        // The image replaces any children and is centred at (512, 384) on the 1024x768 layout.
        slide->clip->RemoveAllChildren();
        const Engine::Clip::ClipPtr image = slide->clip->AddChildForward(
            std::make_shared<Engine::TImageExRenderable>(slide->image), "Image");
        if (image) image->SetWorldPositionV(Engine::Vector2(1024.0f / 2.0f, 768.0f / 2.0f));
    } else if (!silent) {
        return nullptr;
    }
    return slide;
}

void TMenuIntro::Initialise() {
    TMenuBase::Initialise();
    mSlides.clear();
    mSkipControl = GetControl("SkipButton");
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const Engine::Clip::ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    const Engine::Clip::ClipPtr slides = root ? root->FindChild("Slides") : nullptr;
    if (scene) {
        for (const auto& variable : scene->GetVariables()) {
            if (!variable.second || !variable.second->mFields || !IsSlideName(variable.first))
                continue;
            const SlidePtr slide = MakeSlide(*variable.second);
            if (!slide) continue;
            // Only the first kept slide starts visible.
            slide->clip->Show(mSlides.empty());
            // The slide's clip lives in the list; "Slides" only shows it.
            if (slides) slides->AddChild(slide->clip);
            mSlides.push_back(slide);
        }
    }
    mFaderClip = root ? root->FindChild("Fader") : nullptr;
    mBackgroundClip = root ? root->FindChild("Background") : nullptr;
    mCurrentSlide = 0;
    mSlideTime = 0.0f;
}

void TMenuIntro::Render(Engine::Graphics& g) {
    const IntRect bounds = GetBounds();
    // Black is filled over the bounds first, so any part the scene leaves uncovered stays black.
    g.SetDrawColor(kBlack);
    g.FillRectangle(0.0f, 0.0f, static_cast<float>(bounds.width),
                    static_cast<float>(bounds.height));
    TMenuBase::Render(g);
}

void TMenuIntro::TickTimed(float seconds) {
    TMenuBase::TickTimed(seconds);
    const SlidePtr slide = GetCurrentSlide();
    if (!slide) {
        // Asked again on every update until the manager has switched.
        GoToMainMenu();
        SetBackgroundColor(kBlack);
        return;
    }
    SetBackgroundColor(slide->background);
    mSlideTime += seconds;
    // Worked example with in 0.5, hold 2, out 1: at t 0.25 the fade is 0.5, at 1.0 it is 1, and at
    // 3.0 it is 1 - 0.5/1 = 0.5. From 3.5 on, NextSlide runs. A zero phase is skipped, and a slide
    // with all three at zero ends on its first tick.
    const float t = mSlideTime;
    const float in = slide->in;
    const float held = in + slide->hold;
    const float end = held + slide->out;
    if (in != 0.0f && t < in)
        SetFade(t / in);
    else if (held != 0.0f && t < held)
        SetFade(1.0f);
    else if (end != 0.0f && t < end)
        SetFade(1.0f - (t - held) / slide->out);
    else
        NextSlide();
}

TMenuIntro::SlidePtr TMenuIntro::GetCurrentSlide() const {
    if (mCurrentSlide < 0 || mCurrentSlide >= static_cast<int>(mSlides.size())) return nullptr;
    return mSlides[static_cast<size_t>(mCurrentSlide)];
}

void TMenuIntro::NextSlide() {
    const SlidePtr slide = GetCurrentSlide();
    if (!slide) return;
    // A slide that cannot be skipped ignores Space and SkipButton until its time is strictly past
    // in + hold + out. It therefore leaves on the first tick after its end, not on the tick that
    // reaches it.
    if (!slide->skippable && mSlideTime <= slide->in + slide->out + slide->hold) return;
    if (slide->clip) slide->clip->Show(false);
    ++mCurrentSlide;
    mSlideTime = 0.0f;
    // Past the last slide, no clip is shown, and the next TickTimed starts the switch to the main
    // menu.
    if (const SlidePtr next = GetCurrentSlide())
        if (next->clip) next->clip->Show(true);
}

void TMenuIntro::SetFade(float x) {
    if (!mFaderClip) return;
    const float clamped = std::min(std::max(x * 255.0f, 0.0f), 255.0f);
    // The fader's alpha is the inverse of x: x of 1 gives 0 (clear), x of 0 gives 255 (black), and
    // x of 0.5 gives 127.5, floored to 127, so alpha 128. Values outside 0 to 1 are clamped.
    const int alpha = 255 - static_cast<int>(std::floor(clamped));
    SetClipTreeColor(mFaderClip, Engine::Color(0, 0, 0, static_cast<uint8_t>(alpha)));
}

void TMenuIntro::SetBackgroundColor(const Engine::Color& color) {
    SetClipTreeColor(mBackgroundClip, color);
}

void TMenuIntro::GoToMainMenu() {
    // Without a menu manager, nothing happens, and the next tick tries again.
    if (const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this))
        menus->SwitchTo(EMenuId::ID_MAIN);
}

void TMenuIntro::OnControlClick(const ControlPtr& control) {
    // Only the SkipButton looked up in Initialise counts; a scene without one gives a null
    // control, and a null click is ignored.
    if (control && control == mSkipControl) NextSlide();
}

void TMenuIntro::OnKeyDown(int key) {
    // Space counts the same as SkipButton, and any other key is ignored.
    if (key == kSpace) NextSlide();
}
