// LevelEffectController: the level's celebration and flash effects. The win screen switches WinEffect on;
// the win edge plays a random emoji (never the same twice in a row); the good egg's death and the
// target ups flash the screen in a colour.
#pragma once

#include "actors/base/ActiveObject.h"

#include <framework/ZilRandom.h>
#include <platform/core/GameObject.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>
#include <platform/data/TemplateRef.h>

#include <memory>
#include <vector>

namespace platform
{
class ParticleSystem;
class SpriteRenderer;
} // namespace platform

class LevelEffectController : public ActiveObject
{
public:
    platform::Ref<platform::GameObject> WinEffect;
    std::vector<platform::Ref<platform::ParticleSystem>> EmojiListEffect;
    platform::TemplateRef StartEffect;
    // A full-screen sprite that flashes in the asked colour and fades out.
    platform::Ref<platform::SpriteRenderer> FlashColorEffect;

    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

    void ShowWinEffect();
    void ShowRandomEmoji();
    void ShowStarsffect(const platform::Vector3& aPos);
    void ShowFlashCollorEffect(const platform::Color& aColor);

private:
    int NextEmoji();

    std::vector<int> _pool; // the emoji indices not drawn yet
    int _last = -1;
};
