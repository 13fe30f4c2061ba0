/*
 * Keeps one chest's state, look and reward display, while the ChestPopupController above it
 * decides what happens. A click is only forwarded to the popup; Open then plays the clip, and its
 * end comes back through OnChestOpened, which tells the popup once. Initialize must run first,
 * since it finds the animator and records the label's start position; Activate then resets the
 * chest for a new round. IsOpen blocks clicks and the ad mark, and _opening lets one end-of-clip
 * report through.
 */
#include "meta/popups/Chest.h"

#include "meta/widgets/SetActive.h"
#include "meta/popups/ChestPopupController.h"

#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/anim/Animator.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/UiTweens.h>

namespace
{
// How far the "+coins" label rises, in canvas units.
constexpr float kLabelRise = 70.0f;
} // namespace

void Chest::Awake()
{
    RegisterMessage("OnClick", [this] { OnClick(); });
    RegisterMessage("OnChestOpened", [this] { OnChestOpened(); });
}

void Chest::Initialize()
{
    _animator = gameObject().GetComponent<platform::Animator>();
    if (platform::Animator* animator = _animator.Get())
        animator->SetSpeed(0.0f);
    if (platform::Transform* label = RewardCoinsPopup.Get())
    {
        // The start is kept in the space the label is later moved in: the anchored position for a
        // RectTransform, else the local position. Activate and ShowCoinsPopup return to it, so
        // repeated rises do not add up.
        _labelStart = label->localPosition();
        if (const platform::RectTransform* rect = platform::RectTransform::Of(label->gameObject()))
            _labelStart = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0.0f};
        label->gameObject().SetActive(false);
    }
}

// Without an animator or the named state this does nothing, so the chest works without clips; the
// speed then stays as it was.
void Chest::PlayState(const char* aState, float aSpeed)
{
    platform::Animator* animator = _animator.Get();
    if (!animator || !animator->HasState(aState))
        return;
    animator->SetSpeed(aSpeed);
    animator->Play(aState);
}

// Clears everything the last round left: a running label tween, the reward, the looks and the ad
// mark. The animator is left stopped; Idle sets it going.
void Chest::Activate()
{
    _opening = false;
    if (platform::Transform* label = RewardCoinsPopup.Get())
    {
        platform::Tweens::Kill(label);
        if (platform::RectTransform* rect = platform::RectTransform::Of(label->gameObject()))
            rect->anchoredPosition = {_labelStart.x, _labelStart.y};
        else
            label->SetLocalPosition(_labelStart);
        label->SetLocalScale(platform::Vector3(1.0f));
        label->gameObject().SetActive(false);
    }
    if (platform::Animator* animator = _animator.Get())
        animator->SetSpeed(0.0f);
    IsOpen = false;
    HatName.clear();
    Reward = RewardType::Coins;
    CoinsRewardValue = 0;
    SetActive(ClosedLook, true);
    SetActive(OpenLook, false);
    HideCoinsRewardImage();
    if (platform::Text* text = TextCoinsRewarded.Get())
        text->gameObject().SetActive(false);
    HideHatRewardImage();
    SetAdMode(false);
    ShowRedPlast(false);
}

void Chest::Idle()
{
    PlayState("Chest_Idle", 1.0f);
    SetActive(EffectIdle, !IsOpen);
}

void Chest::Open()
{
    // Both flags are set before the clip starts: IsOpen turns away further clicks, and _opening
    // must be true for OnChestOpened to be accepted. When the state exists, the popup hears of the
    // opening just through the clip's OnChestOpened event, so a replacement clip has to raise it.
    IsOpen = true;
    _opening = true;
    SetActive(EffectIdle, false);
    SetActive(ClosedLook, false);
    SetActive(OpenLook, true);
    SetAdMode(false);
    platform::Animator* animator = _animator.Get();
    if (animator && animator->HasState("Chest_Open"))
    {
        PlayState("Chest_Open", 1.0f);
        return;
    }
    if (!_warnedNoClip)
    {
        _warnedNoClip = true;
        A::Error("Chest: " + gameObject().Path() + " has no animator state \"Chest_Open\"; it opens without it");
    }
    // Stands in for the clip's event, so the popup is still told when there is no clip.
    Delay::Second(*this, kMissingOpenClip, [this] { OnChestOpened(); }, true);
}

void Chest::OnChestOpened()
{
    // Once per opening: a clip event raised again (a looping clip, a replay) changes nothing.
    if (!_opening)
        return;
    // Cleared before the popup is told, so a repeated event during that call is ignored too.
    _opening = false;
    if (ChestPopupController* popup = gameObject().GetComponentInParent<ChestPopupController>(true))
        popup->OnChestOpened(*this);
}

void Chest::Close()
{
    // Shut again after its reward; it still counts as opened.
    PlayState("Chest_Close", 1.0f);
    SetActive(EffectIdle, false);
    SetAdMode(false);
}

void Chest::Deactivate()
{
    // Together these cancel an opening in progress: StopAllRoutines drops the delayed report of a
    // chest without a clip, and the cleared flag rejects a late clip event. Speed 0 then holds the
    // idle pose.
    _opening = false;
    StopAllRoutines();
    PlayState("Chest_Idle", 0.0f);
    IsOpen = false;
    SetActive(EffectIdle, false);
}

// Rise and scale run side by side for 1 s. A label starting at y 20 climbs to 90, reaching full
// size at 0.5 s and shrinking back to nothing by the end, when it is switched off.
void Chest::ShowCoinsPopup()
{
    platform::Transform* label = RewardCoinsPopup.Get();
    if (!label)
        return;
    platform::Tweens::Kill(label);
    label->gameObject().SetActive(true);
    label->SetLocalScale(platform::Vector3(0.0f));
    platform::Tween rise;
    if (platform::RectTransform* rect = platform::RectTransform::Of(label->gameObject()))
    {
        rect->anchoredPosition = {_labelStart.x, _labelStart.y};
        rise = platform::DoAnchorPos(*rect, {_labelStart.x, _labelStart.y + kLabelRise}, 1.0f);
    }
    else
    {
        label->SetLocalPosition(_labelStart);
        rise = platform::DoLocalMoveY(*label, _labelStart.y + kLabelRise, 1.0f);
    }
    // Both tweens are given the label as target so that Tweens::Kill(label), here and in Activate,
    // stops them together.
    rise.SetEase(platform::Ease::OutSine).SetTarget(label);
    platform::Ref<platform::Transform> ref(label);
    platform::Tweens::Sequence()
        .Append(platform::DoScale(*label, 1.0f, 0.5f).SetEase(platform::Ease::OutSine))
        .Append(platform::DoScale(*label, 0.0f, 0.5f).SetEase(platform::Ease::OutSine))
        .AppendCallback([ref] {
            if (platform::Transform* t = ref.Get())
                t->gameObject().SetActive(false);
        })
        .SetTarget(label);
}

void Chest::SetAdMode(bool aAdMode)
{
    // An open chest cannot enter ad mode: SetAdMode(true) after Open leaves IsAdMode false and the
    // image hidden.
    IsAdMode = aAdMode && !IsOpen;
    SetActive(AdImage, IsAdMode);
}

// Shows the reward but pays nothing: 250 gives the text "+250". HatName keeps its old value here,
// as CoinsRewardValue does in the hat overload, so check Reward before reading either.
void Chest::PutReward(int aCoins)
{
    Reward = RewardType::Coins;
    CoinsRewardValue = aCoins;
    SetActive(CoinsRewardImage, true);
    HideHatRewardImage();
    if (platform::Text* text = TextCoinsRewarded.Get())
    {
        text->SetText("+" + std::to_string(aCoins));
        text->gameObject().SetActive(true);
    }
}

void Chest::PutReward(std::shared_ptr<platform::Sprite> aSprite, const std::string& aName)
{
    Reward = RewardType::Hat;
    HatName = aName;
    HideCoinsRewardImage();
    if (platform::Text* text = TextCoinsRewarded.Get())
        text->gameObject().SetActive(false);
    if (platform::Image* hat = HatRewardImage.Get())
    {
        hat->SetSprite(std::move(aSprite));
        hat->gameObject().SetActive(true);
    }
}

void Chest::HideCoinsRewardImage()
{
    SetActive(CoinsRewardImage, false);
}

void Chest::HideHatRewardImage()
{
    if (platform::Image* hat = HatRewardImage.Get())
        hat->gameObject().SetActive(false);
}

void Chest::ShowRedPlast(bool aShow)
{
    SetActive(BackHatRedPlast, aShow);
}

void Chest::OnClick()
{
    if (IsOpen)
        return;
    // The chest does not open itself; without a popup above it the click has no effect.
    if (ChestPopupController* popup = gameObject().GetComponentInParent<ChestPopupController>(true))
        popup->OnChestSelected(*this);
}

void Chest::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ClosedLook", ClosedLook);
    aVisitor.Field("OpenLook", OpenLook);
    aVisitor.Field("CoinsRewardImage", CoinsRewardImage);
    aVisitor.Field("HatRewardImage", HatRewardImage);
    aVisitor.Field("AdImage", AdImage);
    aVisitor.Field("TextCoinsRewarded", TextCoinsRewarded);
    aVisitor.Field("BackHatRedPlast", BackHatRedPlast);
    aVisitor.Field("EffectIdle", EffectIdle);
    aVisitor.Field("RewardCoinsPopup", RewardCoinsPopup);
}
