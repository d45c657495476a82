#pragma once
// The game's progress keys in the current player profile: levels, stages,
// points and hearts (kept apart for endless play), difficulty and tutorial
// flags. Every getter defaults to 0, 0.0 or false.
//
// The profile list shows "CurrentLevel", "CurrentStage" and "PointCount": the
// level reached, the stage reached in it and the points banked over the
// career's levels. Every save of the profile follows a start or stop of its
// timer or OnBeforeSave, and each of them writes the three.
#include <string>

#include "game/shell/TProfile.h"

class TGameProfile : public TProfile {
public:
    // The trophies load after the timer starts and store before it stops;
    // both write the listed progress.
    void StartPlayingTimer() override;
    void StopPlayingTimer() override;
    // Also the current level's points, the hearts and the progress at 0.
    void InitNewProfile() override;
    // Stores the trophies and the listed progress.
    void OnBeforeSave() override;

    virtual void SetLevel(int level);
    virtual int GetLevel();
    virtual void SetLevelStage(int level, int stage);
    virtual int GetLevelStage(int level);
    // The points of the application's current level.
    virtual void SetCurrentLevelPoints(int points);
    virtual int GetCurrentLevelPoints();
    virtual void SetLevelPoints(int points, int level);
    virtual int GetLevelPoints(int level);
    // The heart balance.
    virtual void SetSpecialPointCount(int count);
    virtual int GetSpecialPointCount();
    virtual void SetProgress(float progress);
    virtual float GetProgress();
    virtual void SetExpertMode(bool expert);
    virtual bool GetExpertMode();
    virtual bool GetTutorialSkipped(const std::string& tutorialId);
    virtual void SetTutorialFlags(const std::string& tutorialId, bool skip, bool asked);
    virtual bool GetTutorialAsked(const std::string& tutorialId);
    virtual bool GetAllTutorialsSkipped();
    virtual void SetAllTutorialsFlags(bool skip, bool asked);
    virtual bool GetAllTutorialsAsked();
    virtual bool GetDifficultySelected();
    virtual void SetDifficultySelected(bool selected);

    void SetStageExpert(int level, int stage, bool expert);
    bool GetStageExpert(int level, int stage);
    void SetStageComplete(int level, int stage, bool complete);
    void SetSpecialStageVisited(bool visited);
    bool GetSpecialStageVisited();
    void SetSpecialStageMinimumPoints(int points);
    int GetSpecialStageMinimumPoints();
    void SetExpertInRow(int count);
    int GetExpertInRow();
    void SetExpertInRowAsked(bool asked);
    bool GetExpertInRowAsked();
    void SetRateMyAppStage(int stage);

private:
    bool IsEndless() const;
    int CurrentLevel() const;
    std::string LevelPointsKey(int level) const;
    std::string SpecialPointsKey() const;
    // The sum of the career levels' banks, whatever the endless flag.
    int CareerPoints() const;
    void StoreListedProgress();
};
