// EggLevelFlow: the level's answer to the egg controllers (IEggLevelFlow). The egg deaths decide the
// settle test's mode or the immediate win; a good egg's death flashes red and fails the level. One per
// level scene, beside the edges.
#pragma once

#include "actors/base/IPropLevelFlow.h"
#include "actors/eggs/IEggLevelFlow.h"

#include <platform/core/Behaviour.h>

class EggLevelFlow : public platform::Behaviour, public IEggLevelFlow, public IPropLevelFlow
{
public:
    // The props' side: ragdolls, pendulums and targets.
    void ActivateLevelFail() override;
    bool IsLevelWinActive() const override;
    void FlashColor(const platform::Color& aColor) override;
    void ShowStars(const platform::Vector3& aPosition) override;

    void StartTestLevelFail() override;
    void StartTestLevelWin() override;
    bool IsLevelFailActive() const override;
    void StopLevelForWin() override;
    void ActivateLevelWin() override;
    void FailByGoodEgg() override;
};
