/*
 * Loads WAV files by name from the audio folder under a content root and holds them as 16-bit
 * samples at the mixer's rate and channel count. Load looks in a name cache first, then passes the
 * built path to LoadFile, which reads and converts with SDL and hands the samples to FromSamples.
 * The root and the cache are shared function statics, and changing the root empties the cache.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <map>

namespace platform
{
namespace
{

std::filesystem::path& Root()
{
    static std::filesystem::path root = "content";
    return root;
}

// The transparent std::less<> lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Cache()
{
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

// Names become file names; anything that could leave the audio folder is refused.
bool IsSafeName(std::string_view aName)
{
    if (aName.empty() || aName.find("..") != std::string_view::npos || aName.front() == '/' ||
        aName.find('\\') != std::string_view::npos || aName.find('\0') != std::string_view::npos)
    {
        return false;
    }
    return true;
}

} // namespace

void AudioClip::SetContentRoot(const std::filesystem::path& aRoot)
{
    if (aRoot != Root())
    {
        Root() = aRoot;
        // The same name now means another file. Clips already handed out stay alive through their
        // shared_ptr.
        Cache().clear();
    }
}

const std::filesystem::path& AudioClip::ContentRoot()
{
    return Root();
}

float AudioClip::length() const
{
    return static_cast<float>(samples()) / static_cast<float>(kFrequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string aName, std::vector<std::int16_t> aSamples)
{
    auto clip = std::make_shared<AudioClip>();
    clip->_name = std::move(aName);
    clip->_samples = std::move(aSamples);
    // Completes a last frame that lacks a sample: 5 samples in stereo become 6.
    if (clip->_samples.size() % kChannels != 0)
    {
        clip->_samples.push_back(0);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view aName)
{
    auto& cache = Cache();
    if (auto it = cache.find(aName); it != cache.end())
    {
        return it->second;
    }
    if (!IsSafeName(aName))
    {
        LogError("audio", "refused clip name \"" + std::string(aName) + "\": it must stay inside the audio folder");
        return nullptr;
    }
    const std::filesystem::path path = Root() / "audio" / (std::string(aName) + ".wav");
    auto clip = LoadFile(path, std::string(aName));
    // A failed load is not cached, so the next request for that name tries the file again.
    if (clip)
    {
        cache.emplace(std::string(aName), clip);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& aPath, std::string aName)
{
    const std::string where = aPath.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(aPath, ec))
    {
        LogError(where, "no audio clip at this path");
        return nullptr;
    }
    SDL_AudioSpec fileFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(where.c_str(), &fileFormat, &buffer, &length) == nullptr)
    {
        LogError(where, std::string("cannot read the audio clip: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    const int built = SDL_BuildAudioCVT(&cvt, fileFormat.format, fileFormat.channels, fileFormat.freq, AUDIO_S16SYS,
                                        static_cast<Uint8>(kChannels), kFrequency);
    if (built < 0)
    {
        SDL_FreeWAV(buffer);
        LogError(where, std::string("cannot convert the audio clip: ") + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and the data can grow on the way, so the buffer holds len_mult times
    // the input.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    // work has its own copy now, so the returns below have no SDL buffer to free.
    SDL_FreeWAV(buffer);
    std::size_t outBytes = length;
    // A result of 0 means the file already has the target format, and its bytes are used as they
    // are.
    if (built == 1)
    {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0)
        {
            LogError(where, std::string("cannot convert the audio clip: ") + SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Integer division drops an odd last byte: 7 bytes give 3 samples.
    std::vector<std::int16_t> samples(outBytes / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return FromSamples(std::move(aName), std::move(samples));
}

} // namespace platform
