// LevelStars: a row of stars that open one by one; every ShowStars replays each open star's effect and sound.
#pragma once

#include <platform/audio/AudioSource.h>
#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/render/ParticleSystem.h>

#include <vector>

class LevelStars : public platform::Behaviour
{
public:
    struct StarsImage
    {
        platform::Ref<platform::GameObject> StarClose;
        platform::Ref<platform::GameObject> StarOpen;
        platform::Ref<platform::ParticleSystem> OpenEffect;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    std::vector<StarsImage> ListStarsImage;
    platform::Ref<platform::AudioSource> SoundShow;

    // aDelay is not used: the stars open at once.
    void ShowStars(int aCountStars, float aDelay);
    void ShowStar(StarsImage& aStar, bool aIsOpen);
    void Hide();

    // Opened stars whose effect was played, since the object was made (tests).
    int EffectsPlayed() const { return _effectsPlayed; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    int _effectsPlayed = 0;
};
