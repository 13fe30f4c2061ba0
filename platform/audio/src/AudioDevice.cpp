/*
 * Plays clips through SDL_mixer channels, at a pitch obtained by resampling the clip beforehand.
 * Play asks ChunkFor for a cached or new chunk, starts it on a free channel or on the one with the
 * oldest sound, and returns a voice that Stop and SetVolume later check with Owns. Open must
 * succeed before anything is heard; until then Play returns an empty voice and the volume and stop
 * calls do nothing. Close halts the channels before it frees the chunks and the device.
 */
#include "AudioDevice.h"

#include "platform/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <vector>

namespace platform::audio_device
{
namespace
{

constexpr int kMixChannels = 32;
// Pitches are cached per hundredth; a line's rising "Pop" needs one variant per point, so the bound is
// what keeps a long stroke from growing memory without end.
constexpr std::size_t kMaxVariantsPerClip = 48;

// One clip at one pitch. centi is the pitch in hundredths and the key within the clip: 1.26 is
// stored as 126.
struct Variant
{
    int centi = 100;
    std::vector<std::int16_t> samples; // empty for pitch 1 (the clip's own data is used)
    Mix_Chunk* chunk = nullptr;
};

// The shared_ptr keeps the clip alive until Close. The map key is the clip's raw address, which
// another clip could otherwise reuse, and the pitch 1 chunk points straight into the clip's data.
struct ClipChunks
{
    std::shared_ptr<AudioClip> clip;
    std::list<Variant> variants; // most recently used first
};

bool gOpen = false;
bool gSdlAudioInit = false;
std::map<const AudioClip*, ClipChunks> gChunks;
// Serial of the voice that last started on each channel. 0 means none, since Play hands out
// serials from 1.
std::vector<std::uint64_t> gChannelSerial(kMixChannels, 0);
std::uint64_t gSerial = 0;

// Linear interpolation over stereo frames. 100 frames at pitch 2 become 50; at pitch 1.5, output
// frame 1 reads position 1.5, the mean of input frames 1 and 2.
std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& aIn, float aPitch)
{
    const std::size_t frames = aIn.size() / 2;
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / aPitch);
    std::vector<std::int16_t> out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i)
    {
        const double src = static_cast<double>(i) * aPitch;
        // Both indices stop at the last frame, which has no next one to blend with. Empty input
        // never gets here, as outFrames is then 0.
        const auto i0 = std::min(static_cast<std::size_t>(src), frames - 1);
        const std::size_t i1 = std::min(i0 + 1, frames - 1);
        const double t = src - static_cast<double>(i0);
        for (std::size_t c = 0; c < 2; ++c)
        {
            const double v = aIn[i0 * 2 + c] * (1.0 - t) + aIn[i1 * 2 + c] * t;
            out[i * 2 + c] = static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
        }
    }
    return out;
}

void FreeVariant(Variant& aVariant)
{
    if (aVariant.chunk != nullptr)
    {
        // Halts the channels still playing it before the memory goes.
        Mix_FreeChunk(aVariant.chunk);
        aVariant.chunk = nullptr;
    }
}

Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& aClip, float aPitch)
{
    ClipChunks& entry = gChunks[aClip.get()];
    entry.clip = aClip;
    // Pitches that round to the same hundredth share a variant: 1.234 and 1.23 both give 123. The
    // lower bound of 1 keeps the division in Resample away from zero.
    const int centi = std::max(1, static_cast<int>(std::lround(aPitch * 100.0f)));
    for (auto it = entry.variants.begin(); it != entry.variants.end(); ++it)
    {
        if (it->centi == centi)
        {
            // Moves the hit to the front without copying it. The iterator stays valid, so its
            // chunk can still be read.
            entry.variants.splice(entry.variants.begin(), entry.variants, it);
            return it->chunk;
        }
    }
    Variant v;
    v.centi = centi;
    const std::vector<std::int16_t>* data = &aClip->Data();
    if (centi != 100)
    {
        v.samples = Resample(aClip->Data(), static_cast<float>(centi) / 100.0f);
        data = &v.samples;
    }
    if (data->empty())
    {
        return nullptr;
    }
    entry.variants.push_front(std::move(v));
    Variant& stored = entry.variants.front();
    // Mix_QuickLoad_RAW keeps the pointer and does not copy, so the samples are moved to their
    // place in the list first and the chunk is built on that storage.
    const std::vector<std::int16_t>& bytes = centi != 100 ? stored.samples : aClip->Data();
    stored.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(bytes.data())),
                                     static_cast<Uint32>(bytes.size() * sizeof(std::int16_t)));
    // The new variant sits at the front, so dropping from the back cannot remove it.
    while (entry.variants.size() > kMaxVariantsPerClip)
    {
        FreeVariant(entry.variants.back());
        entry.variants.pop_back();
    }
    return stored.chunk;
}

// False for an empty voice, and once a later sound has taken the channel or the device has closed.
// A sound that ended by itself still passes until its channel is used again.
bool Owns(const Voice& aVoice)
{
    return gOpen && aVoice.channel >= 0 && aVoice.channel < kMixChannels &&
           gChannelSerial[static_cast<std::size_t>(aVoice.channel)] == aVoice.serial;
}

} // namespace

bool Open()
{
    if (gOpen)
    {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        LogInfo("audio", std::string("no audio device (") + SDL_GetError() + "); sounds are silent");
        return false;
    }
    gSdlAudioInit = true;
    if (Mix_OpenAudio(AudioClip::kFrequency, AUDIO_S16SYS, AudioClip::kChannels, 1024) != 0)
    {
        LogInfo("audio", std::string("no audio device (") + Mix_GetError() + "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gSdlAudioInit = false;
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (frequency != AudioClip::kFrequency || format != AUDIO_S16SYS || channels != AudioClip::kChannels)
    {
        // Chunks are handed over raw, so any other format would play as noise.
        LogWarning("audio", "the device did not accept 44100 Hz 16-bit stereo; sounds are silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gSdlAudioInit = false;
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    // gSerial keeps counting across Close, so with these cleared a voice from an earlier opening
    // cannot match.
    std::fill(gChannelSerial.begin(), gChannelSerial.end(), 0);
    gOpen = true;
    LogVerbose("audio", std::string("device open: ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return true;
}

void Close()
{
    if (!gOpen)
    {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : gChunks)
    {
        for (Variant& v : entry.variants)
        {
            FreeVariant(v);
        }
    }
    gChunks.clear();
    Mix_CloseAudio();
    if (gSdlAudioInit)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gSdlAudioInit = false;
    }
    gOpen = false;
}

bool IsOpen()
{
    return gOpen;
}

Voice Play(const std::shared_ptr<AudioClip>& aClip, float aPitch, float aVolume, bool aLoop)
{
    if (!gOpen || !aClip)
    {
        return {};
    }
    Mix_Chunk* chunk = ChunkFor(aClip, aPitch);
    if (chunk == nullptr)
    {
        return {};
    }
    // As the channel, -1 asks for the first free one; as the loop count, -1 repeats without end
    // and 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, aLoop ? -1 : 0);
    if (channel < 0)
    {
        // Every channel busy: the oldest sound gives way.
        const int oldest = Mix_GroupOldest(-1);
        if (oldest >= 0)
        {
            Mix_HaltChannel(oldest);
            channel = Mix_PlayChannel(oldest, chunk, aLoop ? -1 : 0);
        }
    }
    if (channel < 0 || channel >= kMixChannels)
    {
        return {};
    }
    // A channel keeps the volume of its last sound, so it is set for each new one. A volume of 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(aVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const Voice voice{channel, ++gSerial};
    gChannelSerial[static_cast<std::size_t>(channel)] = voice.serial;
    return voice;
}

void Stop(const Voice& aVoice)
{
    if (Owns(aVoice))
    {
        Mix_HaltChannel(aVoice.channel);
        gChannelSerial[static_cast<std::size_t>(aVoice.channel)] = 0;
    }
}

void SetVolume(const Voice& aVoice, float aVolume)
{
    if (Owns(aVoice))
    {
        Mix_Volume(aVoice.channel, static_cast<int>(std::lround(std::clamp(aVolume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SetMasterGain(float aGain)
{
    if (gOpen)
    {
        Mix_MasterVolume(static_cast<int>(std::lround(std::clamp(aGain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

int CachedVariants(const AudioClip& aClip)
{
    auto it = gChunks.find(&aClip);
    return it == gChunks.end() ? 0 : static_cast<int>(it->second.variants.size());
}

} // namespace platform::audio_device
