/*
 * Forwards an effect name to the current sound controller, or logs it when there is none.
 */
#include "meta/widgets/MetaSound.h"

#include "shell/sound/SoundManager.h"

#include <platform/core/Log.h>

void MetaSound::Play(std::string_view aName)
{
    if (ISoundController* sounds = SoundManager::GetSoundController())
        sounds->Play(aName);
    else
        platform::LogVerbose("sound", aName);
}
