// The edges of the shooting levels (the ball levels with catapult, cores and locations) and their income.
//
// BallLevelStartController boots the level (a level scene opened alone goes through the boot scene and
// back), sets up the camera, the touch panel, the locations, the income, the cores and the side buttons,
// leaves only the HUD's restart button, and hides the lobby at the first shot. BallLevelWinController ends
// the level with the ball-level win screen 1 s later; it does not touch the save: the screen raises the
// level when it pays. BallLevelFailController ends it with the game-over screen (a development key, and a
// metal core that strikes scenery before the shot fails through the main fail edge, which this win edge
// also respects). Win and fail each happen once and exclude each other; a scene load blocks both.
// BallLevelsIncomeController pays a growing amount per egg killed (StartIncome, then + StepIncome, times
// FactorIncome), shown as a "+N" text at the egg; the texts under it are reused in turn, and without any
// the coins are counted all the same.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <vector>

class BallLevelStartController;
class BallLevelWinController;
class BallLevelFailController;
class TextPopup;

class BaseBallLevelEdge : public ActiveObject
{
public:
    void Initialize() override;

    platform::Ref<BallLevelWinController> BallWinController;
    platform::Ref<BallLevelStartController> BallStartController;
    platform::Ref<BallLevelFailController> BallFailController;

protected:
    // Neither edge (nor the main fail edge) has ended the level, and no scene load is under way.
    bool MayEndLevel() const;
};

class BallLevelStartController : public BaseBallLevelEdge
{
public:
    // Raised when a shooting level has started (the level tools wait for it, as for a main level's).
    static inline platform::Event<> EventLevelLoaded;

    float TimeScale = 1.0f;

    int LevelNumber() const { return _levelNumber; }

    void Initialize() override;
    void Activate() override;
    void NextLevel();

    void Start() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnFirstShoot();

    int _levelNumber = 1;
    platform::EventSubscription _shootSubscription = 0;
};

class BallLevelWinController : public BaseBallLevelEdge
{
public:
    static constexpr float kShowDelay = 1.0f;

    bool NeedApplodies = true;

    void Activate() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};

class BallLevelFailController : public BaseBallLevelEdge
{
public:
    static constexpr float kShowDelay = 0.5f;
    static inline int CountFailRecurring = 0;

    void Activate() override;
};

class BallLevelsIncomeController : public ActiveObject
{
public:
    float StartIncome = 20.0f;
    float StepIncome = 20.0f;
    float FactorIncome = 1.0f;

    int TotalCoinsIncome() const { return _totalCoinsIncome; }
    float NextIncome() const { return _nextIncome; }

    void Activate() override;
    void ShowPopup(const platform::Vector3& aPosition);
    // The texts leave the screen with the level (the win screen shows the total).
    void HidePopups();

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    int _totalCoinsIncome = 0;
    float _nextIncome = 0.0f;
    std::vector<platform::Ref<TextPopup>> _listPopup;
    std::size_t _indPopup = 0;
};
