// WardrobeControler: hands the selected hats to the eggs one after another, in catalogue order, wrapping
// to the first row; the position (IndHatInLevel) carries over from level to level for the whole run.
#pragma once

#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>

#include <memory>

namespace platform
{
class Sprite;
}
class ShopPurchaserPreset;

class WardrobeControler : public platform::Behaviour, public IActiveObject
{
public:
    static inline int IndHatInLevel = -1;

    void Initialize() override {}
    void Activate() override {}
    void Deactivate() override {}

    // The hat for the next egg from the boot object's wardrobe catalogue; null leaves the egg bare.
    std::shared_ptr<platform::Sprite> GetNextHat();
    // The same search over a given catalogue (null: no hat).
    static std::shared_ptr<platform::Sprite> GetNextHat(const ShopPurchaserPreset* aPreset);
    // The row index the search settles on for the next egg, -1 when no hat is selected (IndHatInLevel is 0).
    static int NextHatIndex(const ShopPurchaserPreset& aPreset);
};
