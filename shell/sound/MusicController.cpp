/*
 * Plays one piece of music at a time: each call searches the child objects afresh by name, and
 * Play silences every source below the player before it starts the piece it found.
 */
#include "shell/sound/MusicController.h"

#include "shell/config/GameConfig.h"

#include <framework/A.h>
#include <platform/core/GameObject.h>
#include <platform/core/Transform.h>

#include <string>

platform::AudioSource* MusicController::GetMusic(std::string_view aNameSound)
{
    platform::Transform& root = transform();
    for (int i = 0; i < root.childCount(); ++i)
    {
        platform::Transform* child = root.GetChild(i);
        // A child of the right name without an audio source does not end the search; a later child
        // of that name can still supply one.
        if (child && child->gameObject().name() == aNameSound)
        {
            if (auto* source = child->gameObject().GetComponent<platform::AudioSource>())
            {
                return source;
            }
        }
    }
    A::Error("MusicController No Sound " + std::string(aNameSound));
    return nullptr;
}

void MusicController::Play(std::string_view aNameSound)
{
    platform::AudioSource* source = GetMusic(aNameSound);
    if (!source || source->isPlaying())
    {
        return;
    }
    // Has to come before Play: the sweep covers the whole subtree, so afterwards it would silence
    // the new piece too.
    StopAllMusic();
    source->SetVolume(GameConfig::Current().PlayMusic);
    source->Play();
}

void MusicController::Stop(std::string_view aNameSound)
{
    platform::AudioSource* source = GetMusic(aNameSound);
    if (source && source->isPlaying())
    {
        source->Stop();
    }
}

void MusicController::StopAllMusic()
{
    for (platform::AudioSource* source : gameObject().GetComponentsInChildren<platform::AudioSource>(true))
    {
        source->Stop();
    }
}
