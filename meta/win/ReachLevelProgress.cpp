/*
 * Shows the block of levels that contains the given one, as many as there are cells, and marks
 * each cell as passed, current or closed. When the level is the last of its block, the animator is
 * frozen and a delayed sound and pulse follow.
 */
#include "meta/win/ReachLevelProgress.h"

#include "shell/timing/Delay.h"
#include "meta/widgets/MetaSound.h"

#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

int ReachLevelProgress::IconNumber(int aLevel, int aCount, int aIndex)
{
    if (aCount <= 0)
        return aLevel;
    int k = aLevel % aCount;
    // A multiple of the count belongs at the end of its block: with 5 cells, level 10 gives k = 5
    // and numbers 6 to 10, as level 7 does with k = 2.
    if (k == 0)
        k = aCount;
    return aLevel - k + 1 + aIndex;
}

void ReachLevelProgress::Show(int aLevel)
{
    // Comes first because SetPassed(true) starts its fill only in an active hierarchy.
    gameObject().SetActive(true);
    _currentLevel = aLevel;
    const int count = static_cast<int>(ListIconLevel.size());
    for (int i = 0; i < count; ++i)
    {
        ProgressIconLevel* icon = ListIconLevel[static_cast<size_t>(i)].Get();
        if (icon == nullptr)
            continue;
        const int number = IconNumber(aLevel, count, i);
        if (number < aLevel)
            icon->SetPassed(false);
        else if (number > aLevel)
            icon->SetClosed();
        else
        {
            icon->SetPassed(true);
            // Has to follow SetPassed, which hides the frame.
            icon->ShowCurrentBolder(true);
        }
        icon->Show(number);
    }
    const bool reached = GetIsRefillLevelReached();
    if (platform::Animator* anim = AnimFreeInk.Get())
        anim->SetSpeed(reached ? 0.0f : 1.0f);
    if (reached)
        Delay::Second(*this, 1.0f, [this] {
            MetaSound::Play("FreeRefill");
            // The size check keeps a shorter row from being read past its end.
            if (ListIconLevel.size() > 4)
                if (ProgressIconLevel* fifth = ListIconLevel[4].Get())
                    fifth->ShowScaleAnim();
        });
}

void ReachLevelProgress::Hide()
{
    gameObject().SetActive(false);
}

bool ReachLevelProgress::GetIsRefillLevelReached() const
{
    const int count = static_cast<int>(ListIconLevel.size());
    return count > 0 && _currentLevel % count == 0;
}

void ReachLevelProgress::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("ListIconLevel", ListIconLevel);
    aVisitor.Field("AnimFreeInk", AnimFreeInk);
}
