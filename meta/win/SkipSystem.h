// SkipSystem: the in-level skip button; shown, it polls its ad-ready tester, hidden it stops it.
#pragma once

#include "meta/widgets/RewardReadyTester.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

class SkipSystem : public platform::Behaviour
{
public:
    platform::Ref<RewardReadyTester> Tester;

    void Show(bool aIsShow);
    void VisitFields(platform::FieldVisitor& aVisitor) override;
};
