// Registers the audio module's component types ("AudioSource") with a registry.
#pragma once

namespace platform
{

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& aRegistry);

} // namespace platform
