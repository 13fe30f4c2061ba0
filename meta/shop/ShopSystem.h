// ShopSystem: the hub's shop tab, two sub-tabs (composites named "Ink" and "Wardrobe") whose choice is
// saved in SaveBox.shopTab.
#pragma once

#include "meta/widgets/ISwitchButton.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

class SwitchSystem;

class ShopSystem : public platform::Behaviour, public ISystemUI
{
public:
    platform::Ref<::SwitchSystem> SwitchSystem;

    void Initialize() override;
    void Show() override;
    void Hide() override;
    std::string Describe() const override { return Path(); }

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnSwitched(const std::string& aName);
    bool _initialized = false;
};
