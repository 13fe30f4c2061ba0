// The hub's Challenge and Special tabs: each a panel of the hub's main switch group holding its own inner
// group of two columns ("HardLevel", "EpicLevel", see ExtraLevelSelectors.h). The tab opens the column
// the player last chose (SaveBox.levelTab, saved on every inner switch), records the launched extra level
// (ChallengeDataLoaderWrapper::LevelLaunched) and raises EventLevelSelected with its scene name; the hub
// covers the screen and loads it. LockPanel blocks input from the launch on (the hub hides it on its next
// show) and a tab launches once per show.
//
// A first play launches at once; a replay waits 1 s of real time (the Special tab not at all while
// ShowSpecialLevels is on). Show writes its flag (hasGoChallengeTab, hasGoSpecialTab) into a record
// loaded after the columns and the heart bar have written theirs, so neither is reverted.
#pragma once

#include "meta/challenge/ExtraLevelSelectors.h"
#include "meta/road/ExtraLevelRun.h"
#include "meta/widgets/ISwitchButton.h"

#include <publisher_kit/FlintboxConfig.h>

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

#include <string>
#include <vector>

class HeartBar;
class SwitchSystem;

class ExtraLevelTab : public platform::Behaviour, public ISystemUI
{
public:
    static constexpr float kReplayDelay = 1.0f;

    platform::Event<const std::string&> EventLevelSelected;
    platform::Ref<::SwitchSystem> SwitchSystem;
    platform::Ref<platform::GameObject> LockPanel;

    bool Launching() const { return _launching; }

    void Initialize() override;
    void Show() override;
    void Hide() override;
    std::string Describe() const override { return Path(); }

    void OnEventButtonSwiched(const std::string& aCompositName);
    void OnIconStartFirstPlay(const ChallengeLevelData& aData);
    void OnIconStartReplay(const ChallengeLevelData& aData);

protected:
    virtual std::vector<ExtraLevelSelector*> Selectors() const = 0;
    // Seconds a replay waits before it launches.
    virtual float ReplayDelay() const = 0;
    virtual void OnInitialized() {}
    virtual void OnShown() = 0;
    virtual void OnHidden() {}
    void Launch(const ChallengeLevelData& aData);
    void VisitCommon(platform::FieldVisitor& aVisitor);

private:
    bool _initialized = false;
    bool _launching = false;
};

class ChallengeLevelSystem : public ExtraLevelTab
{
public:
    static bool HasShowed() { return ExtraLevelRun::ChallengeTabShowed; }

    std::vector<platform::Ref<BaseChallengeSelectorSystem>> SelectorSystemList;
    platform::Ref<::HeartBar> HeartBar;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    std::vector<ExtraLevelSelector*> Selectors() const override;
    float ReplayDelay() const override { return kReplayDelay; }
    void OnInitialized() override;
    void OnShown() override;
    void OnHidden() override;
};

class SpecialLevelSystem : public ExtraLevelTab
{
public:
    static inline bool HasShowed = false;

    std::vector<platform::Ref<BaseSpecialSelectorSystem>> SelectorSystemList;

    void VisitFields(platform::FieldVisitor& aVisitor) override;

protected:
    std::vector<ExtraLevelSelector*> Selectors() const override;
    float ReplayDelay() const override;
    void OnShown() override;
};
