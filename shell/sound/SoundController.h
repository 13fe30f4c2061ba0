// SoundController: the sound-effect player. Its sources are the audio sources on its object and below
// (active objects), listed once by Initialize; sources added later are not found.
//
// Lookup by name (ordinal, case-sensitive): first the object named name + FlintboxConfig.PrefSound (the
// remote configuration's sound-set suffix, "" by default), then the object named name. None: the error
// "AudioPlayer No Sound <name>   pref=<pref>" and nothing plays. Two sources of one name: the first listed
// (hierarchy order) is used and one warning names the duplicate. Main thread only.
#pragma once

#include "shell/sound/ISoundController.h"

#include <platform/audio/AudioSource.h>
#include <platform/core/Component.h>
#include <platform/core/Ref.h>

#include <set>
#include <string>
#include <vector>

class SoundController : public platform::Component, public ISoundController
{
public:
    void Initialize() override;
    void Play(std::string_view aNameSound) override;
    platform::AudioSource* GetSound(std::string_view aNameSound) override;
    void Stop(std::string_view aNameSound) override;
    void StopAll() override;

    std::size_t SoundCount() const { return _soundsList.size(); }

private:
    platform::AudioSource* Find(const std::string& aName);

    std::vector<platform::Ref<platform::AudioSource>> _soundsList;
    std::set<std::string, std::less<>> _warnedDuplicates;
};
