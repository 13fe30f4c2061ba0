// The columns of extra levels inside the hub's Challenge and Special tabs: one selector per list (hard,
// epic) and per tab, each a panel of the tab's inner switch group ("HardLevel", "EpicLevel").
//
// ExtraLevelSelector holds what both tabs share: the column built once from the configuration list (rows
// copied from IconLinePrefab under its parent, icon i is level i), the show tween of the scroll view in
// real time (the hub holds the time scale at 0), the passed / total bar, and the first play: the record
// turns Failed before the scene loads, so leaving without a win makes the next start a replay. Taps are
// heard by every selector of a kind; only the shown one that is not locked acts.
//
// Challenge tab (BaseChallengeSelectorSystem): a level becomes Close once the player has arrived at its
// reach level, is opened for its price in coins (the coins and the opening written in one step, so a kill
// cannot take the coins without opening), is played the first time for free, and each replay costs one
// heart. Not enough coins opens the add-coins popup, no heart the add-heart popup; neither changes a mode.
//
// Special tab (BaseSpecialSelectorSystem): a Close level is opened by a rewarded ad
// ("reward_open_special_level"); every start is free; ModeSpecialLevels decides how the next level opens
// once the one before is passed (0 and 2: the start-up unlock did it; 1: Open; 3: Close). An ad that does
// not answer within 2 s of real time unlocks the column again; a late earned answer still opens the level.
//
// The epic column shows its icons only when every hard level is Passed (an empty hard list counts as
// done); until then it shows the hard list's progress (HardProgress).
#pragma once

#include "meta/challenge/ExtraLevelIcons.h"
#include "meta/widgets/ISwitchButton.h"

#include <publisher_kit/FlintboxConfig.h>

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>
#include <platform/tween/Ease.h>
#include <platform/ui/RectTransform.h>

#include <cstdint>
#include <vector>

namespace platform
{
class Animator;
class ScrollRect;
} // namespace platform
class CashBarCanvas;
class ChallengeProgressController;
class HeartBar;

class ExtraLevelSelector : public platform::Behaviour, public ISystemUI
{
public:
    platform::Event<const ChallengeLevelData&> EvenLevelIconFirstPlay;
    platform::Event<const ChallengeLevelData&> EvenLevelIconReplay;
    platform::Ref<platform::RectTransform> IconLinePrefab;
    platform::Ref<platform::ScrollRect> ScrollRect;
    platform::Ease EaseScaleEffect = platform::Ease::OutElastic;
    platform::Vector3 StartScaleEffect{0.0f};
    float DelayEffect = 0.5f;
    platform::Ref<ChallengeProgressController> MyProgress;

    bool Active() const { return _active; }
    bool Locked() const { return _lock; }
    // The list this column serves (and the store its records live in).
    virtual LevelId List() const = 0;
    const std::vector<ChallengeLevelData>& LevelList() const { return _levels; }

    void Show() final;
    void Hide() final;
    std::string Describe() const override { return Path(); }

    // The record the tab launches, built from the icon: the name, the icon's position, aPrice, the reward,
    // the ink budget and this column's list; reachLevel 0.
    ChallengeLevelData GetLevelData(const ExtraLevelIcon& aIcon, int aPrice) const;

    void OnDestroy() override;

protected:
    virtual void ShowIcons() {}
    // Builds the rows once for aLevels; aMake gives the icons of one row in hierarchy order.
    template <class TIcon> std::vector<TIcon*> BuildColumn(const std::vector<ChallengeLevelData>& aLevels);
    // The record of aIcon's level set to Open and saved.
    void SaveLevelAvailable(const ExtraLevelIcon& aIcon);
    // Open -> Failed (saved before the scene loads), then EvenLevelIconFirstPlay.
    void FirstPlay(const ExtraLevelIcon& aIcon, int aPrice);
    void ShowProgress(int aPassed, int aTotal);
    void SetLockFor(bool aLock) { _lock = aLock; }
    void VisitCommon(platform::FieldVisitor& aVisitor);

    std::vector<ChallengeLevelData> _levels;
    bool _active = false;
    bool _hasShowed = false;
    bool _lock = false;
    bool _built = false;
};

// ---------------------------------------------------------------- the challenge tab's columns

class BaseChallengeSelectorSystem : public ExtraLevelSelector
{
public:
    LevelId ChallengesId = LevelId::HardLevel;
    platform::Ref<::CashBarCanvas> CashBarCanvas;
    platform::Ref<::HeartBar> HeartBar;

    LevelId List() const override { return ChallengesId; }
    const std::vector<IconLevelChallenge*>& Icons() const { return _listIcons; }

    void Initialize() override;
    void OnEventIconSelected(IconLevelChallenge& aIcon);

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    virtual const std::vector<ChallengeLevelData>& ConfigList() const = 0;
    // Lock -> Close for the levels the player has reached, then each icon in its record's mode.
    void ShowReachedIcons();

private:
    void OpenIconByCoins(IconLevelChallenge& aIcon);
    void ShowAddCoinsPopup();
    void ShowAddHeartPopup();
    void RePlayLevelIcon(IconLevelChallenge& aIcon);

protected:
    std::vector<IconLevelChallenge*> _listIcons;
};

class HardChallengeSelectorSystem : public BaseChallengeSelectorSystem
{
public:
    platform::Ref<platform::Animator> Anim;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    const std::vector<ChallengeLevelData>& ConfigList() const override;
    void ShowIcons() override;

private:
    platform::Routine HideHandOnTouch();
    platform::RoutineHandle _hand;
};

class EpicChallengeSelectorSystem : public BaseChallengeSelectorSystem
{
public:
    platform::Ref<ChallengeProgressController> HardProgress;

    EpicChallengeSelectorSystem() { ChallengesId = LevelId::EpicLevel; }
    // Every hard level Passed: the hard progress hides and true; else it shows (passed, total) and false.
    bool TestHardLevelComplete();

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    const std::vector<ChallengeLevelData>& ConfigList() const override;
    void ShowIcons() override;
};

// ---------------------------------------------------------------- the special tab's columns

class BaseSpecialSelectorSystem : public ExtraLevelSelector
{
public:
    static constexpr float kAdFallbackSeconds = 2.0f;

    ::LevelId LevelId = ::LevelId::HardLevel;

    ::LevelId List() const override { return LevelId; }
    const std::vector<IconLevelSpecial*>& Icons() const { return _listIcons; }

    void Initialize() override;
    void OnEventIconSelected(IconLevelSpecial& aIcon);

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    virtual const std::vector<ChallengeLevelData>& ConfigList() const = 0;
    // Each level in order: when the one before is Passed and this one Lock, aNext (Lock keeps it) is
    // saved; then the icon shows the record's mode; then the progress bar.
    void ShowInOrder(LevelAdditionalId aNext);

    std::vector<IconLevelSpecial*> _listIcons;

private:
    void OpenIconByAd(IconLevelSpecial& aIcon);
    void OnAdAnswer(uint32_t aToken, int aIndex, bool aEarned);
    void RePlayLevelIcon(IconLevelSpecial& aIcon);

    uint32_t _adToken = 0;
};

class HardSpecialSelectorSystem : public BaseSpecialSelectorSystem
{
public:
    platform::Ref<platform::Animator> Anim;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    const std::vector<ChallengeLevelData>& ConfigList() const override;
    void ShowIcons() override;
};

class EpicSpecialSelectorSystem : public BaseSpecialSelectorSystem
{
public:
    platform::Ref<ChallengeProgressController> HardProgress;

    EpicSpecialSelectorSystem() { LevelId = ::LevelId::EpicLevel; }
    bool TestHardLevelComplete();

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    const std::vector<ChallengeLevelData>& ConfigList() const override;
    void ShowIcons() override;
};
