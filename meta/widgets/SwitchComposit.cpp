/*
 * Pairs a tab's button with its panel by asking each direct child for the two interfaces. The
 * pointers found are not owned, and they are null until Initialize runs.
 */
#include "meta/widgets/SwitchComposit.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

void SwitchComposit::Initialize()
{
    for (platform::Transform* child : transform().children())
    {
        // Both lookups run on each child, so one child may supply both.
        if (auto* button = child->gameObject().GetComponent<ISwitchButton>())
            _switchButton = button;
        if (auto* system = child->gameObject().GetComponent<ISystemUI>())
            _system = system;
    }
    // Either pointer may still be null after this, so users have to test them, as SwitchSystem
    // does.
    if (_switchButton == nullptr || _system == nullptr)
        A::Error("SwitchComposit Initialize SwitchButton='" +
                 (_switchButton ? _switchButton->Describe() : std::string()) + "'  System='" +
                 (_system ? _system->Describe() : std::string()) + "'");
}

void SwitchComposit::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Name", Name);
}
