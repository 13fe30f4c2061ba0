/*
 * Collects the tap items at activation, passes the allow flag on to them, and turns their separate
 * wake events into level-wide events and a two-step sound. The number of sleeping items is counted
 * afresh from the items on each request, so there is no stored counter to keep in step.
 */
#include "gameplay/level/WakeupItemController.h"

#include "shell/sound/SoundManager.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/Engine.h>
#include <platform/core/GameObject.h>

using namespace platform;

void WakeupItemController::Activate()
{
    _listItems.clear();
    for (ITapAction* item : gameObject().engine().FindObjectsOfType<ITapAction>())
        _listItems.emplace_back(item);
    _soundWakeup = SoundManager::Sound("Wakeup");
    _soundWakeupMove = SoundManager::Sound("WakeupMove");
    for (const Ref<ITapAction>& entry : _listItems)
        if (ITapAction* item = entry.Get())
        {
            item->Init();
            item->EventWakeuped().Subscribe(this, [this](bool aWithSound) { OnItemWakeuped(aWithSound); });
        }
}

void WakeupItemController::SetAllowWakeup(bool aAllow)
{
    for (const Ref<ITapAction>& entry : _listItems)
        if (ITapAction* item = entry.Get())
            item->SetAllowWakeup(aAllow);
}

int WakeupItemController::GetSleepingItemCount() const
{
    int count = 0;
    // An item whose handle now reads null is skipped, so it does not hold back
    // EventAllItemWakeuped.
    for (const Ref<ITapAction>& entry : _listItems)
        if (const ITapAction* item = entry.Get(); item && !item->GetIsStartAction())
            ++count;
    return count;
}

void WakeupItemController::OnItemWakeuped(bool aWithSound)
{
    EventItemWakeuped.Raise();
    if (GetSleepingItemCount() == 0)
        EventAllItemWakeuped.Raise();
    // A WakeupItem woken from Init passes false: it is silent and leaves _hasStartWakeup unset.
    if (aWithSound)
    {
        if (AudioSource* wake = _soundWakeup.Get())
            wake->Play();
        StartRoutine(PlayMoveLater());
        _hasStartWakeup = true;
    }
}

Routine WakeupItemController::PlayMoveLater()
{
    co_await Wait::Seconds(0.25f);
    // The handle is read after the wait, so a source that went away meanwhile is skipped.
    if (AudioSource* move = _soundWakeupMove.Get())
        move->Play();
}
