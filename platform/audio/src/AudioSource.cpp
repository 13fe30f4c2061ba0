/*
 * Starts, stops and times the sounds of one component. Each playback has two sides: a device voice
 * that is heard, and times on the audio clock from which isPlaying and time() are worked out, so
 * these answer even when the device gave an empty voice. The main playback has a single voice with
 * its start and pitch, while one-shots are kept in a list with their end times. Loaded fields
 * carry only the clip's name; Awake turns it into a clip before OnEnable may play it.
 */
#include "platform/audio/AudioSource.h"

#include "AudioDevice.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace platform
{
namespace
{
audio_device::Voice ToDevice(int aChannel, std::uint64_t aSerial)
{
    return audio_device::Voice{aChannel, aSerial};
}
} // namespace

AudioSource::~AudioSource()
{
    // The device ignores a voice whose channel has passed to another sound, so stale ones can be
    // handed over as they are.
    audio_device::Stop(ToDevice(_voice.channel, _voice.serial));
    for (const OneShot& shot : _oneShots)
    {
        audio_device::Stop(ToDevice(shot.voice.channel, shot.voice.serial));
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> aClip)
{
    _clip = std::move(aClip);
    _clipName = _clip ? _clip->name() : std::string();
}

void AudioSource::SetClipName(std::string_view aName)
{
    // The name is kept even when loading fails, so an Awake still to come tries it again.
    _clipName = std::string(aName);
    _clip = aName.empty() ? nullptr : AudioClip::Load(aName);
}

void AudioSource::SetVolume(float aVolume)
{
    _volume = std::isfinite(aVolume) ? std::clamp(aVolume, 0.0f, 1.0f) : 1.0f;
    // Only the main voice follows the change; one-shots keep the volume they started with.
    audio_device::SetVolume(ToDevice(_voice.channel, _voice.serial), EffectiveVolume());
}

void AudioSource::SetPitch(float aPitch)
{
    // Pitch is fixed per playback (the clip is resampled when it starts): a new pitch is heard from the
    // next Play, and what plays keeps its length.
    _pitch = std::isfinite(aPitch) ? std::clamp(aPitch, kMinPitch, kMaxPitch) : 1.0f;
}

float AudioSource::EffectiveVolume(float aScale) const
{
    return mute ? 0.0f : std::clamp(_volume * aScale, 0.0f, 1.0f);
}

void AudioSource::Play()
{
    // Must come before the clock is read below, as Initialize sets it back to 0.
    if (!Audio::IsInitialized())
    {
        Audio::Initialize(AudioBackend::Silent);
    }
    audio_device::Stop(ToDevice(_voice.channel, _voice.serial));
    _voice = {};
    _paused = false;
    if (!_clip)
    {
        _playing = false;
        return;
    }
    const audio_device::Voice v = audio_device::Play(_clip, _pitch, EffectiveVolume(), loop);
    _voice = {v.channel, v.serial};
    // Set even if the device gave no voice, since playback is timed by the clock.
    _playing = true;
    // SetPitch may change _pitch during this playback, whose length must still be worked out with
    // the pitch it started at.
    _playPitch = _pitch;
    _start = Audio::Clock();
}

void AudioSource::Stop()
{
    audio_device::Stop(ToDevice(_voice.channel, _voice.serial));
    _voice = {};
    for (const OneShot& shot : _oneShots)
    {
        audio_device::Stop(ToDevice(shot.voice.channel, shot.voice.serial));
    }
    _oneShots.clear();
    _playing = false;
    _paused = false;
}

void AudioSource::Pause()
{
    if (!isPlaying() || _paused)
    {
        return;
    }
    // The mixer cannot resume a chunk mid-way on another channel: pausing halts the voice, UnPause sounds
    // the clip again from its start while time() goes on from where it paused.
    _pausedAt = Audio::Clock() - _start;
    audio_device::Stop(ToDevice(_voice.channel, _voice.serial));
    _voice = {};
    _paused = true;
}

void AudioSource::UnPause()
{
    if (!_paused)
    {
        return;
    }
    _paused = false;
    if (_clip)
    {
        const audio_device::Voice v = audio_device::Play(_clip, _playPitch, EffectiveVolume(), loop);
        _voice = {v.channel, v.serial};
    }
    // Moves the start forward by the length of the pause. Started at 10, paused at 12 and resumed
    // at 20, the start becomes 18 and time() goes on from 2 s at pitch 1.
    _start = Audio::Clock() - _pausedAt;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& aClip, float aVolumeScale)
{
    if (!aClip)
    {
        LogWarning(Path(), "PlayOneShot without a clip");
        return;
    }
    if (!Audio::IsInitialized())
    {
        Audio::Initialize(AudioBackend::Silent);
    }
    const double now = Audio::Clock();
    // Drops finished one-shots on each call, so the list does not keep growing.
    _oneShots.erase(std::remove_if(_oneShots.begin(), _oneShots.end(), [now](const OneShot& s) { return s.end <= now; }),
                    _oneShots.end());
    const audio_device::Voice v = audio_device::Play(aClip, _pitch, EffectiveVolume(aVolumeScale), false);
    // A 1 s clip at pitch 0.5 started at 10 ends at 12. _pitch is at least kMinPitch, so this
    // never divides by zero.
    _oneShots.push_back({{v.channel, v.serial}, now + static_cast<double>(aClip->length()) / _pitch});
}

bool AudioSource::isPlaying() const
{
    const double now = Audio::Clock();
    // One-shots are checked first, so the source counts as playing while one lasts, even if the
    // main clip is paused or missing.
    for (const OneShot& shot : _oneShots)
    {
        if (shot.end > now)
        {
            return true;
        }
    }
    if (!_playing || !_clip)
    {
        return false;
    }
    if (_paused)
    {
        return false;
    }
    if (loop)
    {
        return true;
    }
    // A 3 s clip started at pitch 1.5 lasts 2 s on the clock.
    return now - _start < static_cast<double>(_clip->length()) / _playPitch;
}

float AudioSource::time() const
{
    if (!_playing || !_clip)
    {
        return 0.0f;
    }
    // Both cases are in clock seconds, and the pitch turns them into clip seconds. 6 s at pitch
    // 0.5 are 3 s of clip, which a looping 2 s clip reports as 1.
    const double elapsed = (_paused ? _pausedAt : Audio::Clock() - _start) * _playPitch;
    const double length = _clip->length();
    // fmod with a length of zero would give NaN.
    if (length <= 0.0)
    {
        return 0.0f;
    }
    return static_cast<float>(loop ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

void AudioSource::Awake()
{
    if (!_clip && !_clipName.empty())
    {
        _clip = AudioClip::Load(_clipName);
    }
}

void AudioSource::OnEnable()
{
    if (playOnAwake && !_playedOnAwake)
    {
        // Set whether or not there is a clip, so only the first enable with playOnAwake on can
        // start it.
        _playedOnAwake = true;
        if (_clip)
        {
            Play();
        }
    }
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("clip", _clipName);
    aVisitor.Field("volume", _volume);
    aVisitor.Field("pitch", _pitch);
    aVisitor.Field("loop", loop);
    aVisitor.Field("playOnAwake", playOnAwake);
    aVisitor.Field("mute", mute);
    // Loaded values go through the same bounds as the setters.
    _volume = std::isfinite(_volume) ? std::clamp(_volume, 0.0f, 1.0f) : 1.0f;
    _pitch = std::isfinite(_pitch) ? std::clamp(_pitch, kMinPitch, kMaxPitch) : 1.0f;
}

void RegisterAudioComponents(ComponentRegistry& aRegistry)
{
    aRegistry.Register<AudioSource>("AudioSource");
}

} // namespace platform
