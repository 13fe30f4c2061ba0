// SwitchSystem: a row of tabs of which exactly the chosen one is on. Its direct children are the tabs
// (SwitchComposit). Activation walks the tabs in list order: the chosen tab is turned on, its panel shown,
// it moves last among its siblings (drawn on top) and EventSwitched is raised with its name before the
// tabs after it are turned off; every button is made visible.
#pragma once

#include "meta/widgets/SwitchComposit.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>

#include <string>
#include <string_view>
#include <vector>

class SwitchSystem : public platform::Behaviour
{
public:
    platform::Event<const std::string&> EventSwitched;

    // Once, by the owner, before any other call.
    void Initialize();
    void ActivateCompositByName(std::string_view aCompositName);
    void ActivateCompositByButton(ISwitchButton* aButton);
    void ShowAllButtons(bool aVisible);
    void ShowAllInactive(bool aVisible);
    void Hide();

    const std::vector<SwitchComposit*>& Composits() const { return _switchCompositList; }

private:
    void ItemStep(SwitchComposit& aComposit, bool aActivate);

    std::vector<SwitchComposit*> _switchCompositList;
};
