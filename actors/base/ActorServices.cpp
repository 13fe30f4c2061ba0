/*
 * Passes actor requests on to the shell's sound, delay and configuration code, keeping no state of
 * its own.
 */
#include "actors/base/ActorServices.h"

#include "shell/config/GameConfig.h"
#include "shell/sound/SoundManager.h"
#include "shell/timing/Delay.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>

namespace ActorServices
{

platform::AudioSource* GetSound(std::string_view aName)
{
    // Fetched on every call and not cached, so a controller set up later is picked up; until then
    // callers get null and must test for it.
    ISoundController* sounds = SoundManager::GetSoundController();
    return sounds ? sounds->GetSound(aName) : nullptr;
}

void PlaySound(std::string_view aName)
{
    if (ISoundController* sounds = SoundManager::GetSoundController())
        sounds->Play(aName);
}

platform::RoutineHandle DelaySeconds(platform::Component& aHost, float aSeconds, std::function<void()> aCallback)
{
    return Delay::Second(aHost, aSeconds, std::move(aCallback));
}

const FlintboxConfig& Config()
{
    return GameConfig::Current();
}

} // namespace ActorServices
