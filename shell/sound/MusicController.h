// MusicController: the music player. Its pieces are the audio sources on its direct child objects, looked
// up by the child's name on every call.
//
// Play(name): when the piece is found and not already playing, every source below the player stops, the
// piece's volume becomes FlintboxConfig.PlayMusic (0 silences it; the default is 0) and it plays. A piece
// that already plays keeps playing undisturbed. A missing name logs "MusicController No Sound <name>".
// Main thread only.
#pragma once

#include "shell/sound/ISoundController.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/Component.h>

class MusicController : public platform::Component, public IMusicController
{
public:
    void Play(std::string_view aNameSound) override;
    platform::AudioSource* GetMusic(std::string_view aNameSound) override;
    void Stop(std::string_view aNameSound);
    void StopAllMusic();
};
