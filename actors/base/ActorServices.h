// The shell services the actors use, in one place: sounds by name (SoundManager's effect player; absent
// before the boot set it up, then nothing plays), one-shot timers on a host component (Delay::Second),
// and the remote game configuration (its defaults until the publisher kit is ready).
#pragma once

#include <platform/core/Component.h>
#include <platform/core/Routine.h>

#include <functional>
#include <string_view>

class FlintboxConfig;

namespace platform
{
class AudioSource;
}

namespace ActorServices
{
// The effect source of that name (the remote sound suffix tried first); null when there is none.
platform::AudioSource* GetSound(std::string_view aName);
void PlaySound(std::string_view aName);

// Runs aCallback after aSeconds of scaled game time (the next frame at the earliest), as a routine on
// aHost: skipped when the host is gone, cancelled with the host's routines.
platform::RoutineHandle DelaySeconds(platform::Component& aHost, float aSeconds, std::function<void()> aCallback);

const FlintboxConfig& Config();
} // namespace ActorServices
