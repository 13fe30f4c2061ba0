// BonusProgressController: the boss-progress screen. It shows how far the current level lies between the
// last boss level ("Boss_" scenes of the configured list, BonusProgressPreset) and the next one, as a
// filling bar with a percentage, and opens the medal once the bar is full. No screen of the game opens it.
//
// Level numbers are 1-based positions in the configured list. Standing on a boss level, the way counted is
// the one from it to the next boss. The bar's percentage is rounded half to even. Main thread only.
#pragma once

#include "shell/registry/IControllerUI.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/tween/Tween.h>

#include <functional>
#include <string>
#include <utility>

namespace platform
{
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;
class Sprite;
class Text;
} // namespace platform

// The screen's view: a plain marker that the controller shows and hides.
class BonusProgressView : public platform::Behaviour
{
};

class BonusProgressController : public platform::Behaviour, public IControllerUI
{
public:
    platform::Ref<platform::Text> TextYourRate;
    platform::Ref<platform::Text> TextPercent;
    platform::Ref<platform::Image> ImageMedal;
    platform::Ref<platform::Image> SpriteLock;
    platform::Ref<platform::Image> SpriteProgress;
    platform::Ref<platform::ParticleSystem> OpenEffect;
    platform::Ref<platform::ParticleSystem> LoopEffect;
    platform::Ref<platform::AudioSource> SoundOpenEffect;

    void OnFlintboxInitialize() override {}
    void Initialize() override;
    void Show() override;
    void Hide() override;

    void SetProgress(float aValue);
    void ShowNextProgress(float aValue);
    void SetStatus(const std::string& aText);
    // Only hides both effects; the arguments are not used.
    void ShowCurrentState(const std::string& aText, std::shared_ptr<platform::Sprite> aSprite);
    void OpenMedal();
    BonusProgressController& OnFillOver(std::function<void(float)> aCallback);

    // (from, to) of the bar for the level number aLevelNumber: the share of the way between the bosses
    // around it before and after this level.
    static std::pair<float, float> Progress(int aLevelNumber);
    bool MedalOpened() const { return _medalOpened; }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void WritePercent(float aValue);

    platform::Ref<platform::GameObject> _view;
    std::function<void(float)> _callbackFillOver;
    platform::Tween _fill;
    platform::Tween _percent;
    bool _medalOpened = false;
};
