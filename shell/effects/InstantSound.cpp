/*
 * Plays one clip of a pooled sound and holds the countdown that decides when the instance goes
 * back. Awake caches the components, subscribes to the pool's events and loads the clips. Play
 * chooses an index, PlayAt starts that clip and sets _duration, and Stop raises _isStopped, which
 * InstantSoundSystem reads to return the instance.
 */
#include "shell/effects/InstantSound.h"

#include <framework/A.h>
#include <framework/ZilEngine.h>
#include <framework/ZilEntity.h>
#include <framework/ZilPool.h>
#include <framework/ZilRandom.h>
#include <platform/core/GameObject.h>
#include <platform/data/FieldVisitor.h>

void InstantSound::Awake()
{
    _poolable = gameObject().GetComponent<ZilPoolable>();
    _entity = gameObject().GetComponent<ZilEntity>();
    _audioSource = gameObject().GetComponent<platform::AudioSource>();
    if (ZilPoolable* poolable = _poolable.Get())
    {
        poolable->EventExtractedFromPool.Subscribe(this, [this] { OnExtracted(); });
        poolable->EventPlacedToPool.Subscribe(this, [this] { OnPlaced(); });
    }
    // Read once, so each play's random offset is added to the original pitch and offsets do not
    // build up.
    if (platform::AudioSource* source = _audioSource.Get())
        _basePitch = source->pitch();
    _clips.clear();
    // An empty name still takes a slot, as null, so one index fits both sounds and _clips. Count()
    // reads sounds, so that list must not grow after this point.
    for (const std::string& name : sounds)
        _clips.push_back(name.empty() ? nullptr : platform::AudioClip::Load(name));
    _soundIndex = startSoundIndex >= 0 && startSoundIndex < Count() ? startSoundIndex : 0;
}

void InstantSound::OnDestroy()
{
    // A pooled instance destroyed while out of its pool leaves the engine with it.
    if (ZilEntity* entity = _entity.Get(); entity && ZilEngine::ContainsEntity(entity))
        ZilEngine::RemoveEntity(entity);
}

void InstantSound::OnExtracted()
{
    if (ZilEntity* entity = _entity.Get())
        ZilEngine::AddEntity(entity);
}

void InstantSound::OnPlaced()
{
    if (ZilEntity* entity = _entity.Get())
        ZilEngine::RemoveEntity(entity);
}

void InstantSound::Play(const platform::Vector3& aPosition)
{
    transform().SetPosition(aPosition);
    if (playRandom)
    {
        PlayAt(ZilRandom::Range(0, Count() - 1));
        return;
    }
    // The order advances even if PlayAt then ignores the call because a sound is still playing.
    // With three clips and a start at 2, the indices go 2, 0, 1. The Count() check keeps the
    // modulo from dividing by zero.
    const int index = _soundIndex;
    if (Count() > 0)
        _soundIndex = (_soundIndex + 1) % Count();
    PlayAt(index);
}

void InstantSound::PlayAt(int aIndex)
{
    // A request during playback is dropped; Play has already moved the instance, but clip and time
    // left stay.
    if (_isPlaying)
        return;
    const bool inList = aIndex >= 0 && aIndex < Count();
    const std::shared_ptr<platform::AudioClip> clip = inList ? _clips[static_cast<std::size_t>(aIndex)] : nullptr;
    platform::AudioSource* source = _audioSource.Get();
    if (!clip || !source)
    {
        A::Warning(inList ? "Clip " + std::to_string(aIndex) + " of `" + gameObject().name() + "` is not defined!"
                          : "`" + gameObject().name() + "` has no clip to play");
        // Nothing would ever stop it, so it would never go back: hand it back now.
        if (ZilPoolable* poolable = _poolable.Get(); poolable && !poolable->IsInPool())
            poolable->ReturnToPool();
        return;
    }
    _lastPlayed = aIndex;
    _duration = clip->length();
    source->SetClip(clip);
    source->SetPitch(_basePitch + ZilRandom::Range(-pitchRandomness, pitchRandomness));
    source->Play();
    _isPlaying = true;
}

void InstantSound::Stop()
{
    // A repeated Stop() must not raise _isStopped again once the system has cleared it.
    if (!_isPlaying)
        return;
    if (platform::AudioSource* source = _audioSource.Get())
        source->Stop();
    _isPlaying = false;
    _isStopped = true;
    _duration = 0.0f;
}

void InstantSound::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("playRandom", playRandom);
    aVisitor.Field("startSoundIndex", startSoundIndex);
    aVisitor.Field("pitchRandomness", pitchRandomness);
    aVisitor.Field("sounds", sounds);
}
