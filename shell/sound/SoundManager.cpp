/*
 * Finds the two players and hands them to the rest of the game. Awake publishes the instance,
 * Initialize takes a player from each editor object, and the static calls then reach it through
 * the getters. Each player is held twice, as an interface pointer for calls and as a component
 * reference that tells whether it still exists; the getters test the reference before they give
 * out the pointer.
 */
#include "shell/sound/SoundManager.h"

#include <framework/A.h>
#include <platform/data/FieldVisitor.h>
#include <platform/data/ReferenceSlot.h>

namespace
{
constexpr const char* kSender = "[SoundManager]";

// Looks the component up by its interface, then casts across to Component so that aKeep can track
// its life. On failure aKeep is cleared and null returned, which keeps the two in step.
template <class T> T* TakePlayer(const platform::Ref<platform::GameObject>& aObject, platform::Ref<platform::Component>& aKeep,
                                 const char* aWhat)
{
    platform::GameObject* object = aObject.Get();
    T* player = object ? object->GetComponent<T>() : nullptr;
    auto* component = dynamic_cast<platform::Component*>(player);
    if (!player || !component)
    {
        A::Error(std::string("No ") + aWhat + " on the object given to SoundManager; it stays silent.", kSender);
        aKeep = nullptr;
        return nullptr;
    }
    aKeep = platform::Ref<platform::Component>(component);
    return player;
}
} // namespace

ISoundController* SoundManager::GetSoundController()
{
    if (!_instatce || !_instatce->_soundComponent.IsAlive())
    {
        return nullptr;
    }
    return _instatce->_soundController;
}

IMusicController* SoundManager::GetMusicController()
{
    if (!_instatce || !_instatce->_musicComponent.IsAlive())
    {
        return nullptr;
    }
    return _instatce->_musicController;
}

platform::AudioSource* SoundManager::Sound(std::string_view aName)
{
    ISoundController* sounds = GetSoundController();
    return sounds ? sounds->GetSound(aName) : nullptr;
}

void SoundManager::PlaySound(std::string_view aName)
{
    if (ISoundController* sounds = GetSoundController())
        sounds->Play(aName);
}

void SoundManager::PlayMusic(std::string_view aName)
{
    if (IMusicController* music = GetMusicController())
        music->Play(aName);
}

void SoundManager::Initialize()
{
    _musicController = TakePlayer<IMusicController>(IMusicControllerObject, _musicComponent, "music player");
    _soundController = TakePlayer<ISoundController>(ISoundControllerObject, _soundComponent, "sound player");
    if (_soundController)
    {
        // Without this the effect player's list stays empty and no sound is found by name.
        _soundController->Initialize();
    }
}

void SoundManager::Awake()
{
    _instatce = this;
}

void SoundManager::OnDestroy()
{
    // If a newer instance has already taken over, destroying the old one must leave it in place.
    if (_instatce == this)
    {
        _instatce = nullptr;
    }
}

void SoundManager::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("IMusicControllerObject", IMusicControllerObject);
    aVisitor.Field("ISoundControllerObject", ISoundControllerObject);
}
