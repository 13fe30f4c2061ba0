/*
 * Opens the first stars of a row and closes the rest, with an effect and a sound for each star
 * opened.
 */
#include "meta/hub/LevelStars.h"

#include <platform/data/FieldVisitor.h>

void LevelStars::StarsImage::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("StarClose", StarClose);
    aVisitor.Field("StarOpen", StarOpen);
    aVisitor.Field("OpenEffect", OpenEffect);
}

void LevelStars::ShowStars(int aCountStars, float)
{
    gameObject().SetActive(true);
    // Closing every star first clears a higher count left by an earlier call; closing plays
    // nothing.
    for (StarsImage& star : ListStarsImage)
        ShowStar(star, false);
    // With 3 stars in the list a count of 5 opens 3, and a count of 0 or less opens none.
    for (int i = 0; i < aCountStars && i < static_cast<int>(ListStarsImage.size()); ++i)
        ShowStar(ListStarsImage[static_cast<size_t>(i)], true);
}

void LevelStars::ShowStar(StarsImage& aStar, bool aIsOpen)
{
    if (platform::GameObject* open = aStar.StarOpen.Get())
        open->SetActive(aIsOpen);
    if (platform::GameObject* closed = aStar.StarClose.Get())
        closed->SetActive(!aIsOpen);
    if (!aIsOpen)
        return;
    // Counts the opening even when the star has no OpenEffect.
    ++_effectsPlayed;
    if (platform::ParticleSystem* effect = aStar.OpenEffect.Get())
        effect->Play();
    if (platform::AudioSource* sound = SoundShow.Get())
        sound->Play();
}

void LevelStars::Hide()
{
    gameObject().SetActive(false);
}

void LevelStars::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ListStarsImage", ListStarsImage);
    aVisitor.Field("SoundShow", SoundShow);
}
