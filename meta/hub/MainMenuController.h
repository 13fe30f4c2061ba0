// MainMenuController: the title menu of the scene "Menu" (start, settings, shop). Opened on its own (not
// through the boot), it remembers itself in GameData.LastSceneLoaded and loads the boot scene, which then
// brings it back.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

namespace platform
{
class GameObject;
}

class MainMenuController : public platform::Behaviour
{
public:
    platform::Ref<platform::GameObject> StartButton;
    platform::Ref<platform::GameObject> SettingsButton;
    platform::Ref<platform::GameObject> ShopButton;

    void StartHendler();
    void SettingsHendler();
    void ShopHendler();
    void ShowMenuButtons(bool aShow);

    // The shop button shows from level aShowShopButton on (levelIndex + 1 >= it); never for 0 or less.
    static bool ShopButtonShown(bool aShow, int aShowShopButton, int aLevelIndex);

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
