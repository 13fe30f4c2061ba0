// CrossPromo: the win screen's panel that plays a short video of another game and opens its store page
// when tapped. CrossMode 0 alternates the two videos (the first show of a run plays the first), 1 and 2
// pin one, any other value keeps the panel hidden.
#pragma once

#include "meta/win/VideoPlayerController.h"

#include <platform/core/Behaviour.h>
#include <platform/core/GameObject.h>
#include <platform/core/Ref.h>

#include <string>

class CrossPromo : public platform::Behaviour
{
public:
    platform::Ref<platform::GameObject> VideoFrame_1;
    platform::Ref<platform::GameObject> VideoFrame_2;

    // The promoted game's store pages, one per video.
    static constexpr const char* kFirstPromoLink = "https://promo.example.com/store/roller-bloom";
    static constexpr const char* kSecondPromoLink = "https://promo.example.com/store/stack-quest";

    void Initialize();
    // aCrossMode: the configuration's CrossMode.
    void Show(int aCrossMode);
    void Hide();
    void PlayVideo(VideoType aType);
    void OnCrossPromoButtonClick();

    bool IsShown() const;
    VideoType CurrentVideo() const { return _curVideoType; }
    const std::string& PromoLink() const { return _promoLink; }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& aVisitor) override;

private:
    platform::Ref<platform::GameObject> _view;
    platform::Ref<VideoPlayerController> _videoController;
    int _lastPromoShowed = 2;
    VideoType _curVideoType = VideoType::FirstPromo;
    std::string _promoLink;
};
