// Hands the selected hats to the target eggs (the wardrobe of the meta-game implements it on the egg
// controller's object). Without one the eggs stay bare.
#pragma once

#include <memory>

namespace platform
{
class Sprite;
}

class IHatProvider
{
public:
    virtual ~IHatProvider() = default;
    // The hat for the next egg; null leaves it bare.
    virtual std::shared_ptr<platform::Sprite> GetNextHat() = 0;
};
