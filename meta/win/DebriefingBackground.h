// DebriefingBackground: the win screen's dark or purple backdrop, chosen by WinBackground.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

class DebriefingBackground : public platform::Behaviour
{
public:
    platform::Ref<platform::GameObject> Black;
    platform::Ref<platform::GameObject> Purple;

    // aWinBackground: the configuration's WinBackground.
    void Initialize(int aWinBackground);
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
