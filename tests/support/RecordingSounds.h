// A recording double of the boot scene's sound-effect player, installed behind SoundManager as the boot
// scene does: the names played and the sources looked up, in order.
#pragma once

#include "shell/sound/ISoundController.h"
#include "shell/sound/SoundManager.h"

#include <platform/core/Component.h>
#include <platform/core/GameObject.h>

#include <string>
#include <string_view>
#include <vector>

class RecordingSounds : public platform::Component, public ISoundController
{
public:
    std::vector<std::string> played;
    std::vector<std::string> looked;

    void Initialize() override {}
    void Play(std::string_view aName) override { played.emplace_back(aName); }
    platform::AudioSource* GetSound(std::string_view aName) override
    {
        looked.emplace_back(aName);
        return nullptr;
    }
    void Stop(std::string_view) override {}
    void StopAll() override {}

    int Count(std::string_view aName) const
    {
        int n = 0;
        for (const std::string& name : played)
            n += name == aName ? 1 : 0;
        return n;
    }

    // A sound manager whose effect player is a new recording double; both live as long as the scene.
    static RecordingSounds& Install()
    {
        platform::GameObject* player = platform::GameObject::Create("Sounds");
        auto* sounds = player->AddComponent<RecordingSounds>();
        auto* manager = platform::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        manager->ISoundControllerObject = player;
        manager->Initialize();
        return *sounds;
    }
};
