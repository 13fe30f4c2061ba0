// HatRewardPlace: the egg-and-hat display of the hat popup, and the target of the hat that flies out of
// a chest. Show resets it: the silhouette with a question mark, no hat.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

#include <memory>

namespace platform
{
class GameObject;
class Image;
class Sprite;
} // namespace platform

class HatRewardPlace : public platform::Behaviour
{
public:
    platform::Ref<platform::Image> HatTarget;
    platform::Ref<platform::Image> EggImage;
    platform::Ref<platform::Image> EggSilhouette;
    platform::Ref<platform::GameObject> QuationMark;
    platform::Ref<platform::GameObject> StarsEffect;
    platform::Ref<platform::GameObject> RaysEffect;

    void Initialize() {}
    void Show();
    void ShowQuationMark(bool aShow);
    void ShowHatImage(std::shared_ptr<platform::Sprite> aSprite);
    void ShowAllEffects();
    void StopAllEffects();
    // The silhouette fades out and the egg in over 1 s of real time.
    void ShowSilhouetteToEgg();

    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
