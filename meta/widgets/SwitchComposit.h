// SwitchComposit: one tab of a switch group. Its direct children carry the tab's button (ISwitchButton)
// and its panel (ISystemUI); Initialize finds them.
#pragma once

#include "meta/widgets/ISwitchButton.h"

#include <platform/core/Behaviour.h>

#include <string>

class SwitchComposit : public platform::Behaviour
{
public:
    std::string Name;

    ISwitchButton* SwitchButton() const { return _switchButton; }
    ISystemUI* System() const { return _system; }

    // Walks the direct children in order (a later child replaces an earlier one); an incomplete tab is
    // logged and kept.
    void Initialize();
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    ISwitchButton* _switchButton = nullptr;
    ISystemUI* _system = nullptr;
};
