// WardrobeHats: put beside the level's EggController; hands the eggs the wardrobe's selected hats
// (WardrobeControler's rotation) through the actors' hat-provider seam.
#pragma once

#include "actors/eggs/IHatProvider.h"
#include "meta/catalogue/WardrobeControler.h"

class WardrobeHats : public WardrobeControler, public IHatProvider
{
public:
    std::shared_ptr<platform::Sprite> GetNextHat() override { return WardrobeControler::GetNextHat(); }
};
