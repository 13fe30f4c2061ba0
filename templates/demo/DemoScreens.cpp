/*
 * Prepares the template screens when a scene component wakes, shows them when it starts and hides
 * them when it is destroyed. Two flags link the steps: _installed lets Start go on past the boot
 * check, and _shown lets OnDestroy act, so an instance that never showed the screens does not hide
 * them either.
 */
#include "templates/demo/DemoScreens.h"

#include "templates/health/HealthBarController.h"
#include "templates/ingame/DebriefingController.h"
#include "templates/ingame/FlyingCoinsController.h"
#include "templates/ingame/InGameController.h"
#include "templates/stick/TouchStickController.h"
#include "templates/stick/TouchStickView.h"

#include "shell/boot/BootScene.h"
#include "shell/registry/Menu.h"
#include "shell/save/SaveBox.h"
#include "shell/screens/MenuLookup.h"

#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <platform/core/GameObject.h>
#include <platform/core/Scene.h>
#include <platform/data/FieldVisitor.h>

namespace
{
template <class T>
void Ensure(Menu& aMenu)
{
    if (!aMenu.ContainsController<T>())
        aMenu.Create<T>();
}
} // namespace

bool DemoScreens::InstallScreens()
{
    Menu* menu = ZilEngine::Get<Menu>();
    if (menu == nullptr)
    {
        A::Error("No Menu scenario; the demo's screens cannot be made", "[Demo]");
        return false;
    }
    Ensure<InGameController>(*menu);
    Ensure<FlyingCoinsController>(*menu);
    Ensure<DebriefingController>(*menu);
    Ensure<HealthBarController>(*menu);
    Ensure<TouchStickController>(*menu);
    return true;
}

void DemoScreens::InstallPools(const std::vector<platform::AssetRef<ZilPoolPreset>>& aPresets)
{
    for (const auto& preset : aPresets)
    {
        // A missing preset costs only its own pools; the loop goes on with the next one.
        if (!preset)
        {
            A::Error("A pool preset of the demo is missing; its sounds or effects will not play", "[Demo]");
            continue;
        }
        for (const ZilPoolPreset::Item& item : preset->items)
        {
            // Pools are looked up by the name of the template's root object. An item without a
            // root is skipped, and so is one whose name already has a container.
            const platform::GameObject* root = item.templateRef.Root();
            if (root != nullptr && ZilPool::GetContainer(root->name()) == nullptr)
                ZilPool::Add(item);
        }
    }
}

void DemoScreens::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("pools", pools);
}

void DemoScreens::Awake()
{
    // Before any Start: the demo player looks the stick and the health bars up on its first frame.
    if (!BootScene::Loaded())
        return;
    InstallPools(pools);
    _installed = InstallScreens();
}

void DemoScreens::Start()
{
    if (!BootScene::Loaded())
    {
        // This instance leaves with _shown still false, so its OnDestroy touches no screen on the
        // way to the boot scene.
        BootScene::LoadAndReturnTo(gameObject().scene().name(), true);
        return;
    }
    if (!_installed)
        return;
    // Set before the lookups: whichever screens are found below get put away later, since
    // OnDestroy looks each one up again and skips the absent ones.
    _shown = true;
    if (InGameController* hud = screens::FindInMenu<InGameController>())
    {
        hud->Show();
        hud->ShowAllButtons(true);
        hud->ShowSkipButton(false);
        hud->SetCashValue(SaveBoxLoader::Load().coins).ShowCashBar(true);
    }
    if (HealthBarController* bars = screens::FindInMenu<HealthBarController>())
        bars->Show();
    if (TouchStickController* stick = screens::FindInMenu<TouchStickController>())
    {
        // OnDestroy switches this object off while the controller lives on, so a later run of the
        // scene has to switch it on again.
        if (TouchStickView* view = stick->View())
            view->gameObject().SetActive(true);
        stick->SetEnable(true);
        stick->Show();
    }
}

void DemoScreens::OnDestroy()
{
    if (!_shown)
        return;
    if (TouchStickController* stick = screens::FindInMenu<TouchStickController>())
    {
        stick->SetEnable(false);
        stick->Hide();
        // Its touch area covers the screen: left active, it would take the next level's presses.
        if (TouchStickView* view = stick->View())
            view->gameObject().SetActive(false);
    }
    if (HealthBarController* bars = screens::FindInMenu<HealthBarController>())
        bars->Hide();
    if (InGameController* hud = screens::FindInMenu<InGameController>())
        hud->Hide();
}
