// SoundManager: the boot scene's access to the two players.
//
// Editor fields: "IMusicControllerObject" and "ISoundControllerObject", the objects that carry the music
// player (an IMusicController component, MusicController) and the sound-effect player (an ISoundController,
// SoundController). Initialize (the boot's second phase, once) takes the two components and lists the
// effect sounds. Until then, and when an object or component is missing (logged once at Initialize),
// GetSoundController / GetMusicController return null: callers test for it.
//
//     if (ISoundController* sounds = SoundManager::GetSoundController())
//         sounds->Play("Click");
//
// Becomes the one instance when its object is created; clears it on destroy only when it is itself.
// Main thread only.
#pragma once

#include "shell/sound/ISoundController.h"

#include <platform/core/Component.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

#include <string_view>

class SoundManager : public platform::Component
{
public:
    platform::Ref<platform::GameObject> IMusicControllerObject;
    platform::Ref<platform::GameObject> ISoundControllerObject;

    static SoundManager* Current() { return _instatce; }
    static ISoundController* GetSoundController();
    static IMusicController* GetMusicController();
    // By name on the players, each a quiet no-op without its player.
    static platform::AudioSource* Sound(std::string_view aName);
    static void PlaySound(std::string_view aName);
    static void PlayMusic(std::string_view aName);

    void Initialize();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    static inline SoundManager* _instatce = nullptr;
    platform::Ref<platform::Component> _musicComponent;
    platform::Ref<platform::Component> _soundComponent;
    IMusicController* _musicController = nullptr;
    ISoundController* _soundController = nullptr;
};
