/*
 * Switches the parts of a hat reward display between its hidden and revealed states. Show puts
 * everything back to the start, and its alpha values are the ones ShowSilhouetteToEgg fades from,
 * so Show has to run first for a full cross-fade. ShowHatImage and ShowAllEffects then add the hat
 * and the effects on top. The images are null-checked before use, so a display with an unassigned
 * image still runs the rest.
 */
#include "meta/popups/HatRewardPlace.h"

#include "meta/widgets/SetActive.h"
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/UiTweens.h>

void HatRewardPlace::Show()
{
    if (platform::Image* egg = EggImage.Get())
    {
        egg->gameObject().SetActive(true);
        // Active but fully transparent, so the later fade to 1 brings the egg in gradually.
        egg->SetAlpha(0.0f);
    }
    if (platform::Image* silhouette = EggSilhouette.Get())
    {
        silhouette->gameObject().SetActive(true);
        silhouette->SetAlpha(1.0f);
    }
    SetActive(QuationMark, true);
    StopAllEffects();
    if (platform::Image* hat = HatTarget.Get())
        hat->gameObject().SetActive(false);
}

void HatRewardPlace::ShowQuationMark(bool aShow)
{
    SetActive(QuationMark, aShow);
}

void HatRewardPlace::ShowHatImage(std::shared_ptr<platform::Sprite> aSprite)
{
    if (platform::Image* hat = HatTarget.Get())
    {
        // The sprite is set before the object is turned on, so the hat does not appear with its
        // previous picture.
        hat->SetSprite(std::move(aSprite));
        hat->gameObject().SetActive(true);
    }
}

void HatRewardPlace::ShowAllEffects()
{
    SetActive(StarsEffect, true);
    SetActive(RaysEffect, true);
}

void HatRewardPlace::StopAllEffects()
{
    SetActive(StarsEffect, false);
    SetActive(RaysEffect, false);
}

void HatRewardPlace::ShowSilhouetteToEgg()
{
    platform::Image* egg = EggImage.Get();
    platform::Image* silhouette = EggSilhouette.Get();
    if (egg)
        egg->gameObject().SetActive(true);
    if (silhouette)
        silhouette->gameObject().SetActive(true);
    if (egg)
        platform::DoFade(*egg, 1.0f, 1.0f).SetUpdate(true);
    if (silhouette)
        platform::DoFade(*silhouette, 0.0f, 1.0f).SetUpdate(true);
}

void HatRewardPlace::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("HatTarget", HatTarget);
    aVisitor.Field("EggImage", EggImage);
    aVisitor.Field("EggSilhouette", EggSilhouette);
    aVisitor.Field("QuationMark", QuationMark);
    aVisitor.Field("StarsEffect", StarsEffect);
    aVisitor.Field("RaysEffect", RaysEffect);
}
