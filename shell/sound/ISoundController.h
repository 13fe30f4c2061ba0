// The two players of the boot scene, found through SoundManager. Sounds are audio sources on named objects
// below a player and are played by that name, never by reference.
#pragma once

#include <string_view>

namespace platform
{
class AudioSource;
}

// The sound-effect player (SoundController).
class ISoundController
{
public:
    virtual ~ISoundController() = default;
    // Lists the audio sources below the player (once, by the boot's second phase).
    virtual void Initialize() = 0;
    virtual void Play(std::string_view aNameSound) = 0;
    // The source named aNameSound + FlintboxConfig.PrefSound, else the one named aNameSound, else null
    // with a logged error. Callers that set volume or pitch take it from here.
    virtual platform::AudioSource* GetSound(std::string_view aNameSound) = 0;
    virtual void Stop(std::string_view aNameSound) = 0;
    // Stops every listed source that still exists and plays (LevelManager calls it before a scene change).
    virtual void StopAll() = 0;
};

// The music player (MusicController).
class IMusicController
{
public:
    virtual ~IMusicController() = default;
    // Plays the piece exclusively (all other music stops first); a piece already playing is left alone.
    virtual void Play(std::string_view aNameSound) = 0;
    virtual platform::AudioSource* GetMusic(std::string_view aNameSound) = 0;
};
