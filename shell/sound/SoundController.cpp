/*
 * Keeps a list of sound sources and plays them by name. Initialize has to run first, since lookups
 * read only that list. Play and Stop both go through GetSound, so either logs an error for a
 * missing name, while StopAll walks the list directly.
 */
#include "shell/sound/SoundController.h"

#include "shell/config/GameConfig.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>

void SoundController::Initialize()
{
    // Makes a repeated call rebuild the list instead of listing sources twice.
    _soundsList.clear();
    for (platform::AudioSource* source : gameObject().GetComponentsInChildren<platform::AudioSource>(false))
    {
        _soundsList.emplace_back(source);
    }
}

platform::AudioSource* SoundController::Find(const std::string& aName)
{
    platform::AudioSource* first = nullptr;
    for (const auto& ref : _soundsList)
    {
        platform::AudioSource* source = ref.Get();
        if (!source || source->name() != aName)
        {
            continue;
        }
        if (!first)
        {
            first = source;
            continue;
        }
        // The insert succeeds only the first time a name is added, so a duplicate is warned about
        // once, however often it is looked up.
        if (_warnedDuplicates.insert(aName).second)
        {
            A::Warning("Two sounds are named `" + aName + "`; the first one plays.", "[SoundController]");
        }
        break;
    }
    return first;
}

platform::AudioSource* SoundController::GetSound(std::string_view aNameSound)
{
    const std::string& pref = GameConfig::Current().PrefSound;
    const std::string name(aNameSound);
    if (platform::AudioSource* source = Find(name + pref))
    {
        return source;
    }
    // With an empty suffix the first lookup already used the plain name, so a second would only
    // repeat it.
    if (!pref.empty())
    {
        if (platform::AudioSource* source = Find(name))
        {
            return source;
        }
    }
    A::Error("AudioPlayer No Sound " + name + "   pref=" + pref);
    return nullptr;
}

void SoundController::Play(std::string_view aNameSound)
{
    if (platform::AudioSource* source = GetSound(aNameSound))
    {
        source->Play();
    }
}

void SoundController::Stop(std::string_view aNameSound)
{
    if (platform::AudioSource* source = GetSound(aNameSound))
    {
        source->Stop();
    }
}

void SoundController::StopAll()
{
    for (const auto& ref : _soundsList)
    {
        platform::AudioSource* source = ref.Get();
        if (source && source->isPlaying())
        {
            source->Stop();
        }
    }
}
