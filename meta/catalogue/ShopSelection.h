// What a tap on an owned item's icon does to its tab's selection, shared by the shop scene and the shop
// tabs. In a multi-select tab the icon toggles, but the last selected icon stays selected; otherwise the
// icon becomes the only selected one. aSetSelected shows the new state on an icon. The answer is the
// changes to store with ShopLedger::SaveSelection, empty when the tap changes nothing.
#pragma once

#include "shell/save/RecordEnums.h"

#include <framework/A.h>

#include <utility>
#include <vector>

template <class Icon, class Icons, class SetSelected>
std::vector<std::pair<PurchaseId, bool>> TapSelection(Icon& aIcon, const Icons& aIcons, bool aMultiSelect,
                                                      SetSelected aSetSelected)
{
    const bool was = aIcon.HasSelected;
    std::vector<std::pair<PurchaseId, bool>> changes;
    if (aMultiSelect)
    {
        int selected = 0;
        for (const Icon* icon : aIcons)
            selected += icon->HasSelected ? 1 : 0;
        if (selected <= 1 && was)
        {
            A::Log("Хрен тебе!");
            return changes;
        }
        aSetSelected(aIcon, !was);
        changes.emplace_back(aIcon.PurchaseId, !was);
        return changes;
    }
    if (was)
        return changes;
    for (Icon* icon : aIcons)
        if (icon != &aIcon && icon->HasSelected)
        {
            aSetSelected(*icon, false);
            changes.emplace_back(icon->PurchaseId, false);
        }
    aSetSelected(aIcon, true);
    changes.emplace_back(aIcon.PurchaseId, true);
    return changes;
}
