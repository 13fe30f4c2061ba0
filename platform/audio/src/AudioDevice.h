// The mixer device behind Audio and AudioSource; every call is a no-op on the silent backend.
#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace platform::audio_device
{

// One playing sound on a mixer channel; a later sound on the same channel gets another serial, so a
// stale voice never stops someone else's sound.
struct Voice
{
    int channel = -1;
    std::uint64_t serial = 0;
};

bool Open();
void Close();
bool IsOpen();

// aPitch already clamped; aVolume in [0, 1].
Voice Play(const std::shared_ptr<AudioClip>& aClip, float aPitch, float aVolume, bool aLoop);
void Stop(const Voice& aVoice);
void SetVolume(const Voice& aVoice, float aVolume);
void SetMasterGain(float aGain);
// Number of pitch variants held for aClip (tests of the cache bound).
int CachedVariants(const AudioClip& aClip);

} // namespace platform::audio_device
