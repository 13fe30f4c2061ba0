#pragma once

// The platform's video player: a component that plays one clip and reports its end.
//
// The desktop build decodes no video: a clip is its resource name and its length in seconds (editor data),
// and playing it lets that much time pass. Time is unscaled, as on the phone, so a clip keeps playing
// under a modal popup that set the time scale to 0.
//
// Play() prepares the clip and starts it on a later frame, never inside the call (`started` is raised);
// from then on `time` advances with every Update until it reaches `length`: `loopPointReached` is raised
// (on that frame) and the player stops at the start again, or goes round once more when `isLooping`. A
// clip that fails to prepare raises `errorReceived` instead and does not play. Stop() ends playback at
// once and rewinds; a pending start is dropped. Deactivating the object or disabling the player stops it.
// Audio tracks are muted one by one (SetDirectAudioMute); the mute holds across Play and Stop.
//
// Scripted operation "Play" (SdkStandIn): the timing decides when playback starts (Now: next frame,
// Later: after that many frames, Never: it stays preparing); failure reports an error on that frame. Every
// call is recorded in the SDK call log ("video").
//
// Handlers run on the main thread and may call Play or Stop again. Main thread only.

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/sdk/SdkStandIn.h"

#include <string>
#include <vector>

namespace platform
{

class ComponentRegistry;

class VideoPlayer : public Behaviour, public SdkStandIn
{
public:
    // ---- editor fields ----
    std::string clip;    // resource name of the clip
    float length = 0.0f; // seconds; a clip of length 0 ends on the first frame it plays
    bool isLooping = false;
    bool playOnAwake = false;

    VideoPlayer();

    void Play();
    void Stop();
    bool isPlaying() const { return _state == State::Playing; }
    bool isPrepared() const { return _state == State::Playing; }
    // Seconds into the clip.
    double time() const { return _time; }
    void SetDirectAudioMute(int aTrack, bool aMute);
    bool GetDirectAudioMute(int aTrack) const;

    Event<VideoPlayer&> started;
    Event<VideoPlayer&> loopPointReached;
    Event<VideoPlayer&, const std::string&> errorReceived;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& aVisitor) override;

private:
    enum class State
    {
        Stopped,
        Preparing,
        Playing,
    };

    State _state = State::Stopped;
    double _time = 0.0;
    int _playRequest = 0; // tells a stale start answer from the current one
    std::vector<int> _mutedTracks;
};

// Registers "VideoPlayer" and "MeshSplitter" with a registry.
void RegisterSdkComponents(ComponentRegistry& aRegistry);

} // namespace platform
