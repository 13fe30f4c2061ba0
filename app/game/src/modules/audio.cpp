/*
 * Registers the audio component types, sets up audio at install and releases it at shutdown. Both
 * hooks always report success.
 */
#include "Module.h"

#include <platform/audio/Audio.h>
#include <platform/audio/AudioClip.h>
#include <platform/audio/AudioComponents.h>

namespace game::modules
{
extern const Module audio{
    .name = "audio",
    .registerComponents = [](platform::ComponentRegistry& aRegistry) { platform::RegisterAudioComponents(aRegistry); },
    .install = [](platform::Engine& aEngine, const ModuleOptions& aOptions) {
        platform::AudioClip::SetContentRoot(aOptions.content);
        // A headless run picks the silent backend, a windowed one the device backend.
        platform::Audio::Initialize(aOptions.headless ? platform::AudioBackend::Silent : platform::AudioBackend::Device);
        platform::Audio::Install(aEngine);
        return true;
    },
    .shutdown = [] {
        platform::Audio::Shutdown();
        return true;
    },
};
} // namespace game::modules
