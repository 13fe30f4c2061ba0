/*
 * Keeps a tab button's mode and shows the content object that belongs to it. A click only raises
 * the event; the mode changes when a listener, such as SwitchSystem, calls TurnOn or TurnOff.
 * Awake links the "OnButtonClick" message to the click handler.
 */
#include "meta/widgets/SwitchButton.h"

#include "meta/widgets/SetActive.h"
#include <platform/data/FieldVisitor.h>

namespace
{
// Names handed to the visitor along with SwitchButtonMode; a mode added to the enum needs an entry
// here too.
const platform::EnumEntry<SwitchButtonModeId> kModeNames[] = {
    {"On", SwitchButtonModeId::On},
    {"Off", SwitchButtonModeId::Off},
    {"Lock", SwitchButtonModeId::Lock},
};
} // namespace

void SwitchButton::Awake()
{
    RegisterMessage("OnButtonClick", [this] { OnButtonClick(); });
}

void SwitchButton::Initialize()
{
    // Only a preset Lock is applied here; for On and Off the content objects stay as they are
    // until TurnOn or TurnOff.
    if (SwitchButtonMode == SwitchButtonModeId::Lock)
        Lock();
}

void SwitchButton::Lock()
{
    SetActive(EnabledContent, false);
    SetActive(DisabledContent, false);
    SwitchButtonMode = SwitchButtonModeId::Lock;
    SetActive(LockContent, true);
}

void SwitchButton::TurnOn()
{
    // A locked button ignores the call, so a group can switch its whole row without testing modes
    // first.
    if (SwitchButtonMode == SwitchButtonModeId::Lock)
        return;
    SetActive(EnabledContent, true);
    SetActive(DisabledContent, false);
    SwitchButtonMode = SwitchButtonModeId::On;
    SetActive(LockContent, false);
}

void SwitchButton::TurnOff()
{
    if (SwitchButtonMode == SwitchButtonModeId::Lock)
        return;
    SetActive(EnabledContent, false);
    SetActive(DisabledContent, true);
    SwitchButtonMode = SwitchButtonModeId::Off;
    SetActive(LockContent, false);
}

void SwitchButton::OnButtonClick()
{
    // The tab already on is not activated again, and a locked one cannot be chosen.
    if (SwitchButtonMode == SwitchButtonModeId::Off)
        _eventClick.Raise(this);
}

void SwitchButton::SetVisible(bool aVisible)
{
    gameObject().SetActive(aVisible);
}

void SwitchButton::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("SwitchButtonMode", SwitchButtonMode, kModeNames);
    aVisitor.Field("EnabledContent", EnabledContent);
    aVisitor.Field("DisabledContent", DisabledContent);
    aVisitor.Field("LockContent", LockContent);
}
