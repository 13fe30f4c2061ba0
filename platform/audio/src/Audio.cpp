/*
 * Keeps the audio clock and chooses between the real device and silence. Install adds one engine
 * module whose frame hook feeds the frame time to Advance, and Clock hands out the sum that
 * sources time their playback by. The clock therefore runs the same whether or not a device
 * opened.
 */
#include "platform/audio/Audio.h"

#include "AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

namespace platform
{
namespace
{

bool gInitialized = false;
bool gSilent = true;
double gClock = 0.0;

class AudioModule final : public IEngineModule
{
public:
    void Attach(Engine& aEngine) override
    {
        Engine* engine = &aEngine;
        // Right after input, before anything that may play or poll a sound this frame.
        aEngine.AddStageHook(EngineStage::FrameStart, StageOrder::Audio,
                             [engine] { Audio::Advance(engine->unscaledDeltaTime()); });
    }
};

} // namespace

void Audio::Initialize(AudioBackend aBackend)
{
    if (gInitialized)
    {
        // A device request that fell back to silence does not match here, so asking again shuts
        // down and retries the device.
        if ((aBackend == AudioBackend::Silent) == gSilent)
        {
            return;
        }
        Shutdown();
    }
    gInitialized = true;
    gClock = 0.0;
    gSilent = aBackend == AudioBackend::Silent || !audio_device::Open();
    // The mixer volume may have been set while the device was closed, when gains are ignored.
    audio_device::SetMasterGain(AudioMixer::Main().MasterGain());
}

void Audio::Shutdown()
{
    audio_device::Close();
    gInitialized = false;
    gSilent = true;
}

bool Audio::IsSilent()
{
    return gSilent;
}

bool Audio::IsInitialized()
{
    return gInitialized;
}

void Audio::Install(Engine& aEngine)
{
    // A second module would advance the clock twice per frame.
    if (aEngine.GetModule<AudioModule>() == nullptr)
    {
        aEngine.AddModule(std::make_unique<AudioModule>());
    }
}

double Audio::Clock()
{
    return gClock;
}

void Audio::Advance(double aSeconds)
{
    if (aSeconds > 0.0)
    {
        gClock += aSeconds;
    }
}

} // namespace platform
