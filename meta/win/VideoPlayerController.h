// VideoPlayerController: the boot scene's promotional video players, by type. Play mutes a video's sound
// when the player switched sounds off.
#pragma once

#include <platform/core/Behaviour.h>
#include <platform/core/Ref.h>
#include <platform/sdk/VideoPlayer.h>

#include <cstdint>
#include <functional>
#include <vector>

// Pairs each video type with a player in a list and gives callers one shared controller to play by
// type. The instance is set in Awake, so callers must expect null before that and after the
// controller is destroyed.
enum class VideoType : int32_t
{
    FirstPromo = 0,
    SecondPromo = 1,
};

class VideoPlayerController : public platform::Behaviour
{
public:
    struct VideoPlayerItem
    {
        VideoType Type = VideoType::FirstPromo;
        platform::Ref<platform::VideoPlayer> VideoPlayer;
        void VisitFields(platform::FieldVisitor& aVisitor);
    };

    std::vector<VideoPlayerItem> VideoPlayers;

    static VideoPlayerController* Instatce() { return _instance.Get(); }

    void Initialize() {}
    void Play(VideoType aType);
    void Stop();
    // Activate and Deactivate both just stop the videos; a video starts only through Play.
    void Activate() { Stop(); }
    void Deactivate() { Stop(); }

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    static inline platform::Ref<VideoPlayerController> _instance;
};
