// Stands for the level's side of the props (IPropLevelFlow): records fails, flashes and stars, and can be
// told that the win or the fail edge is already active.
#pragma once

#include "actors/base/IPropLevelFlow.h"

#include <platform/core/Component.h>

#include <vector>

namespace actors_test
{

class PropFlowFake : public platform::Component, public IPropLevelFlow
{
public:
    int fails = 0;
    bool winActive = false;
    bool failActive = false;
    std::vector<platform::Color> flashes;
    std::vector<platform::Vector3> stars;

    void ActivateLevelFail() override
    {
        ++fails;
        failActive = true;
    }
    bool IsLevelFailActive() const override { return failActive; }
    bool IsLevelWinActive() const override { return winActive; }
    void FlashColor(const platform::Color& aColor) override { flashes.push_back(aColor); }
    void ShowStars(const platform::Vector3& aPosition) override { stars.push_back(aPosition); }
};

} // namespace actors_test
