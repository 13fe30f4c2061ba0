// AudioSource: plays a clip on the mixer; sounds of the game are sources on named objects.
//
// Volume is clamped to [0, 1] and pitch to [0.05, 3] (pitch also changes the length: a clip of 1 s at
// pitch 2 plays for 0.5 s). A pitch set while a clip plays applies from the next Play or PlayOneShot, so
// a sound restarted over and over under a pitch tween falls or rises step by step. Play restarts the clip from its start; PlayOneShot layers a clip over
// whatever plays without stopping it; Stop silences both. isPlaying follows the audio clock (see Audio.h),
// so it reads the same with and without a device. A source whose component is disabled or destroyed
// stops. playOnAwake plays the clip when the source is first enabled. Main thread only.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{

class AudioSource : public Behaviour
{
public:
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 3.0f;

    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> aClip);
    // Loads the clip by name (AudioClip::Load); an unknown name logs and leaves no clip.
    void SetClipName(std::string_view aName);
    const std::string& clipName() const { return _clipName; }

    float volume() const { return _volume; }
    void SetVolume(float aVolume);
    float pitch() const { return _pitch; }
    void SetPitch(float aPitch);
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // aVolumeScale multiplies the source's volume for this one sound.
    void PlayOneShot(const std::shared_ptr<AudioClip>& aClip, float aVolumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the clip of the main playback.
    float time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    struct Voice
    {
        int channel = -1;
        std::uint64_t serial = 0;
    };
    struct OneShot
    {
        Voice voice;
        double end = 0.0;
    };
    float EffectiveVolume(float aScale = 1.0f) const;

    std::shared_ptr<AudioClip> _clip;
    std::string _clipName;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    float _playPitch = 1.0f; // the pitch the main playback started with
    Voice _voice;
    bool _playing = false;
    bool _paused = false;
    double _start = 0.0;      // audio clock at the start of the main playback
    double _pausedAt = 0.0;
    std::vector<OneShot> _oneShots;
    bool _playedOnAwake = false;
};

} // namespace platform
