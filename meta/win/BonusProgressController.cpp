/*
 * Animates a bar and its percentage from the share of the way before a level to the share after
 * it, and opens a medal when the bar ends full. Show gets both shares from Progress, sets the
 * first, and after a delay registers a callback and starts two tweens, whose fill completion leads
 * to OpenMedal. The tween starts from the bar's own fill, so SetProgress must come before
 * ShowNextProgress.
 */
#include "meta/win/BonusProgressController.h"

#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/render/ParticleSystem.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/Graphic.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kSender = "[BonusProgressController]";
constexpr float kFillSeconds = 1.0f;
constexpr float kShowDelaySeconds = 1.0f;

void SetEffect(const platform::Ref<platform::ParticleSystem>& aEffect, bool aActive)
{
    if (platform::ParticleSystem* effect = aEffect.Get())
        effect->gameObject().SetActive(aActive);
}
} // namespace

void BonusProgressController::Initialize()
{
    if (BonusProgressView* view = gameObject().GetComponentInChildren<BonusProgressView>(true))
    {
        _view = platform::Ref<platform::GameObject>(&view->gameObject());
        view->gameObject().SetActive(false);
    }
    gameObject().SetActive(true);
}

std::pair<float, float> BonusProgressController::Progress(int aLevelNumber)
{
    const GameData* data = GameData::Current();
    const BonusProgressPreset* bosses = data ? data->BonusProgressPreset.Get() : nullptr;
    // Without game data, a preset or a boss level the bar is empty and stays so: (0, 0).
    if (bosses == nullptr || !bosses->BossLevelExist)
        return {0.0f, 0.0f};
    // With bosses at 5 and 10, level 7 gives a = 5, b = 10 and a span of 5, so the bar goes from
    // 2/5 to 3/5. Level 5 finds itself twice, searches again from 6 and gets 0 to 1/5. Level 9
    // ends at 5/5 = 1, which opens the medal.
    const int a = bosses->GetLastLevelBonusItem(aLevelNumber).first;
    int b = bosses->GetNextLevelBonusItem(aLevelNumber).first;
    // On a boss level both searches find it: the way that counts is the one to the next boss.
    if (b <= a)
        b = bosses->GetNextLevelBonusItem(aLevelNumber + 1).first;
    // With no later boss the bar stands full; this return also keeps the divisor below above zero.
    if (b <= a)
        return {1.0f, 1.0f};
    const float span = static_cast<float>(b - a);
    return {static_cast<float>(aLevelNumber - a) / span, static_cast<float>(aLevelNumber - a + 1) / span};
}

void BonusProgressController::Show()
{
    // The converted index is zero-based while Progress counts from 1, hence the + 1.
    const int k = LevelManager::ConvertGameLevelIndexToRealIndex(SaveBoxLoader::Load().levelIndex) + 1;
    const auto [from, to] = Progress(k);
    SetProgress(from);
    _medalOpened = false;
    // The init-capture is there because a C++17 lambda cannot capture a structured binding by
    // name.
    Delay::Second(*this, kShowDelaySeconds, [this, to = to] {
        OnFillOver([this](float aReached) {
            if (aReached >= 1.0f)
                OpenMedal();
        });
        ShowNextProgress(to);
    });
    if (platform::GameObject* view = _view.Get())
        view->SetActive(true);
}

void BonusProgressController::Hide()
{
    if (platform::GameObject* view = _view.Get())
        view->SetActive(false);
    SetEffect(OpenEffect, false);
    SetEffect(LoopEffect, false);
    if (_fill.IsActive())
        _fill.Kill();
    if (_percent.IsActive())
        _percent.Kill();
}

void BonusProgressController::WritePercent(float aValue)
{
    // A share of 0.999 reads 100%, where the cast alone would cut 99.9 down to 99.
    if (platform::Text* text = TextPercent.Get())
        text->SetText(std::to_string(static_cast<int>(std::nearbyint(aValue * 100.0f))) + "%");
}

void BonusProgressController::SetProgress(float aValue)
{
    const float v = std::clamp(aValue, 0.0f, 1.0f);
    if (platform::Image* bar = SpriteProgress.Get())
        bar->SetFillAmount(v);
    WritePercent(v);
}

void BonusProgressController::ShowNextProgress(float aValue)
{
    const float v = std::clamp(aValue, 0.0f, 1.0f);
    platform::Image* bar = SpriteProgress.Get();
    const float start = bar ? bar->fillAmount() : 0.0f;
    // Both old tweens go first, or the old and new pairs would write the same bar and text.
    if (_fill.IsActive())
        _fill.Kill();
    if (_percent.IsActive())
        _percent.Kill();
    platform::Ref<platform::Image> barRef(bar);
    _fill = platform::Tweens::Float(start, v, kFillSeconds,
                                    [barRef](float aFill) {
                                        if (platform::Image* image = barRef.Get())
                                            image->SetFillAmount(aFill);
                                    })
                .SetEase(platform::Ease::OutSine)
                .OnComplete([this, v] {
                    // Moved out and cleared before the call, so a callback runs once and may
                    // register a successor without it being wiped. It receives the clamped target
                    // v, not the last tweened value, so the test against 1 in Show is exact.
                    auto callback = std::move(_callbackFillOver);
                    _callbackFillOver = nullptr;
                    if (callback)
                        callback(v);
                });
    _percent = platform::Tweens::Float(start, v, kFillSeconds, [this](float aValue) { WritePercent(aValue); });
}

void BonusProgressController::SetStatus(const std::string& aText)
{
    if (platform::Text* text = TextYourRate.Get())
        text->SetText(aText);
}

void BonusProgressController::ShowCurrentState(const std::string& /*aText*/, std::shared_ptr<platform::Sprite> /*aSprite*/)
{
    SetEffect(OpenEffect, false);
    SetEffect(LoopEffect, false);
}

void BonusProgressController::OpenMedal()
{
    _medalOpened = true;
    if (platform::Image* lock = SpriteLock.Get())
        lock->gameObject().SetActive(false);
    SetEffect(OpenEffect, true);
    SetEffect(LoopEffect, true);
    if (platform::AudioSource* sound = SoundOpenEffect.Get())
        sound->Play();
}

BonusProgressController& BonusProgressController::OnFillOver(std::function<void(float)> aCallback)
{
    _callbackFillOver = std::move(aCallback);
    return *this;
}

void BonusProgressController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TextYourRate", TextYourRate);
    aVisitor.Field("TextPercent", TextPercent);
    aVisitor.Field("ImageMedal", ImageMedal);
    aVisitor.Field("SpriteLock", SpriteLock);
    aVisitor.Field("SpriteProgress", SpriteProgress);
    aVisitor.Field("OpenEffect", OpenEffect);
    aVisitor.Field("LoopEffect", LoopEffect);
    aVisitor.Field("SoundOpenEffect", SoundOpenEffect);
}
