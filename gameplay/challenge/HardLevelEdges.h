// The edges of challenge levels (the hard and epic extra levels): start, win and fail. They do what the
// main edges do with the challenge copies of the level controllers and screens and the launched challenge
// level (ChallengeDataLoaderWrapper) instead of the saved level index: no main progress, banner, hint,
// ink dialog or fail count, and analytics as one event per edge ("Start", "Complete", "Fail").
//
// The start edge, on its first frame with the boot scene loaded, takes the configured record named
// SceneName (or its scene's name) when nothing is launched; a scene with no record is one logged error
// and the way back through the hub. Opened alone it goes through the boot, which comes back to it.
//
// The win saves the level Passed in the step that decides it; its reward is paid on the first win only.
// Exactly one of win and fail happens, as on the main edges.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <string>

class HardLevelStartController;
class HardLevelWinController;
class HardLevelFailController;
class InGameHardController;
class LevelEffectController;

class BaseHardLevelEdge : public ActiveObject
{
public:
    void Initialize() override;

    platform::Ref<HardLevelWinController> WinController;
    platform::Ref<HardLevelStartController> StartController;
    platform::Ref<HardLevelFailController> FailController;

protected:
    bool MayEndLevel() const;
    // One analytics event of the launched level: its set as the id, aAction, its number as the value.
    static void Track(const char* aAction);
};

class HardLevelStartController : public BaseHardLevelEdge
{
public:
    static inline platform::Event<> EventLevelLoaded;

    std::string SceneName;
    platform::Ref<platform::GameObject> Canvas;
    float TimeScale = 1.0f;
    platform::Ref<platform::GameObject> Water;

    void Start() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;
    void LobbyHide();

private:
    platform::Routine HalfSecondStep();
#if GAME_DEVELOPMENT
    void ReadDevelopmentKeys();
#endif

    platform::EventSubscription _lobbyHide = 0;
};

class HardLevelWinController : public BaseHardLevelEdge
{
public:
    void Initialize() override;
    void Activate() override;

    // Whether the last win was the level's first (the reward is paid).
    bool FirstWin() const { return _firstWin; }

private:
    platform::Routine ShowWinLater();

    platform::Ref<LevelEffectController> _levelEffectController;
    bool _firstWin = false;
};

class HardLevelFailController : public BaseHardLevelEdge
{
public:
    void Activate() override;

private:
    platform::Routine AfterFail();
};
