// A sound clip: decoded 16-bit PCM, loaded by name from the content's audio folder.
//
// Clips are WAV files "<content>/audio/<name>.wav" (any rate and channel count SDL reads; converted to
// the mixer's 44100 Hz stereo at load). Loads are cached by name for the life of the process, so every
// source playing "Pop" shares one clip. A missing or unreadable file logs an error with its path and
// gives null; callers play nothing. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{

class AudioClip
{
public:
    // The mixer's format, in which every clip is stored.
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;

    // Cached; null (with a logged error) when there is no readable clip of that name.
    static std::shared_ptr<AudioClip> Load(std::string_view aName);
    // Decodes a WAV file; not cached.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& aPath, std::string aName);
    // A clip from interleaved 44100 Hz stereo samples (generated sounds, tests).
    static std::shared_ptr<AudioClip> FromSamples(std::string aName, std::vector<std::int16_t> aSamples);

    // The folder holding "audio/"; default "content". Clears the cache when it changes.
    static void SetContentRoot(const std::filesystem::path& aRoot);
    static const std::filesystem::path& ContentRoot();

    const std::string& name() const { return _name; }
    // Seconds at pitch 1.
    float length() const;
    int frequency() const { return kFrequency; }
    int channels() const { return kChannels; }
    // Sample frames (one sample per channel each).
    std::int64_t samples() const { return static_cast<std::int64_t>(_samples.size()) / kChannels; }
    const std::vector<std::int16_t>& Data() const { return _samples; }

private:
    std::string _name;
    std::vector<std::int16_t> _samples; // interleaved stereo
};

} // namespace platform
