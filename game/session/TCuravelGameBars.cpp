// The HUD bars the game screen draws over the level scene: the time bar and
// the goal or expert bar with its caption drawn again on top.
#include "foundation/Conversions.h"
#include "foundation/Strings.h"
#include "foundation/Transform2D.h"
#include "game/session/HudText.h"
#include "game/session/TCuravelGame.h"
#include "game/session/TCuravelImpl.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "scene/Clip.h"
#include "scene/GetClipContentAt.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"

namespace {

// These are the left edges of the two bars; both bars share one y.
const float kTimeBarX = 670.0f;
const float kGoalBarX = 314.0f;
const float kBarY = 745.0f;

// The part of the bar's image for the fraction, its left edge at x.
void DrawBar(Engine::Graphics& g, const std::shared_ptr<Engine::TImageExRenderable>& bar,
             float fraction, float x) {
    const std::shared_ptr<Engine::Image> image = bar ? bar->GetImage() : nullptr;
    if (!image) return;
    const float w = static_cast<float>(image->GetPixelWidth());
    const float h = static_cast<float>(image->GetPixelHeight());
    // The drawn width is the fraction of the image width, held within 0 and the width. With a
    // width of 200, 0.4 gives 80, 1.3 gives 200 and -0.2 gives 0.
    const float d = Engine::ClampFloat(w * fraction, 0.0f, w);
    Engine::Transform2D matrix;
    matrix.SetTranslation(x, kBarY);
    g.SetDrawColor(Engine::Color(255, 255, 255, 255));
    // Only the image's left part, d pixels wide and at full height, is drawn.
    g.DrawImageRegionWithMatrix(image.get(), matrix, Engine::FloatRect(0.0f, 0.0f, d, h),
                                d * 0.5f, 0.0f);
}

// Looks up the container by path under the root, then the value and label by name under that
// container. Any missing lookup leaves that clip, and those found through it, empty, and the
// methods skip empty clips.
struct Caption {
    std::shared_ptr<Engine::Clip> container;
    std::shared_ptr<Engine::Clip> value;
    std::shared_ptr<Engine::Clip> label;

    Caption(const std::shared_ptr<Engine::Clip>& root, const char* path, const char* valueName,
            const char* labelName)
        : container(root ? root->FindChild(path) : nullptr),
          value(container ? container->FindChild(valueName) : nullptr),
          label(container ? container->FindChild(labelName) : nullptr) {}

    void Show(bool shown) const {
        if (container) container->Show(shown);
    }
    void SetValue(float number) const {
        // The value is written in the goal format, so 1500 shows as "1500".
        if (const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(value))
            text->SetRawText(Engine::WidenString(FormatHudGoal(number)));
    }
    // The value and the label once more, where the scene put them.
    void Redraw(Engine::Graphics& g) const {
        // A hidden container draws nothing, so only the caption Show(true) chose draws again.
        if (!container || !container->IsVisible()) return;
        for (const auto& clip : {value, label}) {
            const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(clip);
            if (!text) continue;
            Engine::Transform2D matrix;
            matrix.SetTranslation(clip->GetWorldPositionV());
            text->Draw(g, matrix);
        }
    }
};

}  // namespace

void TCuravelGame::DrawTimeBar(Engine::Graphics& g) {
    const std::shared_ptr<TCuravelImpl> session = mSession;
    if (!session) return;
    // A stage time of 0 or less has no fraction: the bar is full.
    const float total = session->GetLevelTime();
    // The bar fills with elapsed time. A total of 120 with 30 left gives 0.75. Time left above the
    // total gives a negative fraction, which DrawBar holds at 0.
    const float fraction = total > 0.0f ? 1.0f - session->GetTimeLeft() / total : 1.0f;
    DrawBar(g,
            Engine::GetClipContentAtAs<Engine::TImageExRenderable>(GetScene(),
                                                                   "_root.HUD.TimeProgressBar"),
            fraction, kTimeBarX);
}

void TCuravelGame::DrawGoalBar(Engine::Graphics& g) {
    const std::shared_ptr<TCuravelImpl> session = mSession;
    if (!session) return;
    const float goal = session->GetGoalPoints();
    const float expert = session->GetExpertPoints();
    const float score = session->GetScoreAsFloat();
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    const Caption goalCaption(root, "HUD.GoalTextContainer", "GoalPointsText", "GoalText");
    const Caption expertCaption(root, "HUD.ExpertTextContainer", "ExpertPointsText", "ExpertText");
    // Both captions are hidden first, so exactly one is shown below.
    goalCaption.Show(false);
    expertCaption.Show(false);

    float fraction = 0.0f;
    const char* barPath = nullptr;
    if (score <= goal) {
        // A score of 300 against a goal of 1200 gives 0.25. A goal of 0 gives 0, for a score of 0
        // or less.
        fraction = goal == 0.0f ? 0.0f : score / goal;
        barPath = "_root.HUD.GoalPointsProgressBar";
        goalCaption.Show(true);
        goalCaption.SetValue(goal);
    } else {
        // This branch runs only when the score is above the goal. With a goal of 1000, an expert
        // score of 2000 and a score of 1500, the fraction is 0.5. When the expert score is at or
        // below the goal but not 0, the score is already above it, so the fraction is 1 and the
        // division never runs.
        if (expert == 0.0f)
            fraction = 0.0f;
        else if (score > expert)
            fraction = 1.0f;
        else
            fraction = (score - goal) / (expert - goal);
        barPath = "_root.HUD.ExpertPointsProgressBar";
        expertCaption.Show(true);
        expertCaption.SetValue(expert);
    }
    const auto bar = Engine::GetClipContentAtAs<Engine::TImageExRenderable>(scene, barPath);
    const ECuravelState::TYPE state = session->GetState();
    // In pause and shop states, or with no bar image, the caption visibility has still been set
    // but neither the bar nor the captions are drawn.
    if (!bar || state == ECuravelState::Pause || state == ECuravelState::Shop) return;
    DrawBar(g, bar, fraction, kGoalBarX);
    // The captions are drawn after the bar so their text stays on top of it.
    expertCaption.Redraw(g);
    goalCaption.Redraw(g);
}
