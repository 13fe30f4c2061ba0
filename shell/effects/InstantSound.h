// InstantSound: one pooled one-shot sound (on each instance of a sound template, with ZilPoolable,
// ZilEntity and an AudioSource). It is an engine entity while out of its pool, so InstantSoundSystem counts
// its clip's length down in game time and hands it back the frame after it ends.
//
// Play(position): moves there and plays a clip: a random one (both ends of the index range included), or
// in order from startSoundIndex (an index outside the list starts at 0), wrapping after the last. The
// pitch is the source's own pitch at creation plus a random offset within +-pitchRandomness.
// A clip that is missing (a name that loads nothing) plays nothing, logs one warning naming the instance,
// and the instance goes back to its pool at once, so a broken entry cannot drain the pool.
// Main thread only.
#pragma once

#include <platform/audio/AudioClip.h>
#include <platform/audio/AudioSource.h>
#include <platform/core/Behaviour.h>
#include <platform/core/Math.h>
#include <platform/core/Ref.h>

#include <memory>
#include <string>
#include <vector>

class ZilEntity;
class ZilPoolable;

class InstantSound : public platform::Behaviour
{
public:
    // ---- editor fields ----
    bool playRandom = true;
    int startSoundIndex = 0;
    float pitchRandomness = 0.0f;
    // Clip names (audio/NAME.wav).
    std::vector<std::string> sounds;

    int Count() const { return static_cast<int>(sounds.size()); }
    bool IsPlaying() const { return _isPlaying; }
    bool IsStopped() const { return _isStopped; }
    void SetStopped(bool aStopped) { _isStopped = aStopped; }
    float Duration() const { return _duration; }
    void SetDuration(float aDuration) { _duration = aDuration; }
    // The next clip in order mode.
    int SoundIndex() const { return _soundIndex; }
    // The clip index the last play chose, -1 before any.
    int LastPlayedIndex() const { return _lastPlayed; }

    void Play(const platform::Vector3& aPosition);
    void PlayAt(int aIndex);
    void Stop();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    void OnExtracted();
    void OnPlaced();

    platform::Ref<ZilPoolable> _poolable;
    platform::Ref<ZilEntity> _entity;
    platform::Ref<platform::AudioSource> _audioSource;
    std::vector<std::shared_ptr<platform::AudioClip>> _clips;
    float _basePitch = 1.0f;
    int _soundIndex = 0;
    int _lastPlayed = -1;
    bool _isPlaying = false;
    bool _isStopped = false;
    float _duration = 0.0f;
};
