// ScreenshotsController: a developer tool (development builds only) that walks the standard levels
// FromLevel..ToLevel (1-based) and saves a resWidth x resHeight picture of each, ShotDelay seconds after
// its start, as "<configured scene name>.png" in the app's data folder.
//
// It drives the loads itself from its own counter: the player's progress in the store is left as it was
// (the level start edge's own writes are put back when the walk ends or the tool is destroyed). A
// configured name that is not a plain file name (a separator, "..", empty) gets no picture, logged; the
// walk goes on. Inactive unless ActivateOnStart. Main thread only.
#pragma once

#if GAME_DEVELOPMENT

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>

#include <optional>
#include <string>

class ScreenshotsController : public platform::Behaviour
{
public:
    bool ActivateOnStart = false;
    int FromLevel = 1;
    int ToLevel = 120;
    int resWidth = 232;
    int resHeight = 292;
    std::string filePath = "Assets/Internal Assets/LevelScreenShots/";
    std::string fileNamePreff = "L_";
    float ShotDelay = 1.0f;

    // The picture's file name for level number aLevelNumber, or none (logged) when the configuration has
    // no such level or its name is not a plain file name.
    static std::optional<std::string> ShotFileName(int aLevelNumber);

    bool Walking() const { return _subscribed; }
    int Saved() const { return _saved; }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnLevelLoaded();
    void Shot(int aLevelNumber);
    void LoadLevelNumber(int aLevelNumber);
    void Finish();
    void PutProgressBack();

    bool _subscribed = false;
    bool _walking = false;
    int _next = 1;
    int _saved = 0;
    platform::EventSubscription _subscription = 0;
    // The player's progress as the walk found it.
    int _levelIndex = 0;
    int _indLastLoadedLevel = 0;
    bool _readyForOpen = false;
};

#endif
