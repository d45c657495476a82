/*
 * Plays a cutscene script's slides. Initialise loads the script, counts the children of its
 * "Slides" clip and shows slide 0. ShowSlide shows one slide, restarts its animation and hooks
 * that animation's "finish" frame, so OnSlideFinished moves on by itself. Buttons go through
 * WindTo, which moves the current animation to a named frame and steps the clip tree on the way,
 * so passed keyframes apply and the sounds under it stop. Finish switches to ID_NEXT and may open
 * the credits; mCurrentSlide and mSlideCount are the state every path reads.
 */
#include "game/menus/TMenuCutscene.h"

#include <algorithm>

#include "app/System.h"
#include "foundation/ParameterStrings.h"
#include "foundation/SaturatingCast.h"
#include "game/menus/MenuContext.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "music/MusicInterface.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TSoundXAudio.h"
#include "scene/TTimeAnimation.h"

namespace {

// Level and stage of the final stage: a mode 2 cutscene played after it leads on to the credits in
// Finish.
const int kLastLevel = 4;
const int kLastStage = 9;

// Only a clip whose content is a TSoundXAudio is stopped; a clip with any other content is left as
// it is.
void StopSoundOf(const std::shared_ptr<Engine::Clip>& clip) {
    if (const auto sound = Engine::GetClipContentAs<Engine::TSoundXAudio>(clip))
        sound->StopSound();
}

}  // namespace

void TMenuCutscene::SetScript(const std::string& sceneFile, int mode) {
    mScriptPath = sceneFile;
    mMode = mode;
}

// Each name is added both as a resource group and as an atlas. Mode 1 adds three intro groups,
// mode 2 the outro group, and any other mode asks only for "Cutscene".
void TMenuCutscene::GetResourceGroups(Engine::ResourceNameList& groups,
                                      Engine::ResourceNameList& atlases) {
    std::vector<const char*> names = {"Cutscene"};
    if (mMode == 1)
        names.insert(names.end(),
                     {"CutsceneIntro", "CutsceneIntroHQ", "MainMenuBackgroundForCutscene"});
    else if (mMode == 2)
        names.push_back("CutsceneOutro");
    for (const char* name : names) {
        groups.push_back(name);
        atlases.push_back(name);
    }
}

void TMenuCutscene::Init(const std::weak_ptr<TMenuBase>& self,
                         const std::shared_ptr<IGameApplication>& application,
                         const std::string& sceneFile, RecreateFunction recreate) {
    TMenuBase::Init(self, application, sceneFile, std::move(recreate));
    // Init resets the mode to 0, so SetScript must run after Init for its mode to reach
    // GetResourceGroups and Finish.
    mMode = 0;
    mCurrentSlide = -1;
    mSlideCount = 0;
}

void TMenuCutscene::Initialise() {
    TMenuBase::Initialise();
    // A script that does not load leaves an empty scene: no slides, no
    // controls.
    if (const std::shared_ptr<Engine::Scene> scene = GetScene()) {
        scene->Load(mScriptPath);
        // The buttons are built from the loaded script, so this call must follow Load.
        CreateButtons();
    }
    const std::shared_ptr<Engine::Clip> slides = GetSlides();
    // The count is taken once here and bounds every later ShowSlide; the max keeps it from going
    // below 0.
    mSlideCount = slides ? std::max(0, static_cast<int>(slides->GetChildCount())) : 0;
    // With no slides, index 0 is out of range and becomes -1, so only PlayButton is left visible.
    ShowSlide(0);
    // The "Cutscene" music group is chosen only when the system's music interface is a
    // MusicInterface.
    if (const auto music =
            std::dynamic_pointer_cast<Engine::MusicInterface>(Engine::System::GetMusicInterface()))
        music->SelectGroup("Cutscene");
    if (const std::shared_ptr<IGameApplication> application = GetApplication())
        application->SetCutsceneShown(true);
}

std::shared_ptr<Engine::Clip> TMenuCutscene::GetSlides() const {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    return root ? root->FindChild("Slides") : nullptr;
}

// The range is checked against the clip's current child count, not against mSlideCount.
std::shared_ptr<Engine::Clip> TMenuCutscene::GetSlide(int index) const {
    const std::shared_ptr<Engine::Clip> slides = GetSlides();
    if (!slides || index < 0 || index >= slides->GetChildCount()) return nullptr;
    return slides->GetChildAt(index);
}

// Depth-first: the clip itself is tried before its children, and children are searched in order,
// so the first match in that order wins.
std::shared_ptr<Engine::TTimeAnimation> TMenuCutscene::FindFirstAnimation(
    const std::shared_ptr<Engine::Clip>& clip) {
    if (!clip) return nullptr;
    if (const auto animation = Engine::GetClipContentAs<Engine::TTimeAnimation>(clip))
        return animation;
    for (int32_t i = 0; i < clip->GetChildCount(); ++i)
        if (const auto found = FindFirstAnimation(clip->GetChildAt(i))) return found;
    return nullptr;
}

// Each animation in the tree steps by the same number of frames, and the recursion at the end
// reaches nested animations too. Only sounds directly under the animation's owner, or one level
// below its other children, are stopped.
void TMenuCutscene::StepClipTree(const std::shared_ptr<Engine::Clip>& clip, int32_t frames) {
    if (!clip) return;
    if (const auto animation = Engine::GetClipContentAs<Engine::TTimeAnimation>(clip)) {
        // The step is capped: a request for 50000 frames steps only 36000.
        animation->StepFrames(std::min(frames, kMaxStepFrames));
        if (const std::shared_ptr<Engine::Clip> owner = animation->GetOwnerClip()) {
            for (int32_t i = 0; i < owner->GetChildCount(); ++i) {
                const std::shared_ptr<Engine::Clip> child = owner->GetChildAt(i);
                if (Engine::GetClipContentAs<Engine::TSoundXAudio>(child)) {
                    StopSoundOf(child);
                    continue;
                }
                // Null children are skipped before their children are read.
                if (!child) continue;
                for (int32_t j = 0; j < child->GetChildCount(); ++j)
                    StopSoundOf(child->GetChildAt(j));
            }
        }
    }
    for (int32_t i = 0; i < clip->GetChildCount(); ++i) StepClipTree(clip->GetChildAt(i), frames);
}

void TMenuCutscene::ShowControl(const char* name, bool shown) {
    if (const ControlPtr control = GetControl(name)) control->SetVisible(shown);
}

void TMenuCutscene::ShowSlide(int index) {
    // Any index outside 0 to mSlideCount - 1 becomes -1; with 3 slides, both 3 and -2 hide every
    // slide.
    if (index < 0 || index >= mSlideCount) index = -1;
    if (const std::shared_ptr<Engine::Clip> slides = GetSlides()) {
        // Leaving forward (not from slide 0): the slide left runs to its end.
        if (index > mCurrentSlide && mCurrentSlide > 0) {
            const std::shared_ptr<Engine::Clip> left = GetSlide(mCurrentSlide);
            if (const auto animation = FindFirstAnimation(left)) {
                // The handler installed by the last ShowSlide is cleared first, so reaching
                // "finish" while stepping cannot call OnSlideFinished and change slides inside
                // this call.
                animation->AddNamedFrameHandler("finish", nullptr);
                // The step count is the distance to the first "finish" frame; for example, with
                // finish at 120 and the current frame at 80, 40 frames are stepped.
                StepClipTree(left, Engine::SaturatingSubtract(
                                       animation->GetNamedFrameNumberAt("finish", 0),
                                       animation->GetCurrentFrame()));
                animation->Stop();
            }
        }
        // Every slide is hidden except the chosen one, and each slide's animation is stopped,
        // including the one restarted below.
        for (int32_t i = 0; i < slides->GetChildCount(); ++i) {
            const std::shared_ptr<Engine::Clip> slide = slides->GetChildAt(i);
            if (!slide) continue;
            slide->Show(i == index);
            if (const auto animation = FindFirstAnimation(slide)) animation->Stop();
        }
    }
    mCurrentSlide = index;
    // Worked example with 4 slides: at index 0, Next and Skip are shown while Previous and Play
    // are hidden. At index 3, Next and Skip are hidden while Previous and Play are shown.
    const bool valid = index >= 0 && mSlideCount > 0;
    const bool more = valid && index + 1 < mSlideCount;
    ShowControl("NextButton", more);
    ShowControl("SkipButton", more);
    ShowControl("PreviousButton", valid && index >= 1);
    ShowControl("PlayButton", !valid || index == mSlideCount - 1);
    // Every slide change hides ContinueButton.
    ShowControl("ContinueButton", false);
    const auto animation = FindFirstAnimation(GetSlide(index));
    // Index -1 has no slide, so no animation restarts and no handler is set.
    if (!animation) return;
    animation->Restart();
    // The handler keeps only a weak pointer: the animation belongs to the scene, and a handler
    // that fires after the screen has gone does nothing.
    const std::weak_ptr<TMenuCutscene> weak = GetSelf<TMenuCutscene>();
    animation->AddNamedFrameHandler("finish", [weak] {
        if (const std::shared_ptr<TMenuCutscene> screen = weak.lock()) screen->OnSlideFinished();
    });
}

void TMenuCutscene::OnSlideFinished() {
    // The last slide ends the cutscene; any other slide leads on to the next one.
    if (mCurrentSlide == mSlideCount - 1)
        Finish();
    else
        ShowSlide(mCurrentSlide + 1);
}

void TMenuCutscene::Finish() {
    // Keeps this screen alive through SwitchTo, which may release the manager's reference while
    // this method still runs.
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    if (!menus) return;
    const std::shared_ptr<TProfileManager> profiles =
        application ? application->GetProfileManager() : nullptr;
    // The credits need a current profile, mode 2, and the current level and stage equal to 4 and
    // 9; the choice is made before the switch.
    const bool credits = profiles && profiles->GetCurrentProfile() && mMode == 2 &&
                         application->GetCurrentLevel() == kLastLevel &&
                         application->GetCurrentStage() == kLastStage;
    menus->SwitchTo(EMenuId::ID_NEXT);
    // The credits open as a dialog over the screen that was just switched to.
    if (credits) menus->ShowDialog(EMenuId::ID_CREDITS);
}

bool TMenuCutscene::WindTo(const std::string& frameName, bool stepOwner) {
    const auto animation = FindFirstAnimation(GetSlide(mCurrentSlide));
    if (!animation) return false;
    const int32_t from = animation->GetCurrentFrame();
    // When the animation has no frame of this name, the first frame number is -1 and the wind is
    // not ahead.
    const int32_t first = animation->GetNamedFrameNumberAt(frameName, 0);
    // A jump runs the frame's handler: the wind must not move the slide on
    // as well, so the slide waits at its end for the next press.
    if (stepOwner) animation->AddNamedFrameHandler("finish", nullptr);
    const int32_t index = animation->NextNamedFrameIndex(frameName);
    const int32_t to = animation->GetNamedFrameNumberAt(frameName, index);
    // Ahead only when the name exists, a next frame of it was found and that frame lies after the
    // current one; for example, from frame 50 to a "next" frame at 80 gives 30 frames.
    const bool ahead = first != -1 && index != -1 && to != -1 && to > from;
    const std::shared_ptr<Engine::Clip> owner = animation->GetOwnerClip();
    // Frame numbers come from the scene file: the distance stops at the limit.
    const int32_t frames = ahead ? Engine::SaturatingSubtract(to, from) : 0;
    // The whole slide is stepped up to the frame before the jump: each step
    // applies the keyframes it passes, while the jump leaves a timeline that
    // ended on the way (a caption faded in by then) as it was.
    if (stepOwner && owner && ahead) StepClipTree(owner, frames);
    animation->GotoNamedFrame(frameName, index);
    if (!ahead) return false;
    // Without stepOwner, only the owner's children step, because the animation itself has already
    // jumped.
    if (owner && !stepOwner) {
        for (int32_t i = 0; i < owner->GetChildCount(); ++i)
            StepClipTree(owner->GetChildAt(i), frames);
    }
    return true;
}

void TMenuCutscene::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    // Keeps the screen alive while Finish or ShowSlide may switch it away.
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    const std::string& name = control->mName;
    // Any control whose name contains "JumpButton" winds to the next "next" frame. With none
    // ahead, the slide ends as if it had finished.
    if (name.find("JumpButton") != std::string::npos) {
        if (WindTo("next", false)) return;
        if (mCurrentSlide == mSlideCount - 1)
            Finish();
        else
            ShowSlide(mCurrentSlide + 1);
        Engine::ReportEvent("CUTSCENE", "action=forward");
    } else if (name == "NextButton") {
        // The first press winds to "finish" and waits there with the handler cleared; a press when
        // already at or past "finish" moves to the next slide.
        if (WindTo("finish", true)) return;
        ShowSlide(mCurrentSlide + 1);
        Engine::ReportEvent("CUTSCENE", "action=forward");
    } else if (name == "PreviousButton") {
        ShowSlide(mCurrentSlide - 1);
        Engine::ReportEvent("CUTSCENE", "action=rewind");
    } else if (name == "PlayButton" || name == "SkipButton") {
        Finish();
        Engine::ReportEvent("CUTSCENE", "action=skip");
    }
}

void TMenuCutscene::OnKeyDown(int key) {
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    // Space does not wind. Past the last slide, ShowSlide sets -1 and Finish runs; for example,
    // with 3 slides on slide 2, Space gives ShowSlide(3), which sets -1 and then calls Finish.
    if (key == 32) {
        ShowSlide(mCurrentSlide + 1);
        if (mCurrentSlide == -1) Finish();
    } else if (key == 27) {
        Finish();
    }
}
