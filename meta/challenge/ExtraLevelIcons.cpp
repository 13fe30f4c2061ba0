/*
 * Fills the icons of the extra-level columns with their level's values, switches their content
 * blocks by mode and announces taps. A selector calls SetData first and Show afterwards with the
 * mode from the save; the icon itself neither loads nor saves. On a tap the event hands over the
 * icon's pointer, and the listener reads the mode, index and prices back from it. The shared code
 * reaches the blocks through virtual functions, so it works for both kinds of icon.
 */
#include "meta/challenge/ExtraLevelIcons.h"

#include "meta/widgets/MetaSound.h"

#include <framework/A.h>
#include <platform/core/Transform.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>

// Used by both item types to visit their Mode field. The length is repeated in the header's extern
// declaration, so adding a mode means changing both.
const platform::EnumEntry<LevelAdditionalId> kLevelAdditionalNames[5] = {
    {"Lock", LevelAdditionalId::Lock},     {"Close", LevelAdditionalId::Close},   {"Open", LevelAdditionalId::Open},
    {"Failed", LevelAdditionalId::Failed}, {"Passed", LevelAdditionalId::Passed},
};
const platform::EnumEntry<LevelId> kLevelIdNames[2] = {
    {"HardLevel", LevelId::HardLevel},
    {"EpicLevel", LevelId::EpicLevel},
};

// One event per kind, shared by all its icons, so a listener that goes away has to unsubscribe.
platform::Event<IconLevelChallenge*> IconLevelChallenge::EventSelected;
platform::Event<IconLevelSpecial*> IconLevelSpecial::EventSelected;

namespace
{
void SetText(const platform::Ref<platform::Text>& aText, int aValue)
{
    if (platform::Text* text = aText.Get())
        text->SetText(std::to_string(aValue));
}
} // namespace

void ExtraLevelIcon::SetCommon(int aIndex, const std::string& aPlayLevel, int aReward, int aInkLength)
{
    _myIndex = aIndex;
    _playLevel = aPlayLevel;
    _reward = aReward;
    _inkLength = aInkLength;
    // The index counts from 0 and the label from 1: index 0 shows "1".
    SetText(TextNumber, aIndex + 1);
}

void ExtraLevelIcon::Show(LevelAdditionalId aMode)
{
    gameObject().SetActive(true);
    // Everything is hidden first, so no block of an earlier mode stays visible. A mode without a
    // block of its own leaves them all hidden.
    for (platform::GameObject* icon : AllIcons())
        if (icon)
            icon->SetActive(false);
    _modeId = aMode;
    if (platform::GameObject* icon = ModeIcon(aMode))
        icon->SetActive(true);
    // The ping-pong must end before the scale is reset, or its next step would overwrite the 1.
    platform::Tweens::Kill(&transform());
    transform().SetLocalScale(platform::Vector3(1.0f));
}

void ExtraLevelIcon::Hide()
{
    gameObject().SetActive(false);
}

void ExtraLevelIcon::PinPongAnimation()
{
    // Ends an earlier ping-pong, so two tweens never drive the same scale. One swing goes up to
    // 1.05 in half a second and back in another half.
    platform::Tweens::Kill(&transform());
    platform::DoScale(transform(), 1.05f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo).SetUpdate(true);
}

platform::Vector2 ExtraLevelIcon::GetCoinsTarget() const
{
    const platform::Transform* coin = CloseCoin();
    const platform::Vector3 at = coin ? coin->position() : transform().position();
    return {at.x, at.y};
}

// ---------------------------------------------------------------- challenge icon

void IconLevelChallengeItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Mode", Mode, kLevelAdditionalNames);
    aVisitor.Field("Icon", Icon);
    aVisitor.Field("Coins", Coins);
    aVisitor.Field("ReachLevel", ReachLevel);
    aVisitor.Field("ImageCoin", ImageCoin);
}

void IconLevelChallenge::Awake()
{
    RegisterMessage("OnClick", [this] { OnClick(); });
}

void IconLevelChallenge::SetData(int aIndex, int aReachLevel, const std::string& aPlayLevel, int aPrice, int aReward,
                                 int aInkLength)
{
    SetCommon(aIndex, aPlayLevel, aReward, aInkLength);
    _reachLevel = aReachLevel;
    _price = aPrice;
    // The same Coins field means the price in a Close block and the reward in an Open or Failed
    // one: with price 200 and reward 50 they read 200 and 50. A Passed block gets no number.
    for (IconLevelChallengeItem& item : ListIconLevelChallengeItem)
    {
        if (item.Mode == LevelAdditionalId::Lock)
            SetText(item.ReachLevel, aReachLevel);
        else if (item.Mode == LevelAdditionalId::Close)
            SetText(item.Coins, aPrice);
        else if (item.Mode == LevelAdditionalId::Open || item.Mode == LevelAdditionalId::Failed)
            SetText(item.Coins, aReward);
    }
}

void IconLevelChallenge::OnClick()
{
    MetaSound::Play("ButtonTap");
    EventSelected.Raise(this);
}

// ---------------------------------------------------------------- special icon

void IconLevelSpecialItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Mode", Mode, kLevelAdditionalNames);
    aVisitor.Field("Icon", Icon);
    aVisitor.Field("Reward", Reward);
    aVisitor.Field("ImageCoin", ImageCoin);
}

void IconLevelSpecial::Awake()
{
    RegisterMessage("OnClick", [this] { OnClick(); });
}

void IconLevelSpecial::SetData(int aIndex, const std::string& aPlayLevel, int aReward, int aInkLength)
{
    SetCommon(aIndex, aPlayLevel, aReward, aInkLength);
    // This kind has no price, so a Close block is left without a number.
    for (IconLevelSpecialItem& item : ListIconLevelChallengeItem)
        if (item.Mode == LevelAdditionalId::Open || item.Mode == LevelAdditionalId::Failed)
            SetText(item.Reward, aReward);
}

void IconLevelSpecial::OnClick()
{
    A::Log("IconLevelSpecial OnClick()");
    MetaSound::Play("ButtonTap");
    EventSelected.Raise(this);
}
