/*
 * Keeps the latest awakened controller as the shared instance and drives its list of players by
 * type. Play starts each entry of the requested type, while Stop reaches the whole list; entries
 * without a player are skipped.
 */
#include "meta/win/VideoPlayerController.h"

#include "shell/save/SaveBox.h"

#include <platform/data/FieldVisitor.h>


namespace
{
const platform::EnumEntry<VideoType> kVideoTypeNames[] = {
    {"FirstPromo", VideoType::FirstPromo},
    {"SecondPromo", VideoType::SecondPromo},
};
} // namespace

void VideoPlayerController::VideoPlayerItem::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("Type", Type, kVideoTypeNames);
    aVisitor.Field("VideoPlayer", VideoPlayer);
}

void VideoPlayerController::Awake()
{
    _instance = this;
}

void VideoPlayerController::OnDestroy()
{
    // A newer controller may have taken the slot in its own Awake, so an older one clears it only
    // if it still holds it.
    if (_instance.Get() == this)
        _instance = nullptr;
}

void VideoPlayerController::Play(VideoType aType)
{
    // The sound setting is read at each Play, so a later change takes effect the next time a video
    // starts.
    const bool muted = !SaveBoxLoader::Load().enableSounds;
    for (VideoPlayerItem& item : VideoPlayers)
        if (item.Type == aType)
            if (platform::VideoPlayer* player = item.VideoPlayer.Get())
            {
                player->SetDirectAudioMute(0, muted);
                player->Play();
            }
}

void VideoPlayerController::Stop()
{
    for (VideoPlayerItem& item : VideoPlayers)
        if (platform::VideoPlayer* player = item.VideoPlayer.Get())
            player->Stop();
}

void VideoPlayerController::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("VideoPlayers", VideoPlayers);
}
