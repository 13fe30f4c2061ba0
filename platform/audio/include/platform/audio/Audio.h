// The audio output: SDL_mixer on a real device, or a silent backend.
//
// Initialize opens the device (44100 Hz stereo, 32 channels). When no device opens (CI, a server, a
// machine without sound; SDL_AUDIODRIVER=dummy counts as a device) or Silent is asked for, the silent
// backend takes over: every source behaves the same (play, stop, isPlaying over the clip's length and
// pitch, one-shots), only nothing is heard. Playback state follows the audio clock, which the engine
// advances by the real (unscaled) frame delta in the frame's start stage (Install), so headless runs
// with a manual clock are deterministic. Main thread only.
#pragma once

namespace platform
{

class Engine;

enum class AudioBackend
{
    // Try the device; fall back to silent.
    Device,
    Silent,
};

class Audio
{
public:
    // Safe to call again: a second call with the same backend does nothing.
    static void Initialize(AudioBackend aBackend = AudioBackend::Device);
    static void Shutdown();
    static bool IsSilent();
    static bool IsInitialized();

    // Registers the clock stage with the engine (once).
    static void Install(Engine& aEngine);
    // Seconds of audio time since Initialize.
    static double Clock();
    // Advances the clock; the installed stage calls it each frame, fixtures may call it by hand.
    static void Advance(double aSeconds);
};

} // namespace platform
