// EggGoodController: watches the level's good eggs; the first good egg's death fails the level (red
// flash, then the fail edge through IEggLevelFlow). Later deaths do nothing more.
#pragma once

#include "actors/eggs/IEggLevelFlow.h"
#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <vector>

class EggGood;
class ShakeTransform;

class EggGoodController : public platform::Behaviour, public IActiveObject
{
public:
    const std::vector<platform::Ref<EggGood>>& ListEggs() const { return _listEggs; }
    // Good eggs still listed (destroyed ones not counted).
    int LiveCount() const;
    bool HasDied() const { return _hasDied; }

    // Only Activate carries behaviour; the level flow calls nothing else.
    void Initialize() override {}
    void Activate() override;
    void Deactivate() override {}

    // At a win: every listed good egg laughs.
    void PlayEggLaunch();

    void OnDestroy() override;

private:
    void OnEggEventDie(EggGood* aEgg);

    std::vector<platform::Ref<EggGood>> _listEggs;
    platform::Ref<ShakeTransform> _shaker;
    platform::EventSubscription _dieSubscription = 0;
    bool _hasDied = false;
};

// The level's IEggLevelFlow, or null (one warning per caller).
IEggLevelFlow* FindEggLevelFlow();
// The shaker on the main camera, or null.
ShakeTransform* FindCameraShaker();

// The challenge levels' copy of the good eggs' watch.
class HardEggGoodController : public EggGoodController
{
};
