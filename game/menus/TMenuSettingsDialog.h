#pragma once
// The options dialog: music and effects volumes, custom cursors, screen
// mode, expert difficulty and tutorials. Every change applies at once so
// the player hears and sees it; No (and Credits) puts back what the dialog
// found when it opened, Yes keeps the changes, saves the current profile
// and reports each changed setting. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "game/shell/TMenuBase.h"

class TApplication;
class TGameProfile;

class TMenuSettingsDialog : public TMenuBase {
public:
    // Where the settings events go; the framework's event hook by default.
    using EventReporter = std::function<void(const std::string&, const std::string&)>;

    // The registry's factory.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    // Outside a game started from the main menu the profile is saved once
    // more, so volumes and cursor choice left by the dialog reach its file.
    ~TMenuSettingsDialog() override;

    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    void OnCheckChanged(const ControlPtr& control) override;
    void OnSliderChanged(const ControlPtr& control) override;
    void OnControlChanged(const ControlPtr& control) override;
    void OnKeyDown(int key) override;

    // The value as a whole percent in the "Text" and "TextShadow" clips two
    // parents above the slider's clip.
    virtual void ShowSliderPercent(const ControlPtr& slider, float value);
    // Keeps the settings, saves, reports and closes.
    virtual void Accept();
    // Restores the settings found at set-up and closes, without saving.
    virtual void Cancel();

    void SetEventReporter(EventReporter reporter) { mReportEvent = std::move(reporter); }

    // ⌊value × 100 + 0.5⌋ followed by "%".
    static std::string FormatPercent(float value);

private:
    std::shared_ptr<TApplication> GetGameApplication() const;
    std::shared_ptr<TGameProfile> GetGameProfile() const;
    void Report(const std::string& parameters) const;
    void Close();
    // Checked means tutorials are shown.
    bool TutorialSkipChosen() const;

    float mSoundVolumeAtOpen = 0.0f;
    float mMusicVolumeAtOpen = 0.0f;
    bool mFullscreenAtOpen = false;
    bool mCustomCursorsAtOpen = false;
    bool mExpertAtOpen = false;
    bool mTutorialsSkippedAtOpen = false;
    ControlPtr mMusicSlider;
    ControlPtr mSoundSlider;
    ControlPtr mFullscreenBox;
    ControlPtr mCursorBox;
    ControlPtr mDifficultyBox;
    ControlPtr mTutorialBox;
    ControlPtr mFullscreenLabel;
    ControlPtr mCursorLabel;
    ControlPtr mDifficultyLabel;
    ControlPtr mTutorialLabel;
    EventReporter mReportEvent;
};
