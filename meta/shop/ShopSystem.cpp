/*
 * Opens the shop on the sub-tab saved last and saves each later switch. Show calls Initialize
 * before activating a tab, so the switch subscription is already in place by then. Tabs are
 * matched by name: the text of a ShopId has to equal the sub-tab's name in both directions.
 */
#include "meta/shop/ShopSystem.h"

#include "meta/widgets/SwitchSystem.h"
#include "shell/save/SaveBox.h"

#include <framework/A.h>
#include <framework/ZilEnum.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

void ShopSystem::Initialize()
{
    if (_initialized)
        return;
    // Show calls this every time; the flag keeps OnSwitched from being subscribed more than once.
    _initialized = true;
    if (::SwitchSystem* tabs = SwitchSystem.Get())
    {
        tabs->Initialize();
        tabs->EventSwitched.Subscribe(this, [this](const std::string& aName) { OnSwitched(aName); });
    }
    A::Log("ShopSystem Initialize");
}

void ShopSystem::Show()
{
    A::Log("ShopSystem Show");
    gameObject().SetActive(true);
    Initialize();
    const ShopId tab = SaveBoxLoader::Load().shopTab;
    if (::SwitchSystem* tabs = SwitchSystem.Get())
        tabs->ActivateCompositByName(ZilEnumToText(tab));
    SaveBoxLoader::Update([](SaveBox& aBox) { aBox.hasGoShopTab = 1; });
}

void ShopSystem::Hide()
{
    gameObject().SetActive(false);
}

void ShopSystem::OnSwitched(const std::string& aName)
{
    const auto tab = ZilEnumFromText<ShopId>(aName);
    // A name that is no ShopId is only logged, and the tab saved before stays in the record.
    if (!tab)
    {
        A::Error("ShopSystem: the sub-tab `" + aName + "` is not a shop tab");
        return;
    }
    SaveBoxLoader::Update([id = *tab](SaveBox& aBox) { aBox.shopTab = id; });
}

void ShopSystem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("SwitchSystem", SwitchSystem);
}
