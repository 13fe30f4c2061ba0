// BaseLevelEdge: the common part of the three edges of a main level (start, win, fail): Initialize finds
// the other two edges through ManagerControllers; the screens (HUD, win screen, banner) are asked for
// through LevelPartners each time, so a screen registered late is still found.
//
// Exactly one of win and fail happens per level: each refuses to start while the other is active, and
// neither starts twice. A scene load in progress (the HUD's HasLoadScene) blocks both.
#pragma once

#include "actors/base/ActiveObject.h"

#include <platform/core/Ref.h>

class LevelStartController;
class LevelWinController;
class LevelFailController;

class BaseLevelEdge : public ActiveObject
{
public:
    void Initialize() override;

    platform::Ref<LevelWinController> WinController;
    platform::Ref<LevelStartController> StartController;
    platform::Ref<LevelFailController> FailController;

    // Every body of the loaded scenes turns kinematic and stops; movers stop (the challenge edges too).
    static void FreezeScene();
    // The banner of a level's start (every level kind): once the kit is ready, unless the boot's data
    // hides ads.
    static void ShowStartBanner();

protected:
    // True when neither edge has ended the level and no scene load is under way.
    bool MayEndLevel() const;
};
