/*
 * Switches a pooled row on and off, places it, and fades its two indicators. The list sets
 * Position when it fills the row and calls SetScroll each frame while the row is used; the
 * indicators serve the player's moving row.
 */
#include "shell/screens/leaderboard/LeadboardRow.h"

#include "shell/ui/WidgetTweens.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

void LeadboardRow::Awake()
{
    UIElement::Awake();
}

void LeadboardRow::SetIsUsed(bool aUsed)
{
    _isActive = aUsed;
    gameObject().SetActive(aUsed);
}

float LeadboardRow::Height()
{
    platform::UIWidget* w = Widget();
    return w ? static_cast<float>(w->height()) : 0.0f;
}

// A row at Position 1260 under an offset of -1200 lands at y 60.
void LeadboardRow::SetScroll(float aScrollY)
{
    platform::Vector3 p = transform().localPosition();
    p.y = Position + aScrollY;
    transform().SetLocalPosition(p);
}

void LeadboardRow::ShowIndicator(platform::UISprite* aSprite, platform::Tween& aSlot, bool aVisible)
{
    if (aSprite == nullptr)
        return;
    // Both directions share one slot per indicator, so the running fade is stopped before the
    // opposite one starts on the same sprite.
    aSlot.Kill();
    if (aVisible)
    {
        aSprite->gameObject().SetActive(true);
        aSlot = UIWidgetExtension::DoAlpha(*aSprite, 1.0f, 0.25f).SetEase(platform::Ease::OutSine);
    }
    else
    {
        // Hiding waits for the fade to end; the Ref covers a sprite destroyed before then.
        platform::Ref<platform::UISprite> sprite(*aSprite);
        aSlot = UIWidgetExtension::DoAlpha(*aSprite, 0.0f, 0.25f).SetEase(platform::Ease::OutSine).OnComplete([sprite] {
            if (platform::UISprite* s = sprite.Get())
                s->gameObject().SetActive(false);
        });
    }
}

void LeadboardRow::ShowUpIndicator(bool aVisible)
{
    ShowIndicator(sprUp.Get(), _tweenUpIndicator, aVisible);
}

void LeadboardRow::ShowDownIndicator(bool aVisible)
{
    ShowIndicator(sprDown.Get(), _tweenDownIndicator, aVisible);
}

// Hides at once, without a fade; the tweens are killed first so that none keeps working on a
// hidden sprite.
void LeadboardRow::HideIndicators()
{
    _tweenUpIndicator.Kill();
    _tweenDownIndicator.Kill();
    if (platform::UISprite* up = sprUp.Get())
        up->gameObject().SetActive(false);
    if (platform::UISprite* down = sprDown.Get())
        down->gameObject().SetActive(false);
}

void LeadboardRow::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("sprFlag", sprFlag);
    aVisitor.Field("lblName", lblName);
    aVisitor.Field("lblPlace", lblPlace);
    aVisitor.Field("sprUp", sprUp);
    aVisitor.Field("sprDown", sprDown);
}
