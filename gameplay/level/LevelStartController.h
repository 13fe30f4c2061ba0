// LevelStartController: boots a main level scene. On its first frame, with the boot scene loaded, it
// records the level and activates the level's controllers in a fixed order: settle test, egg
// controllers, drawing (with the banner hidden at the first line's second point), tap-to-wake items;
// then it allows drawing and waking, and half a second later shows the HUD's level elements and the
// level banner. A level scene opened alone remembers itself and goes through the boot scene.
//
// Development builds read keys every frame: F fails and W wins the level while the edge is active; N
// wins and loads the next level, R restarts, at any time.
#pragma once

#include "gameplay/level/BaseLevelEdge.h"

#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Routine.h>

class LevelStartController : public BaseLevelEdge
{
public:
    // Raised when a level has started (the level screenshot tool listens).
    static inline platform::Event<> EventLevelLoaded;

    platform::Ref<platform::GameObject> Canvas;
    float TimeScale = 1.0f;
    platform::Ref<platform::GameObject> ButtonNextDebug;
    platform::Ref<platform::GameObject> Water;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    void Initialize() override;
    void Activate() override;
    void Deactivate() override;

    void LobbyHide();
    void TestDebugMode();
    void NextLevel();

    int LevelNumber() const { return _levelNumber; }

private:
    platform::Routine HalfSecondStep();
#if GAME_DEVELOPMENT
    void ReadDevelopmentKeys();
#endif

    int _levelNumber = 0;
    bool _outOfInk = false;
    platform::EventSubscription _lobbyHide = 0;
    // The developer panel whose opening shows the level skip (development builds).
    platform::Ref<platform::Component> _developerPanel;
};
