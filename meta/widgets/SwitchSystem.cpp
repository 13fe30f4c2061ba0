/*
 * Initialize collects the tabs, prepares their buttons and panels and subscribes to the clicks. A
 * click then arrives in ActivateCompositByButton, while code can choose a tab by name; both run
 * ItemStep over the whole list. ItemStep switches a tab's button and panel together and announces
 * the chosen tab.
 */
#include "meta/widgets/SwitchSystem.h"

#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>

void SwitchSystem::Initialize()
{
    for (platform::Transform* child : transform().children())
    {
        auto* composit = child->gameObject().GetComponent<SwitchComposit>();
        if (composit == nullptr)
            continue;
        composit->Initialize();
        if (ISwitchButton* button = composit->SwitchButton())
        {
            button->Initialize();
            button->EventClick().Subscribe(this, [this](ISwitchButton* aButton) { ActivateCompositByButton(aButton); });
        }
        if (ISystemUI* system = composit->System())
            system->Initialize();
        // Tabs are appended and the list is never cleared, so a second run would hold each tab
        // twice.
        _switchCompositList.push_back(composit);
    }
}

void SwitchSystem::ActivateCompositByName(std::string_view aCompositName)
{
    // A name that matches no tab sends them all through the turn-off branch, and EventSwitched is
    // not raised.
    for (SwitchComposit* composit : _switchCompositList)
        ItemStep(*composit, composit->Name == aCompositName);
}

void SwitchSystem::ActivateCompositByButton(ISwitchButton* aButton)
{
    // The null test matters because a tab without a button has a null SwitchButton(), which would
    // equal a null argument.
    for (SwitchComposit* composit : _switchCompositList)
        ItemStep(*composit, aButton != nullptr && composit->SwitchButton() == aButton);
}

void SwitchSystem::ItemStep(SwitchComposit& aComposit, bool aActivate)
{
    ISwitchButton* button = aComposit.SwitchButton();
    ISystemUI* system = aComposit.System();
    if (aActivate)
    {
        if (button)
            button->TurnOn();
        if (system)
            system->Show();
        // This reorders the children but not _switchCompositList, so the walk in progress is not
        // disturbed.
        aComposit.transform().SetAsLastSibling();
        EventSwitched.Raise(aComposit.Name);
    }
    else
    {
        if (button)
            button->TurnOff();
        if (system)
            system->Hide();
    }
    // Brings back buttons hidden earlier by ShowAllButtons(false) or ShowAllInactive(false).
    if (button)
        button->SetVisible(true);
}

void SwitchSystem::ShowAllButtons(bool aVisible)
{
    for (SwitchComposit* composit : _switchCompositList)
        if (ISwitchButton* button = composit->SwitchButton())
            button->SetVisible(aVisible);
}

void SwitchSystem::ShowAllInactive(bool aVisible)
{
    for (SwitchComposit* composit : _switchCompositList)
        if (ISwitchButton* button = composit->SwitchButton(); button && button->GetSwitchButtonMode() == SwitchButtonModeId::Off)
            button->SetVisible(aVisible);
}

// Hides the panels only; the buttons keep their modes, so a tab that was on still counts as on.
void SwitchSystem::Hide()
{
    for (SwitchComposit* composit : _switchCompositList)
        if (ISystemUI* system = composit->System())
            system->Hide();
}
