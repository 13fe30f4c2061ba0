#include "meta/popups/ChestPopupController.h"

#include "meta/coins/CashBarCanvas.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/popups/Chest.h"
#include "meta/popups/Get3KeysSystem.h"
#include "meta/popups/GetHatPopupController.h"
#include "meta/popups/HatRewardPlace.h"
#include "meta/popups/KeyBar.h"
#include "meta/shop/catalogue/ShopLedger.h"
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
#include <publisher_kit/Flintbox.h>

#include <algorithm>

namespace
{
constexpr float kOpenAnimation = 0.6f;
constexpr float kHatFlight = 2.2f;

void SetActive(const platform::Ref<platform::GameObject>& aObject, bool aActive)
{
    if (platform::GameObject* go = aObject.Get())
        go->SetActive(aActive);
}
} // namespace

void ChestPopupController::Awake()
{
    RegisterMessage("OnClickButtonExit", [this] { OnClickButtonExit(); });
    RegisterMessage("OnButtonGet3Key", [this] { OnButtonGet3Key(); });
}

void ChestPopupController::OnDestroy()
{
    _callbackOnOver = nullptr;
}

ChestPopupController& ChestPopupController::OnOver(std::function<void()> aCallback)
{
    _callbackOnOver = std::move(aCallback);
    return *this;
}

std::vector<int> ChestPopupController::HatNumbers(bool aFirstShow)
{
    std::vector<int> numbers;
    numbers.push_back(aFirstShow ? 3 : platform::Random::Range(2, 4));
    numbers.push_back(platform::Random::Range(5, 7));
    numbers.push_back(platform::Random::Range(8, 10));
    return numbers;
}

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
    _nonrecurringRandom =
        std::make_unique<NonrecurringRandom>(0, std::max(0, static_cast<int>(CoinsRewardList.size()) - 1));
    _chestList.clear();
    for (Chest* chest : gameObject().GetComponentsInChildren<Chest>(true))
    {
        chest->Activate();
        _chestList.emplace_back(chest);
    }
    if (::HatRewardPlace* place = HatRewardPlace.Get())
        place->Initialize();
}

void ChestPopupController::OnFlintboxInitialize()
{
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
    ++_token;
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
    if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
        button->Show(false, true);
    ShowClose(false);
    if (CashBarCanvas* bar = CashBar.Get())
    {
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

void ChestPopupController::SetClosedChestsAdMode(bool aAdMode)
{
    for (const auto& ref : _chestList)
        if (Chest* chest = ref.Get())
            if (!chest->IsOpen)
                chest->SetAdMode(aAdMode);
}

void ChestPopupController::OnChestSelected(Chest& aChest)
{
    if (_lockSelectChest || !_active || aChest.IsOpen)
        return;
    if (!aChest.IsAdMode)
    {
        if (KeyBar.Get() && KeyBar.Get()->KeysCount <= 0)
            return;
        OpenChest(aChest);
        return;
    }
    if (!Flintbox::Initialized() || !Flintbox::Ads().IsRewardedAdReady())
        return;
    _lockSelectChest = true;
    const uint32_t token = _token;
    platform::Ref<ChestPopupController> self(this);
    platform::Ref<Chest> chest(&aChest);
    Flintbox::Ads().ShowRewardedAd(kPlacementOpenChest, [self, chest, token](bool aEarned) {
        ChestPopupController* popup = self.Get();
        if (!popup || token != popup->_token || !popup->_active)
            return;
        popup->_lockSelectChest = false;
        if (aEarned && chest.Get() && !chest.Get()->IsOpen)
            popup->OpenChest(*chest.Get());
    });
}

void ChestPopupController::OpenChest(Chest& aChest)
{
    _lockSelectChest = true;
    _countChestOpened += 1;
    aChest.Open();

    bool hat = false;
    if (std::find(_listNumChestsWithHat.begin(), _listNumChestsWithHat.end(), _countChestOpened) !=
        _listNumChestsWithHat.end())
    {
        const ShopPurchaserPreset* wardrobe = Wardrobe();
        const auto [item, index] =
            wardrobe ? wardrobe->GetNextNonBoughtPurchaser(_curHatPurchaserInd) : std::pair<PurchaserItem, int>{{}, -1};
        if (index >= 0)
        {
            MetaSound::Play("OpenHatChest");
            aChest.PutReward(item.Image(), item.name);
            _curHatPurchaserItem = item;
            _curHatPurchaserInd = index + 1;
            hat = true;
        }
    }
    if (!hat)
    {
        MetaSound::Play("OpenCoinsChest");
        const int index = _nonrecurringRandom ? _nonrecurringRandom->GetRandomNumber() : 0;
        const int prize = CoinsRewardList.empty() ? 0 : CoinsRewardList[static_cast<std::size_t>(
                                                            std::clamp(index, 0, static_cast<int>(CoinsRewardList.size()) - 1))];
        aChest.PutReward(prize);
        ShopLedger::CreditCoins(prize);
    }
    platform::Ref<Chest> chest(&aChest);
    Delay::Second(*this, kOpenAnimation, [this, chest] {
        if (Chest* opened = chest.Get())
            OnChestOpened(*opened);
    }, true);
}

void ChestPopupController::OnChestOpened(Chest& aChest)
{
    if (::KeyBar* keys = KeyBar.Get())
        keys->AddKey(-1);
    const bool noKeys = !KeyBar.Get() || KeyBar.Get()->KeysCount == 0;
    SetClosedChestsAdMode(noKeys);
    ShowTapText(!noKeys);
    platform::Ref<Chest> chest(&aChest);

    if (aChest.Reward == Chest::RewardType::Coins)
    {
        const int balance = SaveBoxLoader::Load().coins;
        Delay::Second(*this, 0.5f, [this, chest, balance] {
            Delay::Second(*this, 0.25f, [chest] {
                if (Chest* c = chest.Get())
                    c->HideCoinsRewardImage();
            }, true);
            CashBarCanvas* bar = CashBar.Get();
            FlyingCoinsControllerCanvas* coins = UIManager::Current() ? UIManager::Get<FlyingCoinsControllerCanvas>() : nullptr;
            if (coins && bar && chest.Get())
            {
                platform::Vector3 from = chest.Get()->transform().position();
                platform::Vector3 to = bar->GetCoinPosition();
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
            _lockSelectChest = false;
            if (Chest* c = chest.Get())
                c->Close();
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
        }, true);
        return;
    }

    // A hat: it flies to the hat place, then the hat popup offers it.
    ShowClose(false);
    if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
        button->Show(false, true);
    ShowTapText(false);
    Delay::Second(*this, 0.5f + kHatFlight, [this, chest] {
        MetaSound::Play("TakeStars");
        if (::HatRewardPlace* place = HatRewardPlace.Get())
        {
            place->ShowAllEffects();
            place->ShowQuationMark(false);
            place->ShowHatImage(_curHatPurchaserItem.Image());
        }
        if (Chest* c = chest.Get())
        {
            c->HideHatRewardImage();
            c->Close();
        }
        Delay::Second(*this, 0.9f, [this, chest] {
            Chest* c = chest.Get();
            if (!c)
                return;
            GetHatPopupController* hatPopup = UIManager::Current() ? UIManager::Get<GetHatPopupController>() : nullptr;
            if (!hatPopup)
            {
                A::Warning("ChestPopupController: no hat popup; the hat is not kept");
                HatOver(*c, false);
                return;
            }
            platform::Ref<ChestPopupController> self(this);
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
            hatPopup->ShowHatImage(_curHatPurchaserItem.Image(), c->HatName);
        }, true);
    }, true);
}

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
    _lockSelectChest = false;
    const bool keysExist = KeyBar.Get() && KeyBar.Get()->KeysCount > 0;
    const bool allOpened = _countChestOpened >= static_cast<int>(_chestList.size());
    const bool hideTap = allOpened || !keysExist;
    SetClosedChestsAdMode(!keysExist);
    ShowTapText(!hideTap);
    A::Log(std::string("ChestPopupController keysExist=") + (keysExist ? "True" : "False") +
           "  allChestOpened=" + (allOpened ? "True" : "False") + "  hideTapText" + (hideTap ? "True" : "False"));
    if (Get3KeysSystem* button = SystButtonGet3Keys.Get())
    {
        if (!keysExist && !allOpened)
            button->Show(true, !(aKept && !_configAdGet3Keys));
        else
            button->Show(false, true);
    }
    if (aKept || !keysExist || allOpened)
        Delay::Second(*this, 2.0f, [this] { ShowClose(true); }, true);
    if (!keysExist)
    {
        const ShopPurchaserPreset* wardrobe = Wardrobe();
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
    _lockSelectChest = false;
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

void ChestPopupController::Leave()
{
    StopAllRoutines();
    ++_token; // pending ad answers of this show change nothing any more
    auto callback = std::move(_callbackOnOver);
    _callbackOnOver = nullptr;
    if (callback)
        callback();
}

void ChestPopupController::Hide()
{
    StopAllRoutines();
    ++_token;
    _callbackOnOver = nullptr;
    _active = false;
    for (const auto& ref : _chestList)
        if (Chest* chest = ref.Get())
            chest->Deactivate();
    if (ChestPopupView* view = _view.Get())
        view->Hide();
}

void ChestPopupController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ButtonClose", ButtonClose);
    aVisitor.Field("SystButtonGet3Keys", SystButtonGet3Keys);
    aVisitor.Field("CashBar", CashBar);
    aVisitor.Field("HatRewardPlace", HatRewardPlace);
    aVisitor.Field("KeyBar", KeyBar);
    aVisitor.Field("TextTapOpen", TextTapOpen);
    aVisitor.Field("CoinsRewardList", CoinsRewardList);
}
