#include "meta/popups/Chest.h"

#include "meta/popups/ChestPopupController.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>

namespace
{
void SetActive(const platform::Ref<platform::GameObject>& aObject, bool aActive)
{
    if (platform::GameObject* go = aObject.Get())
        go->SetActive(aActive);
}
} // namespace

void Chest::Awake()
{
    RegisterMessage("OnClick", [this] { OnClick(); });
}

void Chest::Activate()
{
    IsOpen = false;
    HatName.clear();
    Reward = RewardType::Coins;
    CoinsRewardValue = 0;
    SetActive(ClosedLook, true);
    SetActive(OpenLook, false);
    HideCoinsRewardImage();
    HideHatRewardImage();
    SetAdMode(false);
    ShowRedPlast(false);
}

void Chest::Idle()
{
    SetActive(EffectIdle, !IsOpen);
}

void Chest::Open()
{
    IsOpen = true;
    SetActive(EffectIdle, false);
    SetActive(ClosedLook, false);
    SetActive(OpenLook, true);
    SetAdMode(false);
}

void Chest::Close()
{
    // Shut again after its reward; it still counts as opened.
    SetActive(EffectIdle, false);
    SetAdMode(false);
}

void Chest::Deactivate()
{
    IsOpen = false;
    SetActive(EffectIdle, false);
}

void Chest::SetAdMode(bool aAdMode)
{
    IsAdMode = aAdMode && !IsOpen;
    SetActive(AdImage, IsAdMode);
}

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
    if (platform::Image* hat = HatRewardImage.Get())
    {
        hat->SetSprite(std::move(aSprite));
        hat->gameObject().SetActive(true);
    }
}

void Chest::HideCoinsRewardImage()
{
    SetActive(CoinsRewardImage, false);
    if (platform::Text* text = TextCoinsRewarded.Get())
        text->gameObject().SetActive(false);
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
}
