#include "actors/base/ActorServices.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/GameObject.h>
#include <publisher_kit/KitServices.h>
#include <publisher_kit/Flintbox.h>
#include <publisher_kit/FlintboxConfig.h>

namespace ActorServices
{

platform::AudioSource* GetSound(std::string_view aName)
{
    (void)aName;
    return nullptr;
}

void PlaySound(std::string_view aName)
{
    if (platform::AudioSource* source = GetSound(aName))
        source->Play();
}

namespace
{
platform::Routine DelayRoutine(float aSeconds, std::function<void()> aCallback)
{
    co_await platform::Wait::NextFrame();
    if (aSeconds > 0.0f)
        co_await platform::Wait::Seconds(aSeconds);
    aCallback();
}
} // namespace

platform::RoutineHandle DelaySeconds(platform::Component& aHost, float aSeconds, std::function<void()> aCallback)
{
    return aHost.StartRoutine(DelayRoutine(aSeconds, std::move(aCallback)));
}

const FlintboxConfig& Config()
{
    if (Flintbox::Initialized())
        return Flintbox::Data().GameConfig();
    static const FlintboxConfig defaults;
    return defaults;
}

} // namespace ActorServices
