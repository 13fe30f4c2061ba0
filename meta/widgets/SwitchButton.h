// SwitchButton: the standard tab button. On shows EnabledContent, Off DisabledContent, Lock (final)
// LockContent; only a button that is Off reacts to a click, by raising EventClick with itself.
#pragma once

#include "meta/widgets/ISwitchButton.h"

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

class SwitchButton : public platform::Behaviour, public ISwitchButton
{
public:
    SwitchButtonModeId SwitchButtonMode = SwitchButtonModeId::Off;
    platform::Ref<platform::GameObject> EnabledContent;
    platform::Ref<platform::GameObject> DisabledContent;
    platform::Ref<platform::GameObject> LockContent;

    platform::Event<ISwitchButton*>& EventClick() override { return _eventClick; }
    SwitchButtonModeId GetSwitchButtonMode() const override { return SwitchButtonMode; }
    void Initialize() override;
    void TurnOn() override;
    void TurnOff() override;
    void OnButtonClick() override;
    void Lock() override;
    void SetVisible(bool aVisible) override;
    std::string Describe() const override { return Path(); }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Event<ISwitchButton*> _eventClick;
};
