// The icons of the extra-level columns: one icon per hard or epic level, one content block per mode.
//
// ExtraLevelIcon: what both kinds share: the mode last shown, the level's place and scene, the blocks'
// switching, the endless ping-pong after an opening (real time, ended by the next Show) and the coin
// picture of the Close block that bought coins fly to; ExtraLevelIconOf finds them in the kind's blocks.
// IconLevelChallenge (the challenge tab): levels opened with coins; shows the reach level, the price and
// the reward. IconLevelSpecial (the special tab): levels opened by a rewarded ad; shows the reward.
// A tap plays "ButtonTap" and raises the kind's static EventSelected; every selector of that kind hears
// it and only the one that is shown acts.
#pragma once

#include "shell/save/RecordEnums.h"
#include "shell/save/SaveEnums.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>
#include <platform/data/FieldVisitor.h>
#include <platform/ui/Graphic.h>

#include <string>
#include <vector>

class ExtraLevelIcon : public platform::Behaviour
{
public:
    platform::Ref<platform::Text> TextNumber;

    LevelAdditionalId ModeId() const { return _modeId; }
    int MyIndex() const { return _myIndex; }
    const std::string& PlayLevel() const { return _playLevel; }
    int Reward() const { return _reward; }
    int InkLength() const { return _inkLength; }

    void Show(LevelAdditionalId aMode);
    void Hide();
    void PinPongAnimation();
    // World x and y of the Close block's coin picture (the icon itself without one).
    platform::Vector2 GetCoinsTarget() const;

protected:
    // The block shown in aMode (the first listed for it), its coin picture, and every block's object.
    virtual platform::GameObject* ModeIcon(LevelAdditionalId aMode) const = 0;
    virtual platform::Transform* CloseCoin() const = 0;
    virtual std::vector<platform::GameObject*> AllIcons() const = 0;

    void SetCommon(int aIndex, const std::string& aPlayLevel, int aReward, int aInkLength);

    LevelAdditionalId _modeId = LevelAdditionalId::Lock;
    int _myIndex = 0;
    std::string _playLevel;
    int _reward = 0;
    int _inkLength = 0;
};

// What both kinds do with their list of content blocks; TItem has Mode, Icon and ImageCoin.
template <class TItem> class ExtraLevelIconOf : public ExtraLevelIcon
{
public:
    std::vector<TItem> ListIconLevelChallengeItem;

    void VisitFields(platform::FieldVisitor& aVisitor) override
    {
        aVisitor.Field("ListIconLevelChallengeItem", ListIconLevelChallengeItem);
        aVisitor.Field("TextNumber", TextNumber);
    }

protected:
    platform::GameObject* ModeIcon(LevelAdditionalId aMode) const override
    {
        for (const TItem& item : ListIconLevelChallengeItem)
            if (item.Mode == aMode)
                return item.Icon.Get();
        return nullptr;
    }

    platform::Transform* CloseCoin() const override
    {
        for (const TItem& item : ListIconLevelChallengeItem)
            if (item.Mode == LevelAdditionalId::Close && item.ImageCoin.Get())
                return &item.ImageCoin.Get()->transform();
        return nullptr;
    }

    std::vector<platform::GameObject*> AllIcons() const override
    {
        std::vector<platform::GameObject*> icons;
        for (const TItem& item : ListIconLevelChallengeItem)
            icons.push_back(item.Icon.Get());
        return icons;
    }
};

struct IconLevelChallengeItem
{
    LevelAdditionalId Mode = LevelAdditionalId::Lock;
    platform::Ref<platform::GameObject> Icon;
    platform::Ref<platform::Text> Coins;
    platform::Ref<platform::Text> ReachLevel;
    platform::Ref<platform::Image> ImageCoin;
    void VisitFields(platform::FieldVisitor& aVisitor);
};

class IconLevelChallenge : public ExtraLevelIconOf<IconLevelChallengeItem>
{
public:
    static platform::Event<IconLevelChallenge*> EventSelected;

    int ReachLevel() const { return _reachLevel; }
    int Price() const { return _price; }

    void SetData(int aIndex, int aReachLevel, const std::string& aPlayLevel, int aPrice, int aReward, int aInkLength);
    void OnClick();

    void Awake() override;

private:
    int _reachLevel = 0;
    int _price = 0;
};

struct IconLevelSpecialItem
{
    LevelAdditionalId Mode = LevelAdditionalId::Lock;
    platform::Ref<platform::GameObject> Icon;
    platform::Ref<platform::Text> Reward;
    platform::Ref<platform::Image> ImageCoin;
    void VisitFields(platform::FieldVisitor& aVisitor);
};

class IconLevelSpecial : public ExtraLevelIconOf<IconLevelSpecialItem>
{
public:
    static platform::Event<IconLevelSpecial*> EventSelected;

    void SetData(int aIndex, const std::string& aPlayLevel, int aReward, int aInkLength);
    void OnClick();

    void Awake() override;
};

// The text form of the modes and lists in the views.
extern const platform::EnumEntry<LevelAdditionalId> kLevelAdditionalNames[5];
extern const platform::EnumEntry<LevelId> kLevelIdNames[2];
