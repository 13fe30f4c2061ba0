/*
 * Simulates video playback with a clock: no frame is decoded here, only the state, the time and
 * the events of a player move. Play goes from stopped to preparing, the scripted answer then leads
 * to playing or back to stopped, and Update counts the time until the clip's length is reached.
 * Stop and OnDisable end a run from either state and raise the request number, which makes an
 * answer still under way worthless.
 */
#include "platform/sdk/VideoPlayer.h"

#include "ServiceLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldVisitor.h"
#include "platform/sdk/MeshSplitter.h"

#include <algorithm>
#include <cmath>

namespace platform
{

VideoPlayer::VideoPlayer() : SdkStandIn("video") {}

void VideoPlayer::Awake()
{
    if (playOnAwake)
    {
        Play();
    }
}

void VideoPlayer::Play()
{
    Record("Play", {{"clip", clip}, {"object", gameObject().Path()}});
    if (_state != State::Stopped)
    {
        return; // already preparing or playing
    }
    if (!isActiveAndEnabled())
    {
        Log(LogLevel::Warning, Path(), "cannot play \"" + clip + "\": the player is not active");
        return;
    }
    _state = State::Preparing;
    _time = 0.0;
    // The state alone can't tell two runs apart. After Play (1), Stop (2) and Play (3), the answer
    // to request 1 finds the player preparing again, but 1 is not 3, so it is dropped.
    const int request = ++_playRequest;
    const SdkScript script = NextScript("Play");
    Answer(script,
           [this, request, ok = script.success]
           {
               if (request != _playRequest || _state != State::Preparing)
               {
                   return; // stopped meanwhile
               }
               if (!ok)
               {
                   // Set before the event is raised, so a handler that calls Play again is not
                   // turned away as already preparing.
                   _state = State::Stopped;
                   errorReceived.Raise(*this, "cannot prepare clip \"" + clip + "\"");
                   return;
               }
               _state = State::Playing;
               started.Raise(*this);
           });
}

void VideoPlayer::Stop()
{
    Record("Stop", {{"clip", clip}, {"object", gameObject().Path()}});
    _state = State::Stopped;
    _time = 0.0;
    ++_playRequest;
}

void VideoPlayer::SetDirectAudioMute(int aTrack, bool aMute)
{
    Record("SetDirectAudioMute", {{"track", std::to_string(aTrack)}, {"mute", aMute ? "true" : "false"}});
    auto it = std::find(_mutedTracks.begin(), _mutedTracks.end(), aTrack);
    if (aMute && it == _mutedTracks.end())
    {
        _mutedTracks.push_back(aTrack);
    }
    else if (!aMute && it != _mutedTracks.end())
    {
        _mutedTracks.erase(it);
    }
}

bool VideoPlayer::GetDirectAudioMute(int aTrack) const
{
    return std::find(_mutedTracks.begin(), _mutedTracks.end(), aTrack) != _mutedTracks.end();
}

void VideoPlayer::Update()
{
    if (_state != State::Playing)
    {
        return;
    }
    // Unscaled time keeps the clip running at time scale 0.
    _time += Time::unscaledDeltaTime();
    if (_time < length)
    {
        return;
    }
    if (isLooping && length > 0.0f)
    {
        // Keeps the overshoot: with a length of 2 s, a time of 2.5 becomes 0.5. A frame spanning
        // several loops still raises the event once. A zero length takes the other branch, since
        // fmod by zero gives NaN.
        _time = std::fmod(_time, static_cast<double>(length));
    }
    else
    {
        _state = State::Stopped;
        _time = 0.0;
    }
    loopPointReached.Raise(*this);
}

void VideoPlayer::OnDisable()
{
    _state = State::Stopped;
    _time = 0.0;
    ++_playRequest;
}

void VideoPlayer::VisitFields(FieldVisitor& aVisitor)
{
    aVisitor.Field("clip", clip);
    aVisitor.Field("length", length);
    aVisitor.Field("isLooping", isLooping);
    aVisitor.Field("playOnAwake", playOnAwake);
    // Checked after the visitor has had its chance to write the field. An infinite length would
    // never end in Update.
    if (!std::isfinite(length) || length < 0.0f)
    {
        Log(LogLevel::Error, "VideoPlayer", "clip \"" + clip + "\" has a bad length; it plays as 0 s");
        length = 0.0f;
    }
}

void RegisterSdkComponents(ComponentRegistry& aRegistry)
{
    aRegistry.Register<VideoPlayer>("VideoPlayer");
    aRegistry.Register<MeshSplitter>("MeshSplitter");
}

} // namespace platform
