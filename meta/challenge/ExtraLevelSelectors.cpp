/*
 * Builds the columns of hard and epic levels, works out from the save which mode each icon shows,
 * and turns taps into purchases, ads, first plays or replays. Initialize lays out the rows and
 * subscribes to the icons' static event, so it has to run before the first Show; Show then calls
 * the column's own ShowIcons, which may advance saved modes before drawing them. Taps count only
 * while _active is set and _lock is clear. Challenge columns take coins and hearts, special
 * columns use rewarded ads, and both launch a level by raising an event with its
 * ChallengeLevelData.
 */
#include "meta/challenge/ExtraLevelSelectors.h"

#include "gameplay/challenge/ChallengeDataLoaderWrapper.h"
#include "meta/challenge/ChallengeWidgets.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/hearts/AddHeartPopupController.h"
#include "meta/hearts/HeartBar.h"
#include "meta/popups/AddCoinsPopupController.h"
#include "meta/widgets/MetaSound.h"
#include "shell/config/GameConfig.h"
#include "shell/presets/GameData.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/stats/RewardPlaceTo.h"
#include "shell/stats/StatsWrapper.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <framework/ZilEnum.h>
#include <publisher_kit/Flintbox.h>

#include <platform/anim/Animator.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/input/Input.h>
#include <platform/tween/Tween.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/ScrollRect.h>
#include <platform/ui/UiSystem.h>

namespace
{
// The text form of the easing curves that a view can name in its EaseScaleEffect field.
const platform::EnumEntry<platform::Ease> kEaseNames[] = {
    {"Linear", platform::Ease::Linear},         {"OutQuad", platform::Ease::OutQuad},
    {"OutCubic", platform::Ease::OutCubic},     {"OutBack", platform::Ease::OutBack},
    {"OutElastic", platform::Ease::OutElastic}, {"OutBounce", platform::Ease::OutBounce},
    {"InOutSine", platform::Ease::InOutSine},
};

// Gives null when there is no UI manager, so callers have one null test for a missing manager and
// can take their fallback.
template <class T> T* FromUi()
{
    return UIManager::Current() ? UIManager::Get<T>() : nullptr;
}

// Statistics count levels from 1 as the icon labels do: index 0 is reported as 1.
void TrackAction(LevelId aList, int aIndex, const char* aAction)
{
    StatsWrapper::ChallengeLevel(std::string(ZilEnumToText(aList)), aIndex + 1, aAction);
}
} // namespace

// ---------------------------------------------------------------- shared column

template <class TIcon> std::vector<TIcon*> ExtraLevelSelector::BuildColumn(const std::vector<ChallengeLevelData>& aLevels)
{
    // The result follows the order of aLevels, so entry i is the icon of level i; both Initialize
    // methods rely on this when they hand out the data.
    std::vector<TIcon*> icons;
    platform::RectTransform* prefab = IconLinePrefab.Get();
    if (prefab == nullptr)
    {
        A::Error("ExtraLevelSelector: " + Path() + " has no row template; the column stays empty");
        return icons;
    }
    platform::GameObject& line = prefab->gameObject();
    // The template is searched with inactive children included, just to learn how many icons a row
    // holds.
    std::vector<TIcon*> probe;
    line.GetComponentsInChildren<TIcon>(probe, true);
    line.SetActive(false);
    if (probe.empty())
    {
        // A row without icons would never advance through the list.
        A::Error("ExtraLevelSelector: the row template of " + Path() + " holds no icon; the column stays empty");
        platform::Object::Destroy(&line);
        return icons;
    }
    platform::Transform* parent = line.transform().parent();
    const size_t n = aLevels.size();
    // Each pass adds one row and advances by the icons found in it. With 7 levels and 3 icons per
    // row, i is 0, 3 and 6, and the rows are numbered 1, 2 and 3.
    for (size_t i = 0; i < n;)
    {
        platform::GameObject* row = platform::Instantiate(line, parent);
        row->SetName(line.name() + " " + std::to_string(i / probe.size() + 1));
        row->SetActive(true);
        std::vector<TIcon*> inRow;
        row->GetComponentsInChildren<TIcon>(inRow, true);
        for (size_t k = 0; k < inRow.size(); ++k)
        {
            // In the last row the icons beyond the list are removed: with 7 levels and rows of 3,
            // one stays and two are destroyed.
            if (i + k < n)
                icons.push_back(inRow[k]);
            else
                platform::Object::Destroy(&inRow[k]->gameObject());
        }
        i += inRow.size();
    }
    // The template has served its purpose once the copies exist. A second build would have nothing
    // to copy, which is why Initialize runs its body once.
    platform::Object::Destroy(&line);
    return icons;
}

// Releases the lock left by the previous launch, then redraws the icons, so modes changed while
// the column was away appear now.
void ExtraLevelSelector::Show()
{
    _active = true;
    _lock = false;
    gameObject().SetActive(true);
    ShowIcons();
    platform::ScrollRect* scroll = ScrollRect.Get();
    // Only the first show jumps to the top; later ones keep the place the player had scrolled to.
    // The layout is forced first because the position is relative to the height of the content,
    // which the new rows have just changed.
    if (!_hasShowed && scroll)
    {
        if (platform::UiSystem* ui = platform::UiSystem::Current())
            ui->ForceLayout();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
    _hasShowed = true;
    if (scroll)
    {
        platform::Transform& view = scroll->transform();
        // A show during the previous entry effect would otherwise leave two tweens on one scale.
        // The view starts at StartScaleEffect and grows to 1 over DelayEffect seconds.
        platform::Tweens::Kill(&view);
        view.SetLocalScale(StartScaleEffect);
        platform::DoScale(view, 1.0f, DelayEffect).SetEase(EaseScaleEffect).SetUpdate(true);
    }
}

void ExtraLevelSelector::Hide()
{
    // The tap event is static and reaches hidden columns too; this flag makes them ignore it.
    _active = false;
    gameObject().SetActive(false);
}

// Packs what the launch listeners get. The price comes from the caller because the shared icon
// type has none, and the reach level is sent as 0.
ChallengeLevelData ExtraLevelSelector::GetLevelData(const ExtraLevelIcon& aIcon, int aPrice) const
{
    ChallengeLevelData data;
    data.name = aIcon.PlayLevel();
    data.index = aIcon.MyIndex();
    data.price = aPrice;
    data.reward = aIcon.Reward();
    data.reachLevel = 0;
    data.inkLength = aIcon.InkLength();
    data.LevelId = List();
    return data;
}

void ExtraLevelSelector::SaveLevelAvailable(const ExtraLevelIcon& aIcon)
{
    HardLevelData& record = ChallengeDataLoaderWrapper::LoadByChallengeId(aIcon.MyIndex(), List());
    // The mode is changed in the record first and then saved; the icon on screen keeps its old
    // mode until the caller shows it again.
    record.SetMode(LevelAdditionalId::Open);
    ChallengeDataLoaderWrapper::SaveByChallengeId(record, List());
}

void ExtraLevelSelector::FirstPlay(const ExtraLevelIcon& aIcon, int aPrice)
{
    HardLevelData& record = ChallengeDataLoaderWrapper::LoadByChallengeId(aIcon.MyIndex(), List());
    // Failed is stored before the level starts, so a player who leaves without winning finds it as
    // a replay. The icon itself still says Open, and the lock below keeps a second tap from
    // starting it again.
    record.SetMode(LevelAdditionalId::Failed);
    ChallengeDataLoaderWrapper::SaveByChallengeId(record, List());
    // The column leaves once: taps until the next show change nothing.
    _lock = true;
    EvenLevelIconFirstPlay.Raise(GetLevelData(aIcon, aPrice));
}

void ExtraLevelSelector::ShowProgress(int aPassed, int aTotal)
{
    if (ChallengeProgressController* progress = MyProgress.Get())
        progress->Show(static_cast<float>(aPassed), static_cast<float>(aTotal));
}

void ExtraLevelSelector::OnDestroy()
{
    // The static events outlive the column and their handlers capture this, so they must be
    // dropped here. Each kind of column subscribes to one of the two; both are cleared for the
    // sake of a shared method.
    IconLevelChallenge::EventSelected.Unsubscribe(this);
    IconLevelSpecial::EventSelected.Unsubscribe(this);
}

// The fields common to both branches; each base selector calls this before visiting its own.
void ExtraLevelSelector::VisitCommon(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("IconLinePrefab", IconLinePrefab);
    aVisitor.Field("ScrollRect", ScrollRect);
    aVisitor.Field("EaseScaleEffect", EaseScaleEffect, kEaseNames);
    aVisitor.Field("StartScaleEffect", StartScaleEffect);
    aVisitor.Field("DelayEffect", DelayEffect);
    aVisitor.Field("MyProgress", MyProgress);
}

namespace
{
// Counts the icons showing Passed.
template <class TIcon> int CountPassed(const std::vector<TIcon*>& aIcons)
{
    int passed = 0;
    for (const TIcon* icon : aIcons)
        passed += icon->ModeId() == LevelAdditionalId::Passed ? 1 : 0;
    return passed;
}

// BuildColumn adds its rows after the existing children, so the progress block has to be moved
// behind them to stay at the end of the column.
void MoveLast(const platform::Ref<ChallengeProgressController>& aProgress)
{
    if (ChallengeProgressController* progress = aProgress.Get())
        progress->transform().SetAsLastSibling();
}

// The epic columns wait for the hard list: true once every hard level is Passed (aHardProgress hides);
// before, aHardProgress shows (passed, total).
bool HardListPassed(ChallengeProgressController* aHardProgress)
{
    // The answer and the hard bar are handled together, so asking also changes what is on screen.
    const GameData::HardLevelsProgress hard = GameData::TestHardLevelComplete();
    if (hard.allPassed)
    {
        if (aHardProgress)
            aHardProgress->Hide();
        return true;
    }
    if (aHardProgress)
        aHardProgress->Show(static_cast<float>(hard.passed), static_cast<float>(hard.total));
    return false;
}

// An epic column before the hard list is passed: no icons, no progress of its own.
template <class TIcon> void HideColumn(const std::vector<TIcon*>& aIcons, ChallengeProgressController* aProgress)
{
    for (TIcon* icon : aIcons)
        icon->Hide();
    if (aProgress)
        aProgress->Hide();
}
} // namespace

// ---------------------------------------------------------------- challenge columns

void BaseChallengeSelectorSystem::Initialize()
{
    // A repeated call would add a second set of rows and subscribe again.
    if (_built)
        return;
    _built = true;
    _levels = ConfigList();
    _listIcons = BuildColumn<IconLevelChallenge>(_levels);
    // Runs over the icons and not the levels, because a column without a usable template has
    // levels but no icons.
    for (size_t i = 0; i < _listIcons.size(); ++i)
    {
        const ChallengeLevelData& level = _levels[i];
        _listIcons[i]->SetData(static_cast<int>(i), level.reachLevel, level.name, level.price, level.reward,
                               level.inkLength);
    }
    // Subscribed under this, the same key that OnDestroy uses to unsubscribe.
    IconLevelChallenge::EventSelected.Subscribe(this, [this](IconLevelChallenge* aIcon) {
        if (aIcon)
            OnEventIconSelected(*aIcon);
    });
    MoveLast(MyProgress);
}

void BaseChallengeSelectorSystem::ShowReachedIcons()
{
    // The saved index counts from 0: index 19 means level 20 is reached, which is enough for an
    // icon with reach level 20.
    const int reached = SaveBoxLoader::Load().levelIndex + 1;
    for (IconLevelChallenge* icon : _listIcons)
    {
        HardLevelData& record = ChallengeDataLoaderWrapper::LoadByChallengeId(icon->MyIndex(), ChallengesId);
        // Only Lock is moved on, and only to Close, so a level already bought, failed or passed
        // keeps its mode. The save comes before the icon is drawn from the same record.
        if (record.LevelMode == LevelAdditionalId::Lock && reached >= icon->ReachLevel())
        {
            record.SetMode(LevelAdditionalId::Close);
            ChallengeDataLoaderWrapper::SaveByChallengeId(record, ChallengesId);
        }
        icon->Show(record.LevelMode);
    }
    // Has to follow the loop: the count reads the modes the icons were just shown in.
    ShowProgress(CountPassed(_listIcons), static_cast<int>(_listIcons.size()));
}

void BaseChallengeSelectorSystem::OnEventIconSelected(IconLevelChallenge& aIcon)
{
    // Every challenge column hears every tap, so the hidden ones drop out here, as does a column
    // busy with a purchase or launch.
    if (!_active || _lock)
        return;
    const SaveBox box = SaveBoxLoader::Load();
    switch (aIcon.ModeId())
    {
    case LevelAdditionalId::Lock:
        return;
    case LevelAdditionalId::Close:
        // Having exactly the price is enough: 200 coins buy a level that costs 200, 199 bring up
        // the offer.
        if (box.coins < aIcon.Price())
            ShowAddCoinsPopup();
        else
            OpenIconByCoins(aIcon);
        return;
    case LevelAdditionalId::Open:
        // The first play of an opened level asks for no heart; hearts count from the first replay
        // on.
        FirstPlay(aIcon, aIcon.Price());
        return;
    case LevelAdditionalId::Failed:
    case LevelAdditionalId::Passed:
        // Checked before the action is tracked, so a replay refused for lack of hearts is not
        // counted.
        if (box.hearts < 1)
        {
            ShowAddHeartPopup();
            return;
        }
        TrackAction(ChallengesId, aIcon.MyIndex(),
                    aIcon.ModeId() == LevelAdditionalId::Failed ? "ReplayOnFail" : "ReplayOnWin");
        RePlayLevelIcon(aIcon);
        return;
    }
}

void BaseChallengeSelectorSystem::OpenIconByCoins(IconLevelChallenge& aIcon)
{
    // The price and the opening in one write: a kill leaves either both or neither.
    const int price = aIcon.Price();
    // Held in a local because the arrival callback below uses it later, after this method has
    // returned.
    const LevelId list = ChallengesId;
    HardLevelData& record = ChallengeDataLoaderWrapper::LoadByChallengeId(aIcon.MyIndex(), list);
    int balance = 0;
    // The new balance is taken inside the update, so the cash bar later shows what was really
    // stored: 500 coins less a price of 200 gives 300.
    SaveBoxLoader::Update([&](SaveBox& aBox) {
        aBox.coins -= price;
        balance = aBox.coins;
        record.SetMode(LevelAdditionalId::Open);
        ChallengeDataLoaderWrapper::StageByChallengeId(record, list);
    });
    MetaSound::Play("TakeTarget");
    // The save already says Open while the icon still shows Close, so until the coins arrive
    // another tap would pay a second time.
    _lock = true;
    Delay::Second(*this, 0.5f, [this, balance] {
        if (::CashBarCanvas* bar = CashBarCanvas.Get())
            bar->SetUpdateValueTo(static_cast<float>(balance));
    }, true);
    // A reference and not a pointer, since the icon may be gone by the time the coins land; the
    // callback then skips it but still unlocks the column.
    platform::Ref<IconLevelChallenge> icon(&aIcon);
    auto arrived = [this, icon, list] {
        if (IconLevelChallenge* opened = icon.Get())
        {
            opened->Show(LevelAdditionalId::Open);
            opened->PinPongAnimation();
            TrackAction(list, opened->MyIndex(), "Purchase");
        }
        MetaSound::Play("GetPopupReward");
        _lock = false;
    };
    // Both the flying coins and the cash bar are needed for the flight. Without either, a 0.6 s
    // wait stands in for it, so the icon still opens and the lock is still released.
    FlyingCoinsControllerCanvas* coins = FromUi<FlyingCoinsControllerCanvas>();
    ::CashBarCanvas* bar = CashBarCanvas.Get();
    if (coins && bar)
    {
        platform::Vector3 from = bar->GetCoinPosition();
        const platform::Vector2 to = aIcon.GetCoinsTarget();
        // Both ends of the flight are put at depth 0, so the coins move in one plane. The 50 coins
        // are the same for every price.
        from.z = 0.0f;
        coins->SpawnCoins(50, from, platform::Vector3(to.x, to.y, 0.0f)).OnComplete(arrived);
    }
    else
        Delay::Second(*this, 0.6f, arrived, true);
}

void BaseChallengeSelectorSystem::ShowAddCoinsPopup()
{
    AddCoinsPopupController::OfferCoins("BaseChallengeSelectorSystem", CashBarCanvas);
}

void BaseChallengeSelectorSystem::ShowAddHeartPopup()
{
    // Without a popup or a heart bar the tap ends with a warning, and no heart or lock has been
    // touched.
    AddHeartPopupController* popup = FromUi<AddHeartPopupController>();
    ::HeartBar* hearts = HeartBar.Get();
    if (!popup || !hearts)
    {
        A::Warning("BaseChallengeSelectorSystem: no add-heart popup or heart bar");
        return;
    }
    platform::Ref<::HeartBar> bar(hearts);
    // The popup may close after the bar is gone, so the bar is looked up again. Hearts are added
    // only if the player earned them.
    popup->OnClose([bar](bool aEarned) {
             if (::HeartBar* b = bar.Get(); aEarned && b)
                 b->AddHeart(b->RewardHeartCount, "ShowAddHeartPopup");
         })
        .SetData(hearts, hearts->HeartCount())
        .Show();
}

void BaseChallengeSelectorSystem::RePlayLevelIcon(IconLevelChallenge& aIcon)
{
    // A heart bar takes the heart off through its own count. Without one the save is changed
    // directly and stops at 0: 1 becomes 0 and 0 stays 0.
    if (::HeartBar* hearts = HeartBar.Get())
        hearts->AddHeart(-1, "RePlayLevelIcon");
    else
        SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hearts = std::max(0, aBox.hearts - 1); });
    MetaSound::Play("TakeTarget");
    // A second tap during the launch's wait must not spend a second heart.
    _lock = true;
    // Raised last, when the heart is spent and the column locked, because the listeners start the
    // launch.
    EvenLevelIconReplay.Raise(GetLevelData(aIcon, aIcon.Price()));
}

void BaseChallengeSelectorSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    VisitCommon(aVisitor);
    aVisitor.Field("ChallengesId", ChallengesId, kLevelIdNames);
    aVisitor.Field("CashBarCanvas", CashBarCanvas);
    aVisitor.Field("HeartBar", HeartBar);
}

const std::vector<ChallengeLevelData>& HardChallengeSelectorSystem::ConfigList() const
{
    return GameConfig::Current().HardLevels;
}

void HardChallengeSelectorSystem::ShowIcons()
{
    // Comes first because the test below reads the first icon's mode, which this call may just
    // have moved from Lock to Close.
    ShowReachedIcons();
    platform::Animator* hand = Anim.Get();
    // The hand points at a level that is reached but not yet bought. Once the first level is
    // opened, or with the setting at 0 or less, it stays hidden.
    if (GameConfig::Current().ShowChallengeTutor <= 0 || _listIcons.empty() ||
        _listIcons.front()->ModeId() != LevelAdditionalId::Close)
    {
        if (hand)
            hand->gameObject().SetActive(false);
        return;
    }
    if (hand)
    {
        hand->gameObject().SetActive(true);
        hand->Play("Click", 0.0f);
    }
    // Recorded whenever the conditions for the hand are met, even if the view has no hand to show.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasGoChallengeTab = 1; });
    // A wait left from an earlier show is stopped, so one routine at a time watches for the touch.
    if (_hand.IsRunning())
        StopRoutine(_hand);
    _hand = StartRoutine(HideHandOnTouch());
}

platform::Routine HardChallengeSelectorSystem::HideHandOnTouch()
{
    // Looks once per frame at the end of the frame; a press anywhere ends the wait, not just one
    // on the icon.
    while (!platform::Input::GetMouseButton(0))
        co_await platform::Wait::EndOfFrame();
    if (platform::Animator* hand = Anim.Get())
        hand->gameObject().SetActive(false);
}

void HardChallengeSelectorSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    BaseChallengeSelectorSystem::VisitFields(aVisitor);
    aVisitor.Field("Anim", Anim);
}

const std::vector<ChallengeLevelData>& EpicChallengeSelectorSystem::ConfigList() const
{
    return GameConfig::Current().EpicLevels;
}

bool EpicChallengeSelectorSystem::TestHardLevelComplete()
{
    // Not a plain question: it also shows the hard list's progress, or hides it once the list is
    // passed.
    return HardListPassed(HardProgress.Get());
}

void EpicChallengeSelectorSystem::ShowIcons()
{
    // The column shows either its own icons and progress or just the hard list's bar, never both.
    if (TestHardLevelComplete())
    {
        ShowReachedIcons();
        return;
    }
    HideColumn(_listIcons, MyProgress.Get());
}

void EpicChallengeSelectorSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    BaseChallengeSelectorSystem::VisitFields(aVisitor);
    aVisitor.Field("HardProgress", HardProgress);
}

// ---------------------------------------------------------------- special columns

void BaseSpecialSelectorSystem::Initialize()
{
    if (_built)
        return;
    _built = true;
    _levels = ConfigList();
    _listIcons = BuildColumn<IconLevelSpecial>(_levels);
    // Like the challenge build, but the reach level and price are left out: special levels open in
    // order and not for coins.
    for (size_t i = 0; i < _listIcons.size(); ++i)
    {
        const ChallengeLevelData& level = _levels[i];
        _listIcons[i]->SetData(static_cast<int>(i), level.name, level.reward, level.inkLength);
    }
    IconLevelSpecial::EventSelected.Subscribe(this, [this](IconLevelSpecial* aIcon) {
        if (aIcon)
            OnEventIconSelected(*aIcon);
    });
    MoveLast(MyProgress);
}

// Opens the list one level at a time: a locked level moves to aNext when the one before it is
// Passed. With Passed, Lock, Lock and aNext Close, the second becomes Close and the third stays
// locked. The first level has none before it and is not advanced here. Passing Lock as aNext turns
// advancing off.
void BaseSpecialSelectorSystem::ShowInOrder(LevelAdditionalId aNext)
{
    bool previousPassed = false;
    for (IconLevelSpecial* icon : _listIcons)
    {
        HardLevelData& record = ChallengeDataLoaderWrapper::LoadByChallengeId(icon->MyIndex(), LevelId);
        if (aNext != LevelAdditionalId::Lock && previousPassed && record.LevelMode == LevelAdditionalId::Lock)
        {
            record.SetMode(aNext);
            ChallengeDataLoaderWrapper::SaveByChallengeId(record, LevelId);
        }
        icon->Show(record.LevelMode);
        // Taken from the record after a possible change, so a level advanced in this pass does not
        // open the next one.
        previousPassed = record.LevelMode == LevelAdditionalId::Passed;
    }
    ShowProgress(CountPassed(_listIcons), static_cast<int>(_listIcons.size()));
}

void BaseSpecialSelectorSystem::OnEventIconSelected(IconLevelSpecial& aIcon)
{
    A::Log("BaseSpecialSelectorSystem  OnClick()");
    // The lock also covers the time an ad is running, so a second tap cannot ask for another.
    if (!_active || _lock)
        return;
    switch (aIcon.ModeId())
    {
    case LevelAdditionalId::Lock:
        return;
    case LevelAdditionalId::Close:
        OpenIconByAd(aIcon);
        return;
    case LevelAdditionalId::Open:
        FirstPlay(aIcon, 0);
        return;
    // Unlike in the challenge columns, a replay here neither asks for a heart nor takes one.
    case LevelAdditionalId::Failed:
        RePlayLevelIcon(aIcon);
        return;
    case LevelAdditionalId::Passed:
        TrackAction(LevelId, aIcon.MyIndex(), "ReplayOnWin");
        RePlayLevelIcon(aIcon);
        return;
    }
}

void BaseSpecialSelectorSystem::OpenIconByAd(IconLevelSpecial& aIcon)
{
    // Tested before the lock is set, so a tap that cannot lead to an ad leaves the column usable.
    if (!Flintbox::Initialized())
    {
        A::Warning("BaseSpecialSelectorSystem: the kit is not ready; no ad to open the level");
        return;
    }
    _lock = true;
    // Marks this request as the latest. If ad 1 times out and the player starts ad 2, the late
    // answer or timer of ad 1 no longer matches and cannot release the lock that ad 2 holds.
    const uint32_t token = ++_adToken;
    // An ad that never answers must not keep the column locked; its late answer still counts.
    Delay::Second(*this, kAdFallbackSeconds, [this, token] {
        if (token == _adToken)
            _lock = false;
    }, true);
    // The answer can come after the column is destroyed, so the callback holds a reference and
    // does nothing if it is empty. The icon is passed as an index for the same reason.
    platform::Ref<BaseSpecialSelectorSystem> self(this);
    const int index = aIcon.MyIndex();
    Flintbox::Ads().ShowRewardedAd(RewardPlaceTo::String(RewardPlace::OpenSpecialLevel), [self, token, index](bool aEarned) {
        if (BaseSpecialSelectorSystem* selector = self.Get())
            selector->OnAdAnswer(token, index, aEarned);
    });
}

void BaseSpecialSelectorSystem::OnAdAnswer(uint32_t aToken, int aIndex, bool aEarned)
{
    if (aToken == _adToken)
        _lock = false;
    // An ad that was not earned only releases the lock. The token is not asked here, so a reward
    // from an older request still opens its level.
    if (!aEarned || aIndex < 0 || aIndex >= static_cast<int>(_listIcons.size()))
        return;
    IconLevelSpecial& icon = *_listIcons[static_cast<size_t>(aIndex)];
    // Saved before the icon changes, so what the player sees as open is already in the save.
    SaveLevelAvailable(icon);
    icon.Show(LevelAdditionalId::Open);
    icon.PinPongAnimation();
    TrackAction(LevelId, aIndex, "Purchase");
    MetaSound::Play("TakeTarget");
}

void BaseSpecialSelectorSystem::RePlayLevelIcon(IconLevelSpecial& aIcon)
{
    // The sound depends on this setting; the lock and the launch do not.
    if (GameConfig::Current().ShowSpecialLevels == 0)
        MetaSound::Play("TakeTarget");
    _lock = true;
    // Special levels have no price, so 0 is sent, as in the first play.
    EvenLevelIconReplay.Raise(GetLevelData(aIcon, 0));
}

void BaseSpecialSelectorSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    VisitCommon(aVisitor);
    aVisitor.Field("LevelId", LevelId, kLevelIdNames);
}

const std::vector<ChallengeLevelData>& HardSpecialSelectorSystem::ConfigList() const
{
    return GameConfig::Current().HardLevels;
}

void HardSpecialSelectorSystem::ShowIcons()
{
    const int m = GameConfig::Current().ModeSpecialLevels;
    // Mode 1 opens the next level at once and mode 3 puts an ad before it. With other values
    // nothing advances, and the icons show just what is saved.
    ShowInOrder(m == 1 ? LevelAdditionalId::Open : m == 3 ? LevelAdditionalId::Close : LevelAdditionalId::Lock);
}

void HardSpecialSelectorSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    BaseSpecialSelectorSystem::VisitFields(aVisitor);
    aVisitor.Field("Anim", Anim);
}

const std::vector<ChallengeLevelData>& EpicSpecialSelectorSystem::ConfigList() const
{
    return GameConfig::Current().EpicLevels;
}

bool EpicSpecialSelectorSystem::TestHardLevelComplete()
{
    // Also updates the hard list's bar, as in the epic challenge column.
    return HardListPassed(HardProgress.Get());
}

void EpicSpecialSelectorSystem::ShowIcons()
{
    if (TestHardLevelComplete())
    {
        const int m = GameConfig::Current().ModeSpecialLevels;
        // Modes 2 and 3 ask for an ad and all other values open the next level directly. Unlike
        // the hard column, this one has no value that stops the advance.
        ShowInOrder(m == 2 || m == 3 ? LevelAdditionalId::Close : LevelAdditionalId::Open);
        return;
    }
    // Until the hard list is passed, no record of this column is read or advanced.
    HideColumn(_listIcons, MyProgress.Get());
}

void EpicSpecialSelectorSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    BaseSpecialSelectorSystem::VisitFields(aVisitor);
    aVisitor.Field("HardProgress", HardProgress);
}
