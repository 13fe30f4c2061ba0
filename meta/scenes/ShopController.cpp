/*
 * Fills the shop's grid with one catalogue at a time, sells and selects its items, pays coins for
 * rewarded ads and leaves for the menu or a level. A tab choice runs ActivateTab, which clones the
 * tab's template for each unlocked row; a tap handed to OnEventIconSelected then ends in a
 * selection, a purchase or the not-enough-coins box. Coins change through ShopLedger first, and
 * the counter is then set from the saved balance. The two controllers share a plain on/off lock:
 * the box, the ad and the home button set it, and unlocking works only between Show and Hide. Icon
 * taps and ad requests are refused outside that span too.
 */
#include "meta/scenes/ShopController.h"

#include "meta/widgets/SetActive.h"
#include "meta/coins/CoinsController.h"
#include "meta/coins/FlyingCoinsControllerCanvas.h"
#include "meta/road/LevelLeave.h"
#include "meta/scenes/IconPurchaser.h"
#include "meta/scenes/ScrollTargetPerformer.h"
#include "meta/scenes/TabsController.h"
#include "meta/catalogue/ShopLedger.h"
#include "meta/catalogue/ShopPurchaserPreset.h"
#include "meta/catalogue/ShopSelection.h"
#include "meta/widgets/TextBox.h"
#include "shell/boot/SceneNames.h"
#include "shell/config/GameConfig.h"
#include "shell/levels/LevelManager.h"
#include "shell/presets/GameData.h"
#include "shell/registry/UIManager.h"
#include "shell/save/LevelData.h"
#include "shell/save/SaveBox.h"
#include "shell/sound/ISoundController.h"
#include "shell/sound/SoundManager.h"
#include "shell/stats/RewardPlaceTo.h"
#include "shell/timing/Delay.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/Instantiate.h>
#include <platform/data/SceneManager.h>
#include <platform/ui/UiSystem.h>
#include <publisher_kit/Flintbox.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace
{
constexpr const char* kSender = "[ShopController]";
constexpr float kAdFallbackSeconds = 2.0f;
constexpr float kHomeUnlockSeconds = 0.7f;
constexpr int kRewardFlyingCoins = 30;

// An unset reference is skipped, so the column and row markers may be left out of a scene.
void SetActive(const platform::Ref<platform::Transform>& aObject, bool aActive)
{
    if (platform::Transform* t = aObject.Get())
        t->gameObject().SetActive(aActive);
}

// Without a scene manager the answer is false, the same as for a boot scene that is not loaded.
bool BootSceneLoaded()
{
    platform::SceneManager* scenes = platform::SceneManager::Current();
    return scenes && scenes->GetSceneByBuildIndex(0) != nullptr;
}

// Opened without the boot scene: remember this scene and go through the boot, which comes back here.
void GoThroughBoot(const char* aFallbackName)
{
    // The name has to be taken before LoadScene(0), while this scene is still the active one; the
    // fallback name serves when there is no scene manager.
    platform::SceneManager* scenes = platform::SceneManager::Current();
    GameData::LastSceneLoaded = scenes ? scenes->GetActiveScene().name() : std::string(aFallbackName);
    SaveBoxLoader::Write(SaveBoxLoader::Load());
    GameData::LoadLevelByLastScene = true;
    if (scenes)
        scenes->LoadScene(0);
}

void PlayGameMusic()
{
    if (IMusicController* music = SoundManager::GetMusicController())
        music->Play("GameMusic");
}
} // namespace

// ---------------------------------------------------------------- ShopController

void ShopController::ShopPurchaserDataItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("shopPurchaserPreset", shopPurchaserPreset);
    aVisitor.Field("prefabPurchaserIcon", prefabPurchaserIcon);
}

// Subscribes before the tab bar is activated, so a choice raised during that activation already
// reaches ActivateTab. A second call while shown does nothing, which keeps the handlers from being
// subscribed twice.
void ShopController::Show()
{
    if (_isActive)
        return;
    _isActive = true;
    // The ids are overwritten below; a subscription still held under an old id could not be
    // removed afterwards.
    Unsubscribe();
    if (::ScrollTargetPerformer* scroller = ScrollTargetPerformer.Get())
    {
        _subSwipe = scroller->EventSwipe.Subscribe(this, [this](float aDelta, float aDist) { OnEventSwipe(aDelta, aDist); });
        _subUp = scroller->EventUp.Subscribe(this, [this] { OnEventUp(); });
    }
    else
        A::Warning("`" + Path() + "` has no scroller; the grid does not scroll", kSender);
    if (::ShopUIController* ui = ShopUIController.Get())
        ui->Show();
    _lockAllButton = false;
    if (::TabsController* tabs = TabsController.Get())
    {
        _subTab = tabs->EventSelected.Subscribe(this, [this](int aTab) { ActivateTab(aTab); });
        tabs->Activate();
    }
    else
    {
        A::Warning("`" + Path() + "` has no tab bar; the first catalogue is shown", kSender);
        ActivateTab(0);
    }
}

// Clearing _isActive is what makes a late SetUnLockAll, from the box or the ad fallback, do
// nothing, so the lock set here holds until the next Show.
void ShopController::Hide()
{
    _isActive = false;
    _lockAllButton = true;
    Unsubscribe();
    SetScroller(false);
}

void ShopController::OnDestroy()
{
    Unsubscribe();
}

// Show, Hide and OnDestroy all come through here, so the ids return to 0 and an id already given
// up is not passed a second time.
void ShopController::Unsubscribe()
{
    if (::ScrollTargetPerformer* scroller = ScrollTargetPerformer.Get())
    {
        scroller->EventSwipe.Unsubscribe(_subSwipe);
        scroller->EventUp.Unsubscribe(_subUp);
    }
    if (::TabsController* tabs = TabsController.Get())
        tabs->EventSelected.Unsubscribe(_subTab);
    _subSwipe = _subUp = _subTab = 0;
}

void ShopController::SetScroller(bool aActive)
{
    if (::ScrollTargetPerformer* scroller = ScrollTargetPerformer.Get())
    {
        if (aActive)
            scroller->Activate();
        else
            scroller->Deactivate();
    }
}

// The list holds raw pointers, so it is emptied together with destroying the icons. The templates
// of all tabs are hidden, including the one about to be cloned.
void ShopController::ClearData()
{
    for (IconPurchaser* icon : _listIcons)
        platform::Object::Destroy(&icon->gameObject());
    _listIcons.clear();
    for (const ShopPurchaserDataItem& tab : ListPurchaserData)
        SetActive(tab.prefabPurchaserIcon, false);
}

void ShopController::ActivateTab(int aIdTab)
{
    // _curTabInd starts at -1, so the first valid choice passes this test.
    if (aIdTab == _curTabInd)
        return;
    if (aIdTab < 0 || aIdTab >= static_cast<int>(ListPurchaserData.size()))
    {
        A::Error("`" + Path() + "` has no catalogue for tab " + std::to_string(aIdTab), kSender);
        return;
    }
    _curTabInd = aIdTab;
    // World positions of canvas objects come from the layout pass; the first tab is built on the scene's
    // first frame, before any pass, while every template is still active.
    if (platform::UiSystem* ui = platform::UiSystem::Current())
        ui->ForceLayout();
    ClearData();

    const ShopPurchaserDataItem& tab = ListPurchaserData[static_cast<size_t>(aIdTab)];
    // The field accepts any Preset; one of another type casts to null and is reported below like
    // an unset one.
    _currentPurchaserPreset = dynamic_cast<const ShopPurchaserPreset*>(tab.shopPurchaserPreset.Get());
    platform::GameObject* prototype = tab.prefabPurchaserIcon.Get();
    if (_currentPurchaserPreset == nullptr || prototype == nullptr)
    {
        A::Error("Tab " + std::to_string(aIdTab) + " of `" + Path() + "` has no catalogue or no icon template", kSender);
        return;
    }
    // The first build stores the grid's y as its top, and later builds put the grid back there
    // before positions are read. These are world positions: children of a grid still scrolled
    // would be measured at shifted heights.
    platform::Vector3 grid = transform().position();
    if (!_hasTop)
    {
        _hasTop = true;
        _topY = grid.y;
    }
    grid.y = _topY;
    transform().SetPosition(grid);
    // Scrolling stays off while the icons are replaced, and comes back once the new limits are
    // set.
    SetScroller(false);

    const platform::Vector3 first = prototype->transform().position();
    // A missing marker falls back to the template's own x, or to a row step of 0.
    const float rightX = nextRightPosition.Get() ? nextRightPosition.Get()->position().x : first.x;
    const float rowStep = nextUpPosition.Get() ? nextUpPosition.Get()->position().y - first.y : 0.0f;
    prototype->SetActive(false);
    SetActive(nextUpPosition, false);
    SetActive(nextRightPosition, false);

    platform::Transform* parent = prototype->transform().parent();
    int slot = 0;
    for (const PurchaserItem& row : _currentPurchaserPreset->ListPurchaser)
    {
        // A locked row uses up no slot, so the grid has no gaps: with rows A, locked B and C, C
        // lands in slot 1, right beside A.
        if (row.locked)
            continue;
        platform::GameObject* copy = platform::Instantiate(*prototype, parent);
        copy->SetName(row.name);
        copy->transform().SetLocalScale(prototype->transform().localScale());
        // The template was switched off above, so the copy is switched on explicitly.
        copy->SetActive(true);
        // Even slots go left, odd ones right, and slot / 2 is the row. With the template at y 800
        // and the row marker at 500 the step is -300, so slot 5 goes to the right column in row 2,
        // at 800 - 600 = 200.
        copy->transform().SetPosition(
            {slot % 2 == 0 ? first.x : rightX, first.y + static_cast<float>(slot / 2) * rowStep, first.z});
        ++slot;
        IconPurchaser* icon = copy->GetComponent<IconPurchaser>();
        // Every copy comes from the same template, so the first one without the component ends the
        // loop.
        if (icon == nullptr)
        {
            A::Error("The icon template of tab " + std::to_string(aIdTab) + " has no IconPurchaser", kSender);
            platform::Object::Destroy(copy);
            break;
        }
        PurchaserData& record = PurchaserDataLoader::Load(row.purchaseId);
        PurchaserMode mode = PurchaserMode::Open;
        bool selected = false;
        // Ownership is asked first: a bought item shows as Bought even if its id is CommingSoon.
        if (record.HasBought)
        {
            mode = PurchaserMode::Bought;
            selected = record.HasSelected;
        }
        else
        {
            mode = row.purchaseId == PurchaseId::CommingSoon ? PurchaserMode::CommingSoon : PurchaserMode::Open;
            record.HasSelected = false; // only in memory: a selection without ownership is not shown
        }
        icon->SetData(mode, row.purchaseId, selected, row.name, row.price, row.Image(), row.adsBuy);
        _listIcons.push_back(icon);
    }

    if (_listIcons.empty())
        A::Error("Tab " + std::to_string(aIdTab) + " of `" + Path() + "` offers no unlocked row", kSender);
    if (::ScrollTargetPerformer* scroller = ScrollTargetPerformer.Get())
    {
        // The grid may rise until its last row stands where its first row was.
        const float lastY = _listIcons.empty() ? first.y : _listIcons.back()->transform().position().y;
        // With the first row at y 800 and the last at 200 the grid may rise by 600. One or two
        // icons fill a single row and give 0, and max keeps the upper limit from falling below the
        // top when the rows run upwards.
        scroller->SetClampForPositions(_topY, _topY + std::max(0.0f, first.y - lastY));
        scroller->Activate();
    }
    // Reached only when a tab was really built: the same tab, an index out of range or a missing
    // catalogue or template returns earlier.
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.selectorOpened = 1; });
}

// The lock is a flag, not a count: one SetUnLockAll releases it however many callers have set it.
// Unlike unlocking, locking also works while the shop is hidden.
void ShopController::SetLockAll()
{
    _lockAllButton = true;
    if (::TabsController* tabs = TabsController.Get())
        tabs->SetLockAllTabs(true);
    SetScroller(false);
}

void ShopController::SetUnLockAll()
{
    // Callbacks of the box and the ad may come after Hide; they must not wake the scroller or the
    // tabs of a hidden shop.
    if (!_isActive)
        return;
    _lockAllButton = false;
    if (::TabsController* tabs = TabsController.Get())
        tabs->SetLockAllTabs(false);
    SetScroller(true);
}

// The index counts locked rows as well, so it does not fit Icons(): with A locked and B open, B is
// 1 here but icon 0. Returns -1 for an unknown id or when there is no catalogue, and the first
// match if an id is repeated.
int ShopController::GetPurchaserItemInd(PurchaseId aId) const
{
    if (_currentPurchaserPreset == nullptr)
        return -1;
    const auto& rows = _currentPurchaserPreset->ListPurchaser;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].purchaseId == aId)
            return static_cast<int>(i);
    return -1;
}

void ShopController::OnEventSwipe(float /*aDeltaY*/, float aDistMoved)
{
    // The lock latches: at the default 0.5 a drag of exactly 0.5 sets it, and moving back does not
    // release it before OnEventUp.
    if (aDistMoved >= LockMoveDistIconSelect)
        _lockSelectedIcon = true;
}

void ShopController::OnEventUp()
{
    _lockSelectedIcon = false;
}

void ShopController::OnEventIconSelected(IconPurchaser& aIcon)
{
    // An owned item only changes its selection and returns before the price is looked at, so it is
    // not charged again.
    if (!_isActive || _lockAllButton || _lockSelectedIcon || aIcon.PurchaserMode == PurchaserMode::CommingSoon)
        return;
    if (aIcon.PurchaserMode == PurchaserMode::Bought)
    {
        SetIconSelectMode(aIcon);
        return;
    }
    if (aIcon.AdsBuy)
        return;
    // A balance equal to the price is enough: 300 coins buy an item at 300, 299 open the box. This
    // test only picks the message; the result of Buy below still decides.
    if (SaveBoxLoader::Load().coins < aIcon.Price)
    {
        A::Log("бабла не хватает");
        if (::ShopUIController* ui = ShopUIController.Get())
            ui->ShowNoMoneyTextBox();
        return;
    }
    // The ids of the whole catalogue go along with the purchase, locked rows or not as Ids() gives
    // them; an empty list stands in when no catalogue is current.
    const ShopLedger::BuyResult result =
        ShopLedger::Buy(aIcon.PurchaseId, aIcon.Price, _currentPurchaserPreset ? _currentPurchaserPreset->Ids()
                                                                             : std::vector<PurchaseId>{});
    if (result != ShopLedger::BuyResult::Bought)
    {
        A::Warning("The purchase of " + ZilEnumToText(aIcon.PurchaseId) + " did not go through", kSender);
        return;
    }
    // Written; from here on the screen only shows it.
    if (::ShopUIController* ui = ShopUIController.Get())
        ui->ShowCoins(SaveBoxLoader::Load().coins, true);
    PurchaserBuy(aIcon, "specific_currency");
}

// Makes no ledger call of its own, so the purchase must have gone through before. The other icons
// are set from their records rather than simply switched off, and aIcon is set directly.
void ShopController::PurchaserBuy(IconPurchaser& aIcon, const std::string& /*aUnlockWay*/)
{
    // The ledger wrote the records (the new item the only selected one); the icons follow them.
    for (IconPurchaser* icon : _listIcons)
        if (icon != &aIcon)
            icon->SetSelectStatus(PurchaserDataLoader::Load(icon->PurchaseId).HasSelected);
    aIcon.UpdateMode(PurchaserMode::Bought);
    aIcon.SetSelectStatus(true);
    std::string skin = aIcon.NameText();
    // "Red Fox" becomes "red_fox". The parameter is unsigned char because std::tolower is
    // undefined for negative char values.
    std::transform(skin.begin(), skin.end(), skin.begin(), [](unsigned char c) {
        return c == ' ' ? '_' : static_cast<char>(std::tolower(c));
    });
    A::Log("PurchaserBuy skin_name=" + skin);
}

// TapSelection applies the tap to the icons through the callback, under the catalogue's single or
// multiple choice rule, and returns the changes. They are saved in one call, and a tap that
// changed nothing saves nothing.
void ShopController::SetIconSelectMode(IconPurchaser& aIcon)
{
    const bool multi = _currentPurchaserPreset && _currentPurchaserPreset->AllowMultiSelect;
    const auto changes = TapSelection(aIcon, _listIcons, multi,
                                      [](IconPurchaser& aShown, bool aOn) { aShown.SetSelectStatus(aOn); });
    if (!changes.empty())
        ShopLedger::SaveSelection(changes);
}

// Works on the icons of the current tab only; other catalogues and locked rows keep their records.
// The changes are gathered first so that a single SaveSelection call covers them, also when the
// list is empty.
void ShopController::SetAllIconsUnselect()
{
    std::vector<std::pair<PurchaseId, bool>> changes;
    for (IconPurchaser* icon : _listIcons)
        if (icon->HasSelected)
        {
            icon->SetSelectStatus(false);
            changes.emplace_back(icon->PurchaseId, false);
        }
    ShopLedger::SaveSelection(changes);
}

int ShopController::GetCountsSelectedIcon() const
{
    int count = 0;
    for (const IconPurchaser* icon : _listIcons)
        count += icon->HasSelected ? 1 : 0;
    return count;
}

// Saves the state the icon has now, so SetSelectStatus has to come before this call.
void ShopController::SaveIconSelectMode(IconPurchaser& aIcon)
{
    ShopLedger::SaveSelection({{aIcon.PurchaseId, aIcon.HasSelected}});
}

// Only the authored references and settings are visited; the current tab, the icons and the grid's
// top are built up at run time.
void ShopController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ScrollTargetPerformer", ScrollTargetPerformer);
    aVisitor.Field("ListPurchaserData", ListPurchaserData);
    aVisitor.Field("nextUpPosition", nextUpPosition);
    aVisitor.Field("nextRightPosition", nextRightPosition);
    aVisitor.Field("LockMoveDistIconSelect", LockMoveDistIconSelect);
    aVisitor.Field("ShopUIController", ShopUIController);
    aVisitor.Field("TabsController", TabsController);
}

// ---------------------------------------------------------------- ShopUIController

void ShopUIController::Awake()
{
    // Each handler is registered under a string, so renaming a method does not change the message
    // name it answers to.
    RegisterMessage("OnHomeButtonClick", [this] { OnHomeButtonClick(); });
    RegisterMessage("OnTextboxAdCoinsClick", [this] { OnTextboxAdCoinsClick(); });
    RegisterMessage("OnUIAdCoinsClick", [this] { OnUIAdCoinsClick(); });
}

void ShopUIController::Show()
{
    ShowCoins(SaveBoxLoader::Load().coins, false);
    // OnHomeButtonClick leaves this lock set when it leaves, so a shop shown again has to release
    // it here.
    _lockHomeButton = false;
}

void ShopUIController::ShowCoins(int aCoins, bool aWithAnim)
{
    if (CoinsController* bar = CashBar.Get())
        bar->SetValue(aCoins, aWithAnim);
}

// The shop is locked for as long as the box is open, and the box's hide callback unlocks it.
// Without a box no callback would come, so that path unlocks at once.
void ShopUIController::ShowNoMoneyTextBox()
{
    ::ShopController* shop = ShopController.Get();
    if (shop)
        shop->SetLockAll();
    TextBox* box = TextBoxNoMoney.Get();
    if (box == nullptr)
    {
        A::Warning("`" + Path() + "` has no not-enough-coins box", kSender);
        if (shop)
            shop->SetUnLockAll();
        return;
    }
    // The callback runs later, when the box hides, so it holds a Ref and asks again whether the
    // controller is there.
    platform::Ref<::ShopController> ref(shop);
    box->OnHide([ref] {
        if (::ShopController* s = ref.Get())
            s->SetUnLockAll();
    }).Show();
}

void ShopUIController::OnTextboxAdCoinsClick()
{
    AskAdCoins(static_cast<int>(RewardPlace::ShopGetCoinsTextbox));
}

void ShopUIController::OnUIAdCoinsClick()
{
    AskAdCoins(static_cast<int>(RewardPlace::ShopGetCoinsButtonUI));
}

void ShopUIController::AskAdCoins(int aPlace)
{
    // The box goes first: its hide callback unlocks, and the ad locks again below.
    if (TextBox* box = TextBoxNoMoney.Get())
        if (box->gameObject().activeSelf())
            box->Hide();
    ::ShopController* shop = ShopController.Get();
    if (shop == nullptr || !shop->IsActive())
        return;
    // Tested before any lock is taken, so this return leaves nothing to undo.
    if (!Flintbox::Initialized())
    {
        A::Warning("No ads before the publisher kit is ready", kSender);
        return;
    }
    _lockHomeButton = true;
    shop->SetLockAll();
    // The token ties an answer to its request. Say this request gets 1: the fallback unlocks after
    // 2 s but leaves the token at 1, so an answer after 5 s still matches, pays and moves it to 2.
    // A repeated answer with 1 then fails, as it would if a second request had made the token 2 in
    // the meantime.
    const uint32_t token = ++_adToken;
    // The fallback for an ad that never answers; a late answer still pays while the shop is shown.
    Delay::Second(*this, kAdFallbackSeconds, [this, token] {
        if (token == _adToken)
            UnlockAfterAd();
    });
    // The ad may answer after this object is gone, hence a Ref in the callback instead of this.
    platform::Ref<ShopUIController> self(this);
    Flintbox::Ads().ShowRewardedAd(RewardPlaceTo::String(aPlace), [self, token](bool aEarned) {
        if (ShopUIController* ui = self.Get())
            ui->Answered(token, aEarned);
    });
}

// Pays only for the latest request and while the shop is shown. An ad closed without a reward
// still ends the request and unlocks, but adds no coins.
void ShopUIController::Answered(uint32_t aToken, bool aEarned)
{
    ::ShopController* shop = ShopController.Get();
    if (aToken != _adToken || shop == nullptr || !shop->IsActive())
    {
        A::Log("ShopUIController: a rewarded answer for a request that is over pays nothing", kSender);
        return;
    }
    ++_adToken; // paid once; the fallback and any repeated answer find another token
    // Unlocking has to come before the reward: CollectReward locks the home button again for the
    // coin flight, and the reverse order would open it at once.
    UnlockAfterAd();
    if (aEarned)
    {
        // Credited before CollectReward, which reads the new balance from the save for the
        // counter.
        ShopLedger::CreditCoins(kAdCoinsReward);
        CollectReward();
    }
}

void ShopUIController::UnlockAfterAd()
{
    _lockHomeButton = false;
    if (::ShopController* shop = ShopController.Get())
        shop->SetUnLockAll();
}

// Only shows a reward and credits nothing itself. The home button stays locked until the coins
// have landed and another 0.7 s have passed; icons and tabs are not locked by it.
void ShopUIController::CollectReward()
{
    _lockHomeButton = true;
    ShowCoins(SaveBoxLoader::Load().coins, true);
    CoinsController* bar = CashBar.Get();
    const platform::Vector3 to = bar ? bar->GetCoinPosition() : transform().position();
    std::ostringstream text;
    text << "CashBar.GetCoinPosition=(" << to.x << ", " << to.y << ", " << to.z << ")";
    A::Log(text.str(), kSender);
    // Shared by both endings below, so the home lock also ends when no coins can fly. The Ref is
    // asked twice because the object may go away before the flight ends or during the delay.
    auto unlock = [self = platform::Ref<ShopUIController>(this)] {
        if (ShopUIController* ui = self.Get())
            Delay::Second(*ui, kHomeUnlockSeconds, [self] {
                if (ShopUIController* u = self.Get())
                    u->_lockHomeButton = false;
            });
    };
    ::ShopController* shop = ShopController.Get();
    // The manager is checked first, so Get is called only when there is one.
    FlyingCoinsControllerCanvas* coins = UIManager::Current() ? UIManager::Get<FlyingCoinsControllerCanvas>() : nullptr;
    if (coins && shop)
        coins->SpawnCoins(kRewardFlyingCoins, shop->transform().position(), to).OnComplete(unlock);
    else
        unlock();
}

// Locks the home button and the shop before the cover starts, so a second tap cannot start another
// departure. No path in here releases the home lock; the next Show does.
void ShopUIController::OnHomeButtonClick()
{
    if (_lockHomeButton)
        return;
    _lockHomeButton = true;
    ::ShopController* shop = ShopController.Get();
    if (shop)
        shop->SetLockAll();
    platform::Ref<::ShopController> ref(shop);
    // The shop is hidden inside the callback, so until then an ad answer can still pay. ShowMenu 1
    // leads to the menu, any other value to the level of the saved index.
    LevelLeave::Cover("ShopUIController", [ref] {
        if (::ShopController* s = ref.Get())
            s->Hide();
        if (GameConfig::Current().ShowMenu == 1)
        {
            // The cover is lifted once the menu has loaded, or at once when there is no level
            // manager to load it; otherwise the screen would stay covered.
            if (LevelManager* levels = LevelManager::Current())
                levels->UnloadCurrentAndLoad(SceneNames::Menu).OnLoaded([] { LevelLeave::Uncover(); });
            else
            {
                A::Error("ShopUIController: no level manager; the menu is not loaded", kSender);
                LevelLeave::Uncover();
            }
            return;
        }
        // A level that cannot be started has to be uncovered here; after a successful start this
        // code leaves the cover alone.
        if (!LevelLeave::LoadLevel("ShopUIController", SaveBoxLoader::Load().levelIndex))
            LevelLeave::Uncover();
    });
}

void ShopUIController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("TextBoxNoMoney", TextBoxNoMoney);
    aVisitor.Field("CashBar", CashBar);
    aVisitor.Field("ShopController", ShopController);
}

// ---------------------------------------------------------------- StartShop

void StartShop::Start()
{
    // Returns before anything is set up, because the scene is entered again after the boot and
    // Start then runs in full.
    if (!BootSceneLoaded())
    {
        GoThroughBoot(SceneNames::Shop);
        return;
    }
    // The shared UI is hidden before the shop shows its own.
    if (UIManager* ui = UIManager::Current())
        ui->HideAll();
    // Every opening of the shop sets both the fail count and the reset count back, even if the
    // controller turns out to be missing below.
    LevelLeave::ResetFailCount();
    GameData::LevelResetCount = 0;
    if (::ShopController* shop = ShopController.Get())
        shop->Show();
    else
        A::Error("StartShop on `" + Path() + "` has no ShopController", kSender);
    PlayGameMusic();
}

void StartShop::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ShopController", ShopController);
}
