/*
 * Runs the hub tabs that launch extra levels. The base class wires the inner switch group and the
 * columns' first-play and replay events once, and both kinds of event end in Launch, which stores
 * the level and then raises EventLevelSelected. The two paths share _launching: the first icon
 * accepted sets it and Show clears it. The derived tabs supply the column list, the replay delay
 * and the extra work on show and hide.
 */
#include "meta/challenge/ExtraLevelTabs.h"

#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"
#include "meta/hearts/HeartBar.h"
#include "meta/widgets/SwitchSystem.h"
#include "shell/config/GameConfig.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <framework/ZilEnum.h>
#include <platform/data/FieldVisitor.h>

void ExtraLevelTab::Initialize()
{
    // Show calls this too when needed, so either may come first; a second pass would subscribe the
    // handlers again.
    if (_initialized)
        return;
    _initialized = true;
    if (::SwitchSystem* tabs = SwitchSystem.Get())
    {
        tabs->Initialize();
        tabs->EventSwitched.Subscribe(this, [this](const std::string& aName) { OnEventButtonSwiched(aName); });
    }
    else
        A::Error("ExtraLevelTab: " + Path() + " has no inner switch group");
    // Selectors() has already dropped references that resolve to nothing, so the pointers need no
    // check here. A column added to the list after this loop gets no handlers.
    for (ExtraLevelSelector* selector : Selectors())
    {
        selector->EvenLevelIconFirstPlay.Subscribe(this, [this](const ChallengeLevelData& aData) { OnIconStartFirstPlay(aData); });
        selector->EvenLevelIconReplay.Subscribe(this, [this](const ChallengeLevelData& aData) { OnIconStartReplay(aData); });
    }
    OnInitialized();
}

void ExtraLevelTab::Show()
{
    if (!_initialized)
        Initialize();
    _launching = false;
    gameObject().SetActive(true);
    const SaveBox box = SaveBoxLoader::Load();
    // The saved list is turned into its enum text and used as the panel name, so the names in the
    // switch group must match the texts of LevelId.
    if (::SwitchSystem* tabs = SwitchSystem.Get())
        tabs->ActivateCompositByName(ZilEnumToText(box.levelTab));
    // Runs after the column is open. The derived tabs load the record afresh in this hook; box is
    // a copy from before the switch and must not be written back.
    OnShown();
}

void ExtraLevelTab::Hide()
{
    OnHidden();
    gameObject().SetActive(false);
}

void ExtraLevelTab::OnEventButtonSwiched(const std::string& aCompositName)
{
    // A name that is no LevelId text is logged and leaves the saved choice as it was.
    const auto list = ZilEnumFromText<LevelId>(aCompositName);
    if (!list)
    {
        A::Error("ExtraLevelTab: the inner tab `" + aCompositName + "` is not a level list");
        return;
    }
    SaveBoxLoader::Update([id = *list](SaveBox& aBox) { aBox.levelTab = id; });
}

void ExtraLevelTab::OnIconStartFirstPlay(const ChallengeLevelData& aData)
{
    // Also drops taps made while a replay is still waiting, so a second icon can neither launch
    // nor replace the first.
    if (_launching)
        return;
    _launching = true;
    if (platform::GameObject* lock = LockPanel.Get())
        lock->SetActive(true);
    Launch(aData);
}

void ExtraLevelTab::OnIconStartReplay(const ChallengeLevelData& aData)
{
    if (_launching)
        return;
    _launching = true;
    if (platform::GameObject* lock = LockPanel.Get())
        lock->SetActive(true);
    // Zero or less launches within this call and starts no timer.
    const float delay = ReplayDelay();
    if (delay <= 0.0f)
    {
        Launch(aData);
        return;
    }
    // aData is captured by value, because the reference handed over by the event need not live
    // until the delay ends.
    Delay::Second(*this, delay, [this, aData] { Launch(aData); }, true);
}

void ExtraLevelTab::Launch(const ChallengeLevelData& aData)
{
    // Stored before the event: listeners receive the scene name alone, so the price, reward and
    // other data must already be in place when they run.
    ChallengeDataLoaderWrapper::SetLevelLaunched(aData);
    EventLevelSelected.Raise(aData.name);
}

void ExtraLevelTab::VisitCommon(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("SwitchSystem", SwitchSystem);
    aVisitor.Field("LockPanel", LockPanel);
}

// ---------------------------------------------------------------- challenge tab

std::vector<ExtraLevelSelector*> ChallengeLevelSystem::Selectors() const
{
    std::vector<ExtraLevelSelector*> list;
    for (const auto& selector : SelectorSystemList)
        if (BaseChallengeSelectorSystem* s = selector.Get())
            list.push_back(s);
    return list;
}

void ChallengeLevelSystem::OnInitialized()
{
    if (::HeartBar* hearts = HeartBar.Get())
        hearts->Initialize();
}

void ChallengeLevelSystem::OnShown()
{
    if (::HeartBar* hearts = HeartBar.Get())
        hearts->Show();
    ExtraLevelRun::ChallengeTabShowed = true;
    // Loaded now: the columns and the heart bar's catch-up have written their fields.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasGoChallengeTab = 1; });
}

void ChallengeLevelSystem::OnHidden()
{
    if (::HeartBar* hearts = HeartBar.Get())
        hearts->Hide();
}

void ChallengeLevelSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    VisitCommon(aVisitor);
    aVisitor.Field("SelectorSystemList", SelectorSystemList);
    aVisitor.Field("HeartBar", HeartBar);
}

// ---------------------------------------------------------------- special tab

std::vector<ExtraLevelSelector*> SpecialLevelSystem::Selectors() const
{
    std::vector<ExtraLevelSelector*> list;
    for (const auto& selector : SelectorSystemList)
        if (BaseSpecialSelectorSystem* s = selector.Get())
            list.push_back(s);
    return list;
}

float SpecialLevelSystem::ReplayDelay() const
{
    // Any setting above 0 removes the wait: 1 gives 0 s, while 0 gives kReplayDelay, 1 s.
    return GameConfig::Current().ShowSpecialLevels > 0 ? 0.0f : kReplayDelay;
}

void SpecialLevelSystem::OnShown()
{
    // The static flag lasts until the process ends; hasGoSpecialTab keeps the same fact in the
    // save record.
    HasShowed = true;
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasGoSpecialTab = 1; });
}

void SpecialLevelSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    VisitCommon(aVisitor);
    aVisitor.Field("SelectorSystemList", SelectorSystemList);
}
