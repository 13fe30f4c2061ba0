/*
 * Runs the chest popup from the tap on a chest to the end of its reward. A tap reaches
 * OnChestSelected, OpenChest decides the prize, and the chest's end event returns through
 * OnChestOpened, which spends a key and starts either the coin flight or the hat sequence FlyHat,
 * HatArrived, OfferHat, HatOver. Initialize must run before Show, because it fills the view and
 * the chest list that Show works on. While _lockSelectChest is set, taps on chests are refused;
 * _token and _active tell late answers of an earlier show from current ones. Leave reports the end
 * to the owner, and Hide takes the popup down.
 */
#include "meta/popups/ChestPopupController.h"

#include "meta/widgets/SetActive.h"
#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/popups/Chest.h"
#include "meta/popups/Get3KeysSystem.h"
#include "meta/popups/GetHatPopupController.h"
#include "meta/popups/HatRewardPlace.h"
#include "meta/popups/KeyBar.h"
#include "meta/catalogue/ShopLedger.h"
#include "meta/widgets/MetaSound.h"
#include "shell/presets/GameData.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Random.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/tween/TweenShortcuts.h>
#include <platform/ui/Graphic.h>
#include <platform/ui/RectTransform.h>
#include <platform/ui/UiTweens.h>
#include <publisher_kit/Flintbox.h>

#include <algorithm>

void ChestPopupController::Awake()
{
    RegisterMessage("OnClickButtonExit", [this] { OnClickButtonExit(); });
    RegisterMessage("OnButtonGet3Key", [this] { OnButtonGet3Key(); });
}

void ChestPopupController::OnDestroy()
{
    _callbackOnOver = nullptr;
    // The flying hat may by now hang below the hat place's parent instead of the chest, so it is
    // destroyed by name here.
    DestroyHatFly();
}

// Holds one callback; a later call replaces it. Leave uses it up and Hide drops it uncalled, so
// the owner sets it anew for each show.
ChestPopupController& ChestPopupController::OnOver(std::function<void()> aCallback)
{
    _callbackOnOver = std::move(aCallback);
    return *this;
}

// The integer Range leaves out its upper bound, so (2, 4) gives 2 or 3. The three ranges never
// overlap and the list rises: 2, 6, 8 puts hats in the second, sixth and eighth openings.
std::vector<int> ChestPopupController::HatNumbers(bool aFirstShow)
{
    std::vector<int> numbers;
    numbers.push_back(aFirstShow ? 3 : platform::Random::Range(2, 4));
    numbers.push_back(platform::Random::Range(5, 7));
    numbers.push_back(platform::Random::Range(8, 10));
    return numbers;
}

// The popup's own preset wins over the one in GameData. The result is null when neither exists, so
// callers test it: OpenChest then falls back to coins, HatOver leaves, and GrantHat goes to the
// ledger.
const ShopPurchaserPreset* ChestPopupController::Wardrobe() const
{
    if (WardrobePreset)
        return WardrobePreset.get();
    const GameData* data = GameData::Current();
    return data ? data->ShopWardrobe<ShopPurchaserPreset>() : nullptr;
}

void ChestPopupController::Initialize()
{
    _view = gameObject().GetComponentInChildren<ChestPopupView>(true);
    if (ChestPopupView* view = _view.Get())
        view->Hide();
    else
        A::Error("ChestPopupController: no ChestPopupView below " + gameObject().Path());
    gameObject().SetActive(true);
    // The bounds are the first and last index of CoinsRewardList, 0 and 5 for the six default
    // prizes. For an empty list the max keeps the upper bound at 0 instead of -1.
    _nonrecurringRandom =
        std::make_unique<NonrecurringRandom>(0, std::max(0, static_cast<int>(CoinsRewardList.size()) - 1));
    // Cleared so that a second Initialize does not list a chest twice; HatOver uses the list's
    // size as the number of chests.
    _chestList.clear();
    for (Chest* chest : gameObject().GetComponentsInChildren<Chest>(true))
    {
        chest->Initialize();
        chest->Activate();
        _chestList.emplace_back(chest);
    }
    if (::HatRewardPlace* place = HatRewardPlace.Get())
        place->Initialize();
}

void ChestPopupController::OnFlintboxInitialize()
{
    // Reset first, so an exception while reading the configuration leaves the flag off. Only the
    // value 1 turns it on, and HatOver alone reads it.
    _configAdGet3Keys = false;
    try
    {
        _configAdGet3Keys = Flintbox::Initialized() && Flintbox::Data().GameConfig().AdGet3Keys == 1;
    }
    catch (const std::exception& aError)
    {
        A::Warning(std::string("ChestPopupController: no remote configuration (") + aError.what() + "); three keys stay free");
    }
}

void ChestPopupController::Show()
{
    A::Log("ChestPopupController Show");
    if (ChestPopupView* view = _view.Get())
        view->Show();
    _active = true;
    // A new token makes answers to ads requested in an earlier show fail their comparison.
    ++_token;
    // Counted before HatNumbers is called, so the first show compares as 1 and gets its hat at
    // exactly the third opening.
    _countPopupShowed += 1;
    _countChestOpened = 0;
    _listNumChestsWithHat = HatNumbers(_countPopupShowed == 1);
    ShowTapText(true);
    _lockSelectChest = false;
    if (::KeyBar* keys = KeyBar.Get())
        keys->AddKey(3);
    if (::HatRewardPlace* place = HatRewardPlace.Get())
        place->Show();
    for (const auto& ref : _chestList)
        if (Chest* chest = ref.Get())
        {
            chest->Activate();
            chest->Idle();
        }
    // Leave does not remove a hat that has flown, so one left from the last show goes here.
    DestroyHatFly();
    _earnedChest = nullptr;
    _openingChest = nullptr;
    if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
        button->Show(false, true);
    ShowClose(false);
    if (CashBarCanvas* bar = CashBar.Get())
    {
        // The counter starts from the saved balance; each coin prize later moves it to the new
        // saved balance.
        bar->SetValue(SaveBoxLoader::Load().coins);
        bar->Show(true);
    }
}

void ChestPopupController::ShowClose(bool aShow)
{
    SetActive(ButtonClose, aShow);
}

void ChestPopupController::ShowTapText(bool aShow)
{
    SetActive(TextTapOpen, aShow);
}

int ChestPopupController::ClosedChests() const
{
    int closed = 0;
    for (const auto& ref : _chestList)
        if (const Chest* chest = ref.Get())
            closed += chest->IsOpen ? 0 : 1;
    return closed;
}

// Chests already open keep their look; only those still to be chosen gain or lose the ad badge.
void ChestPopupController::SetClosedChestsAdMode(bool aAdMode)
{
    for (const auto& ref : _chestList)
        if (Chest* chest = ref.Get())
            if (!chest->IsOpen)
                chest->SetAdMode(aAdMode);
}

// A chest opens either for a key or for a rewarded ad, depending on its ad mode. Taps are ignored
// while selection is locked, while the popup is inactive, and on a chest already open.
void ChestPopupController::OnChestSelected(Chest& aChest)
{
    if (_lockSelectChest || !_active || aChest.IsOpen)
        return;
    if (!aChest.IsAdMode)
    {
        // Only checked here: the key is taken in OnChestOpened, once the clip has ended. Until
        // then the lock set by OpenChest stops a second tap from counting on the same key. Without
        // a key bar the check is passed over.
        if (KeyBar.Get() && KeyBar.Get()->KeysCount <= 0)
            return;
        OpenChest(aChest);
        return;
    }
    // With no ad ready the tap does nothing, and the lock is not yet taken, so the other chests
    // stay selectable.
    if (!Flintbox::Initialized() || !Flintbox::Ads().IsRewardedAdReady())
        return;
    // Locked before the ad is requested, so a second tap cannot ask for another one meanwhile.
    _lockSelectChest = true;
    const uint32_t token = _token;
    platform::Ref<ChestPopupController> self(this);
    platform::Ref<Chest> chest(&aChest);
    // The ad may never answer: the chests come back after the fallback, and a late answer still pays.
    _adFallback = Delay::Second(*this, kAdFallback, [this] {
        // The empty handle tells a later ad answer that the fallback has already fired. It is
        // cleared before UnlockChests, which may open a chest straight away.
        _adFallback = {};
        UnlockChests();
    });
    Flintbox::Ads().ShowRewardedAd(kPlacementOpenChest, [self, chest, token](bool aEarned) {
        ChestPopupController* popup = self.Get();
        if (!popup || token != popup->_token || !popup->_active)
            return;
        // Tells whether the answer beat the fallback. An answer after 1.5 s finds the timer
        // running and stops it; one after 3 s comes when the chests were already released at 2 s,
        // and another chest may be opening.
        const bool waiting = static_cast<bool>(popup->_adFallback);
        if (waiting)
        {
            popup->StopRoutine(popup->_adFallback);
            popup->_adFallback = {};
        }
        Chest* paid = chest.Get();
        if (!aEarned || !paid || paid->IsOpen)
        {
            // Unlocked only if the fallback has not done so already; afterwards the lock may
            // belong to another chest's opening, which must not be cut short.
            if (waiting)
                popup->UnlockChests();
            return;
        }
        if (waiting || !popup->_lockSelectChest)
            popup->OpenChest(*paid);
        else
            popup->_earnedChest = chest; // another chest is opening; this one follows
    });
}

// Releases the selection, then opens a chest whose ad was earned in the meantime. That opening
// takes the lock again, so a caller must not assume the chests are free afterwards.
void ChestPopupController::UnlockChests()
{
    _lockSelectChest = false;
    Chest* earned = _earnedChest.Get();
    // Emptied before the opening, so the same earned ad cannot open a chest twice.
    _earnedChest = nullptr;
    if (earned && !earned->IsOpen && _active)
        OpenChest(*earned);
}

// Decides and stores the prize while the chest's clip is still running. Callers make sure the
// chest is closed. The opening count goes up first, so the first chest is number 1 and matches the
// numbering of HatNumbers: with 3, 5, 9 the fourth opening gives coins.
void ChestPopupController::OpenChest(Chest& aChest)
{
    _lockSelectChest = true;
    _countChestOpened += 1;
    // OnChestOpened accepts the end event only from the chest recorded here.
    _openingChest = &aChest;
    aChest.Open();

    bool hat = false;
    if (std::find(_listNumChestsWithHat.begin(), _listNumChestsWithHat.end(), _countChestOpened) !=
        _listNumChestsWithHat.end())
    {
        const ShopPurchaserPreset* wardrobe = Wardrobe();
        const auto [item, index] =
            wardrobe ? wardrobe->GetNextNonBoughtPurchaser(_curHatPurchaserInd) : std::pair<PurchaserItem, int>{{}, -1};
        // A negative index means no hat was found or there is no wardrobe; hat then stays false
        // and the coin branch below pays instead.
        if (index >= 0)
        {
            MetaSound::Play("OpenHatChest");
            aChest.PutReward(item.Image(), item.name);
            _curHatPurchaserItem = item;
            // The next search starts behind this hat, even if the player turns it down: after
            // index 4 it starts at 5. Show does not reset this, so it carries over between shows.
            _curHatPurchaserInd = index + 1;
            hat = true;
        }
    }
    if (!hat)
    {
        MetaSound::Play("OpenCoinsChest");
        const int index = _nonrecurringRandom ? _nonrecurringRandom->GetRandomNumber() : 0;
        // The empty list is tested first, since the clamp would otherwise get an upper bound of
        // -1. With the default list, index 2 pays 70; an empty list pays 0.
        const int prize = CoinsRewardList.empty() ? 0 : CoinsRewardList[static_cast<std::size_t>(
                                                            std::clamp(index, 0, static_cast<int>(CoinsRewardList.size()) - 1))];
        aChest.PutReward(prize);
        ShopLedger::CreditCoins(prize);
    }
    // The chest's open clip ends in OnChestOpened.
}

// Spends the key, turns the remaining chests to ad mode if that was the last one, and starts the
// reward sequence chosen by the chest's Reward.
void ChestPopupController::OnChestOpened(Chest& aChest)
{
    if (_openingChest.Get() != &aChest || !_active)
        return;
    // Cleared at once, so a repeated end event from the same chest cannot take a second key.
    _openingChest = nullptr;
    if (::KeyBar* keys = KeyBar.Get())
        keys->AddKey(-1);
    // A missing key bar counts as having no keys.
    const bool noKeys = !KeyBar.Get() || KeyBar.Get()->KeysCount == 0;
    SetClosedChestsAdMode(noKeys);
    ShowTapText(!noKeys);
    platform::Ref<Chest> chest(&aChest);

    if (aChest.Reward == Chest::RewardType::Coins)
    {
        aChest.ShowCoinsPopup();
        // OpenChest has already credited the prize, so this balance includes it and serves as the
        // counter's target.
        const int balance = SaveBoxLoader::Load().coins;
        // Counted from the end of the clip, the coins fly at 0.7 s, the coin image goes at 0.75 s,
        // and at 1.0 s the counter starts to move and the chest closes.
        Delay::Second(*this, 0.5f, [this, chest, balance] {
            Delay::Second(*this, 0.25f, [chest] {
                if (Chest* c = chest.Get())
                    c->HideCoinsRewardImage();
            }, true);
            CashBarCanvas* bar = CashBar.Get();
            FlyingCoinsControllerCanvas* coins = Coins();
            // Only the flight depends on these; the counter update below is scheduled either way.
            if (coins && bar && chest.Get())
            {
                platform::Vector3 from = chest.Get()->transform().position();
                platform::Vector3 to = bar->GetCoinPosition();
                // A common z keeps the flight in one plane, whatever depth the chest and the bar
                // have.
                from.z = to.z = 0.0f;
                Delay::Second(*this, 0.2f, [coins, from, to] {
                    coins->SpawnCoins(100, from, to).OnComplete([] { MetaSound::Play("GetPopupReward"); });
                }, true);
            }
            Delay::Second(*this, 0.5f, [this, balance] {
                if (CashBarCanvas* counter = CashBar.Get())
                    counter->SetUpdateValueTo(static_cast<float>(balance));
            }, true);
        }, true);
        Delay::Second(*this, 1.0f, [this, chest] {
            if (Chest* c = chest.Get())
                c->Close();
            // With no closed chest left the exit appears at once. With chests left but no keys,
            // three more keys are offered for an ad and the exit follows 2 s later. With keys
            // left, only the selection is released.
            if (ClosedChests() == 0)
            {
                ShowClose(true);
                if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
                    button->Show(false, true);
                ShowTapText(false);
            }
            else if (!KeyBar.Get() || KeyBar.Get()->KeysCount == 0)
            {
                if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
                    button->Show(true, true);
                Delay::Second(*this, 2.0f, [this] { ShowClose(true); }, true);
            }
            // Comes after the buttons are set, because it may start opening a chest already paid
            // for by an ad.
            UnlockChests();
        }, true);
        return;
    }

    // A hat: it flies to the hat place, then the hat popup offers it.
    ShowClose(false);
    // The offer button and tap text stay away, and the selection stays locked, until HatOver ends
    // the hat sequence.
    if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
        button->Show(false, true);
    ShowTapText(false);
    Delay::Second(*this, 0.5f, [this, chest] {
        if (Chest* c = chest.Get())
            FlyHat(*c);
    }, true);
}

// Flies a copy of the won hat, since the chest's own image is hidden. The copy rises and shrinks
// for 0.7 s, rests 0.25 s and travels 1.5 s, so HatArrived follows after about 2.45 s.
void ChestPopupController::FlyHat(Chest& aChest)
{
    DestroyHatFly();
    platform::Image* source = aChest.HatRewardImage.Get();
    ::HatRewardPlace* place = HatRewardPlace.Get();
    platform::Image* target = place ? place->HatTarget.Get() : nullptr;
    platform::GameObject* copy = source ? platform::Instantiate(source->gameObject(), source->transform().parent()) : nullptr;
    aChest.HideHatRewardImage();
    MetaSound::Play("TakeStars");
    platform::Ref<ChestPopupController> self(this);
    platform::Ref<Chest> chest(&aChest);
    if (!copy || !target)
    {
        // Nothing to fly (a chest or hat place without its hat image): the hat is offered at once.
        if (copy)
            platform::Object::Destroy(copy);
        // _hatFly is empty on this path, which makes HatArrived put the sprite on the hat place
        // itself.
        Delay::Second(*this, 1.0f, [self, chest] {
            if (ChestPopupController* popup = self.Get(); popup && chest.Get())
                popup->HatArrived(*chest.Get());
        }, true);
        return;
    }
    copy->SetActive(true);
    // Kept so that Hide, OnDestroy or the next show can remove the copy in mid-flight.
    _hatFly = copy;
    platform::Transform& fly = copy->transform();
    fly.SetLocalPosition(source->transform().localPosition());
    fly.SetLocalRotation(source->transform().localRotation());
    platform::Tween rise;
    if (platform::RectTransform* rect = platform::RectTransform::Of(*copy))
    {
        const platform::RectTransform* from = platform::RectTransform::Of(source->gameObject());
        if (from)
            rect->anchoredPosition = from->anchoredPosition;
        // Only y changes: a hat at anchored y 40 rises to 200.
        rise = platform::DoAnchorPos(*rect, {rect->anchoredPosition.x, rect->anchoredPosition.y + kHatRise}, 0.7f);
    }
    else
        rise = platform::DoLocalMoveY(fly, fly.localPosition().y + kHatRise, 0.7f);
    rise.SetEase(platform::Ease::InFlash);
    platform::DoScale(fly, 0.8f, 0.7f).SetEase(platform::Ease::InOutFlash);

    platform::Ref<platform::GameObject> flyRef(copy);
    platform::Ref<platform::Image> targetRef(target);
    Delay::Second(*this, 0.7f + 0.25f, [self, chest, flyRef, targetRef] {
        ChestPopupController* popup = self.Get();
        platform::GameObject* go = flyRef.Get();
        platform::Image* to = targetRef.Get();
        // The popup, the copy or the target may have gone during the wait, so each reference is
        // resolved again.
        if (!popup || !go || !to)
            return;
        if (Chest* c = chest.Get())
            c->Close();
        platform::Transform& t = go->transform();
        const platform::Transform& dest = to->transform();
        platform::DoRotate(t, dest.eulerAngles(), 1.0f).SetEase(platform::Ease::InOutFlash);
        // Under the target's parent, the copy's local scale is measured in the same space as
        // dest.localScale, so the tween below ends at the target's scale.
        t.SetParent(dest.parent(), true);
        platform::DoScale(t, dest.localScale(), 1.5f).SetEase(platform::Ease::InOutFlash);
        if (platform::RectTransform* rect = platform::RectTransform::Of(*go))
            if (const platform::RectTransform* size = platform::RectTransform::Of(to->gameObject()))
                platform::DoSizeDelta(*rect, size->sizeDelta, 1.5f).SetEase(platform::Ease::InOutFlash);
        // The copy keeps its own z and moves only in x and y.
        const platform::Vector3 end{dest.position().x, dest.position().y, t.position().z};
        platform::DoMove(t, end, 1.5f).SetEase(platform::Ease::InOutFlash).OnComplete([self, chest] {
            if (ChestPopupController* p = self.Get(); p && chest.Get())
                p->HatArrived(*chest.Get());
        });
    }, true);
}

void ChestPopupController::HatArrived(Chest& aChest)
{
    if (::HatRewardPlace* place = HatRewardPlace.Get())
    {
        place->ShowAllEffects();
        place->ShowQuationMark(false);
        // A copy that has flown stays in place as the picture; the sprite is set only when there
        // is none.
        if (!_hatFly.Get())
            place->ShowHatImage(_curHatPurchaserItem.Image());
    }
    platform::Ref<Chest> chest(&aChest);
    Delay::Second(*this, 0.9f, [this, chest] {
        if (Chest* c = chest.Get())
            OfferHat(*c);
    }, true);
}

// Offers the hat through the hat popup, which answers twice for a kept hat: OnEarned grants it at
// once, and OnOver moves this popup on after the celebration. Both check the token, so an answer
// after leaving changes nothing.
void ChestPopupController::OfferHat(Chest& aChest)
{
    GetHatPopupController* hatPopup = UIManager::Current() ? UIManager::Get<GetHatPopupController>() : nullptr;
    if (!hatPopup)
    {
        A::Warning("ChestPopupController: no hat popup; the hat is not kept");
        // Treated as a refused hat, so the popup goes on instead of staying locked.
        HatOver(aChest, false);
        return;
    }
    platform::Ref<ChestPopupController> self(this);
    platform::Ref<Chest> chest(&aChest);
    const uint32_t token = _token;
    hatPopup->OnEarned([self, token] {
        ChestPopupController* popup = self.Get();
        if (popup && token == popup->_token && popup->_active)
            popup->GrantHat();
    }).OnOver([self, chest, token](bool aKept) {
        ChestPopupController* popup = self.Get();
        if (popup && token == popup->_token && popup->_active && chest.Get())
            popup->HatOver(*chest.Get(), aKept);
    }).Show();
    // Follows Show, which sets up the hat popup's place again before the sprite and name go in.
    hatPopup->ShowHatImage(_curHatPurchaserItem.Image(), aChest.HatName);
}

void ChestPopupController::DestroyHatFly()
{
    if (platform::GameObject* go = _hatFly.Get())
    {
        // Tweens on the copy's transform are ended before the object they move is destroyed.
        platform::Tweens::Kill(&go->transform());
        platform::Object::Destroy(go);
    }
    _hatFly = nullptr;
}

// A controller found in the registry is stored for later calls; the result can still be null.
FlyingCoinsControllerCanvas* ChestPopupController::Coins()
{
    if (FlyingCoins.Get() == nullptr && UIManager::Current() != nullptr)
        FlyingCoins = UIManager::Get<FlyingCoinsControllerCanvas>();
    return FlyingCoins.Get();
}

// Ends the hat sequence: hides the hat popup, makes sure a kept hat is granted, then leaves if no
// chest is closed or brings the popup back to choosing.
void ChestPopupController::HatOver(Chest& aChest, bool aKept)
{
    if (GetHatPopupController* hatPopup = UIManager::Current() ? UIManager::Get<GetHatPopupController>() : nullptr)
        hatPopup->Hide();
    // Granted at the earned answer already; this covers a hat popup that reports kept without it.
    if (aKept && !PurchaserDataLoader::Load(_curHatPurchaserItem.purchaseId).HasBought)
        GrantHat();
    if (ClosedChests() == 0)
    {
        Leave();
        return;
    }
    aChest.ShowRedPlast(!aKept);
    DestroyHatFly();
    UnlockChests();
    const bool keysExist = KeyBar.Get() && KeyBar.Get()->KeysCount > 0;
    const bool allOpened = _countChestOpened >= static_cast<int>(_chestList.size());
    const bool hideTap = allOpened || !keysExist;
    SetClosedChestsAdMode(!keysExist);
    ShowTapText(!hideTap);
    A::Log(std::string("ChestPopupController keysExist=") + (keysExist ? "True" : "False") +
           "  allChestOpened=" + (allOpened ? "True" : "False") + "  hideTapText" + (hideTap ? "True" : "False"));
    if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
    {
        // Out of keys with chests left, the offer is free only after a kept hat with the
        // configuration flag off. A refused hat, or the flag on, makes it cost an ad.
        if (!keysExist && !allOpened)
            button->Show(true, !(aKept && !_configAdGet3Keys));
        else
            button->Show(false, true);
    }
    // After a refused hat with keys and chests left, no exit is scheduled; the player goes on
    // opening.
    if (aKept || !keysExist || allOpened)
        Delay::Second(*this, 2.0f, [this] { ShowClose(true); }, true);
    if (!keysExist)
    {
        const ShopPurchaserPreset* wardrobe = Wardrobe();
        // Without keys the popup stays only while the wardrobe has a hat to win, and the hat place
        // is set up for it. Otherwise Leave ends the show and cancels the exit delay started
        // above.
        if (wardrobe && wardrobe->GetNonBoughtPurchaserExist())
        {
            if (::HatRewardPlace* place = HatRewardPlace.Get())
                place->Show();
        }
        else
            Leave();
    }
}

void ChestPopupController::GrantHat()
{
    const ShopPurchaserPreset* wardrobe = Wardrobe();
    if (wardrobe)
        wardrobe->GrantAsBought(_curHatPurchaserItem.purchaseId);
    else
        ShopLedger::Grant(_curHatPurchaserItem.purchaseId);
}

// A free offer refills at once; in ad mode only an earned answer from the same show does.
void ChestPopupController::OnButtonGet3Key()
{
    Get3KeysSystem* button = SystButtonGet3Keys.Get();
    if (!_active || !button || !button->Shown())
        return;
    if (!button->IsAdMode)
    {
        TryAgain();
        return;
    }
    if (!Flintbox::Initialized() || !Flintbox::Ads().IsRewardedAdReady())
        return;
    const uint32_t token = _token;
    platform::Ref<ChestPopupController> self(this);
    Flintbox::Ads().ShowRewardedAd(kPlacementGet3Keys, [self, token](bool aEarned) {
        ChestPopupController* popup = self.Get();
        if (popup && aEarned && token == popup->_token && popup->_active)
            popup->TryAgain();
    });
}

void ChestPopupController::TryAgain()
{
    // A chest already earned by an ad opens now, before the new keys are added.
    UnlockChests();
    if (::KeyBar* keys = KeyBar.Get())
        keys->AddKey(3);
    SetClosedChestsAdMode(false);
    ShowClose(false);
    if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
        button->Show(false, true);
    MetaSound::Play("FreeRefill");
    ShowTapText(true);
}

void ChestPopupController::OnClickButtonExit()
{
    Leave();
}

// Ends the show for the owner but leaves the view up and _active set; Hide does that part.
void ChestPopupController::Leave()
{
    StopAllRoutines();
    _adFallback = {};
    _earnedChest = nullptr;
    _openingChest = nullptr;
    ++_token; // pending ad answers of this show change nothing any more
    // Moved out and emptied before the call, so the owner may set a new callback or hide the popup
    // from inside it, and a second Leave calls nothing.
    auto callback = std::move(_callbackOnOver);
    _callbackOnOver = nullptr;
    if (callback)
        callback();
}

// Unlike Leave, it drops the callback without calling it, because here the owner is the one
// closing the popup.
void ChestPopupController::Hide()
{
    StopAllRoutines();
    _adFallback = {};
    ++_token;
    _callbackOnOver = nullptr;
    _active = false;
    _earnedChest = nullptr;
    _openingChest = nullptr;
    DestroyHatFly();
    for (const auto& ref : _chestList)
        if (Chest* chest = ref.Get())
            chest->Deactivate();
    if (ChestPopupView* view = _view.Get())
        view->Hide();
}

// WardrobePreset is not among these fields, so it stays unset unless code assigns it.
void ChestPopupController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ButtonClose", ButtonClose);
    aVisitor.Field("SystButtonGet3Keys", SystButtonGet3Keys);
    aVisitor.Field("CashBar", CashBar);
    aVisitor.Field("HatRewardPlace", HatRewardPlace);
    aVisitor.Field("KeyBar", KeyBar);
    aVisitor.Field("TextTapOpen", TextTapOpen);
    aVisitor.Field("FlyingCoins", FlyingCoins);
    aVisitor.Field("CoinsRewardList", CoinsRewardList);
}
