// WakeupItemController: gathers the level's tap-to-wake items (every ITapAction on an active object at
// activation), lets taps through or not, and tells the level when one or all of them have woken.
// EventItemWakeuped comes before EventAllItemWakeuped for the last sleeping item.
#pragma once

#include "actors/base/ITapAction.h"
#include "shell/registry/IActiveObject.h"

#include <platform/core/Behaviour.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>
#include <platform/core/Routine.h>

#include <vector>

namespace platform
{
class AudioSource;
}

class WakeupItemController : public platform::Behaviour, public IActiveObject
{
public:
    platform::Event<> EventItemWakeuped;
    platform::Event<> EventAllItemWakeuped;

    void Initialize() override {}
    void Activate() override;
    void Deactivate() override {}

    void SetAllowWakeup(bool aAllow);
    int GetSleepingItemCount() const;
    bool HasStartWakeup() const { return _hasStartWakeup; }
    const std::vector<platform::Ref<ITapAction>>& ListItems() const { return _listItems; }

private:
    void OnItemWakeuped(bool aWithSound);
    platform::Routine PlayMoveLater();

    std::vector<platform::Ref<ITapAction>> _listItems;
    bool _hasStartWakeup = false;
    platform::Ref<platform::AudioSource> _soundWakeup;
    platform::Ref<platform::AudioSource> _soundWakeupMove;
};
