// ReachLevelProgress: the win screen's free-ink row: the block of N levels (N = icons, five in the view)
// that holds the current one, passed cells before it, the current one filling, closed ones after; at
// the block's last level the free-ink badge and the last cell celebrate.
#pragma once

#include "meta/win/ProgressIconLevel.h"

#include <platform/anim/Animator.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>

#include <vector>

class ReachLevelProgress : public platform::Behaviour
{
public:
    std::vector<platform::Ref<ProgressIconLevel>> ListIconLevel;
    platform::Ref<platform::Animator> AnimFreeInk;

    void Show(int aLevel);
    void Hide();
    bool GetIsRefillLevelReached() const;
    // The number icon aIndex shows for level aLevel with aCount icons.
    static int IconNumber(int aLevel, int aCount, int aIndex);

    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    int _currentLevel = 0;
};
