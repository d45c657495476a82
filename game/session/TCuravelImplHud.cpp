// The HUD counters and shop button the session writes every frame.
#include <cmath>
#include <cstdio>

#include "foundation/SaturatingCast.h"
#include "game/session/HudText.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

// Saturates at the int limits instead of overflowing on huge values.
int TruncateToInt(double value) {
    return Engine::SaturatingCast<int>(value);
}

// Example: 125.7 s gives 2 minutes and fmod 5.7, truncated to 5, so "02:05".
std::string FormatHudTime(float seconds) {
    // Past the end of the shift the stage runs on; the clock stands at zero.
    if (seconds < 0.0f) return "00:00";
    const double t = seconds;
    const int minutes = TruncateToInt(t / 60.0);
    // fmod is skipped for a non-finite time, and the seconds then show 0.
    const int rest = std::isfinite(t) ? TruncateToInt(std::fmod(t, 60.0)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

std::string FormatHudGoal(float value) {
    char text[48];
    // Nine significant digits are enough to print any float so that it reads back to the same
    // value.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Writes the score, the clock and the hearts each frame to text clips found by path; a missing
// clip is skipped. The shop button is shown only in endless mode and is enabled when an upgrade is
// affordable.
void TCuravelImpl::UpdateHud() {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const bool endless = application && application->GetEndlessMode();
    const std::shared_ptr<TGameProfile> profile = GetProfile();
    const int heartsOwned = profile ? profile->GetSpecialPointCount() : 0;

    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    const auto write = [&root](const char* path, const std::string& text) {
        if (const ClipPtr clip = root ? root->FindChild(path) : nullptr)
            SetTextClipNarrow(clip, text);
    };
    write("HUD.PointCount", std::to_string(GetScore()));
    write("HUD.TimeLeft", FormatHudTime(mTimeLeft));
    // The sum is done in long long so that two large counts cannot overflow int.
    write("HUD.HeartCount", std::to_string(static_cast<long long>(mHeartsEarned) + heartsOwned));

    const std::shared_ptr<TGameBase> screen = mScreen.lock();
    const ControlPtr shop = screen ? screen->GetControl("ShopButton") : nullptr;
    if (!shop) return;
    if (!endless) {
        shop->SetVisible(false);
        return;
    }
    // Visibility and enabled state are set only when they differ, not every frame.
    if (!shop->IsVisible()) shop->SetVisible(true);
    const bool affordable = CanBuyUpgrade();
    if (shop->IsEnabled() != affordable) shop->SetEnabled(affordable);
}
