/*
 * Switches ready-made effect objects on and spawns one from a template, each on request. Every
 * reference is checked before use, so an effect left unset in the level simply does not show. The
 * emoji choice keeps state between calls: NextEmoji draws indices from _pool and remembers the
 * latest in _last, and Start resets both.
 */
#include "gameplay/level/LevelEffectController.h"

#include <platform/data/FieldVisitor.h>
#include <algorithm>
#include <platform/data/Instantiate.h>
#include <platform/render/ParticleSystem.h>
#include <platform/render/SpriteRenderer.h>
#include <platform/tween/Tween.h>

using namespace platform;

void LevelEffectController::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("WinEffect", WinEffect);
    aVisitor.Field("EmojiListEffect", EmojiListEffect);
    aVisitor.Field("StartEffect", StartEffect);
    aVisitor.Field("FlashColorEffect", FlashColorEffect);
}

void LevelEffectController::Start()
{
    _pool.clear();
    _last = -1;
}

void LevelEffectController::ShowWinEffect()
{
    if (GameObject* effect = WinEffect.Get())
        effect->SetActive(true);
}

// Draws without replacement and refills the pool only once it is empty, leaving out the index
// drawn last. With 3 emojis drawn as 0, 1, 2 the refill is {0, 1}, so 2 cannot follow itself. A
// single emoji is exempt, otherwise its pool would stay empty. Returns -1 for an empty list.
int LevelEffectController::NextEmoji()
{
    const int count = static_cast<int>(EmojiListEffect.size());
    if (count <= 0)
        return -1;
    if (_pool.empty())
        for (int i = 0; i < count; ++i)
            if (count == 1 || i != _last)
                _pool.push_back(i);
    const int size = static_cast<int>(_pool.size());
    // The min keeps the index inside the pool even if the random value is exactly 1: with size 3,
    // 3 becomes 2.
    const int at = std::min(size - 1, static_cast<int>(ZilRandom::Value() * static_cast<float>(size)));
    _last = _pool[static_cast<size_t>(at)];
    _pool.erase(_pool.begin() + at);
    return _last;
}

void LevelEffectController::ShowRandomEmoji()
{
    const int index = NextEmoji();
    if (index < 0)
        return;
    if (ParticleSystem* emoji = EmojiListEffect[static_cast<size_t>(index)].Get())
    {
        emoji->gameObject().SetActive(true);
        emoji->Play();
    }
}

void LevelEffectController::ShowStarsffect(const Vector3& aPos)
{
    if (!StartEffect)
        return;
    if (GameObject* copy = Instantiate(StartEffect, &transform()))
    {
        copy->transform().SetPosition(aPos);
        if (auto* particles = copy->GetComponentInChildren<ParticleSystem>())
            particles->Play();
    }
}

void LevelEffectController::ShowFlashCollorEffect(const Color& aColor)
{
    SpriteRenderer* flash = FlashColorEffect.Get();
    if (!flash)
        return;
    flash->gameObject().SetActive(true);
    flash->color = aColor;
    // An earlier fade still running would go on writing alpha against the new one, so it is killed
    // first. The new fade holds a Ref because the sprite may be gone before the 0.5 s are over.
    Tweens::Kill(flash);
    Tweens::Float(aColor.a, 0.0f, 0.5f, [flash = Ref<SpriteRenderer>(flash)](float aAlpha) {
        if (SpriteRenderer* s = flash.Get())
            s->color.a = aAlpha;
    }).SetTarget(flash);
}
