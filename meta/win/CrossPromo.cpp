/*
 * Plays one of two promo videos in its matching frame and remembers the link that a tap opens.
 * Show maps the mode to a video and PlayVideo switches player, frames and link together, so the
 * link follows the video on screen. Initialize must run before Show, as it finds the view and the
 * player.
 */
#include "meta/win/CrossPromo.h"

#include "meta/win/StoreLink.h"

#include <framework/A.h>
#include <platform/core/Transform.h>
#include <platform/data/FieldVisitor.h>

void CrossPromo::Awake()
{
    RegisterMessage("OnCrossPromoButtonClick", [this] { OnCrossPromoButtonClick(); });
}

void CrossPromo::Initialize()
{
    // The first child is taken as the view, so the order of children matters.
    if (transform().childCount() > 0)
    {
        _view = &transform().GetChild(0)->gameObject();
        _view->SetActive(false);
    }
    _videoController = VideoPlayerController::Instatce();
    if (VideoPlayerController* videos = _videoController.Get())
        videos->Activate();
    gameObject().SetActive(true);
}

void CrossPromo::Show(int aCrossMode)
{
    if (platform::GameObject* view = _view.Get())
        view->SetActive(true);
    A::Log("!!! DebriefingControllerCanvas Show crossMode=" + std::to_string(aCrossMode));
    switch (aCrossMode)
    {
    case 2:
        PlayVideo(VideoType::SecondPromo);
        break;
    case 1:
        PlayVideo(VideoType::FirstPromo);
        break;
    case 0:
        // The field starts at 2, so shows go first, second, first. Pinned modes leave it alone,
        // and alternation later resumes where it stopped.
        if (_lastPromoShowed == 1)
        {
            PlayVideo(VideoType::SecondPromo);
            _lastPromoShowed = 2;
        }
        else
        {
            PlayVideo(VideoType::FirstPromo);
            _lastPromoShowed = 1;
        }
        break;
    default:
        Hide();
        break;
    }
}

void CrossPromo::PlayVideo(VideoType aType)
{
    _curVideoType = aType;
    VideoPlayerController* videos = _videoController.Get();
    if (videos)
        videos->Stop();
    const bool first = aType == VideoType::FirstPromo;
    // The new frame goes on before Play and the old one off after it, so there is no moment with
    // neither.
    if (platform::GameObject* frame = (first ? VideoFrame_1 : VideoFrame_2).Get())
        frame->SetActive(true);
    if (videos)
        videos->Play(aType);
    if (platform::GameObject* frame = (first ? VideoFrame_2 : VideoFrame_1).Get())
        frame->SetActive(false);
    _promoLink = first ? kFirstPromoLink : kSecondPromoLink;
}

void CrossPromo::Hide()
{
    if (VideoPlayerController* videos = _videoController.Get())
        videos->Stop();
    if (platform::GameObject* view = _view.Get())
        view->SetActive(false);
}

bool CrossPromo::IsShown() const
{
    platform::GameObject* view = _view.Get();
    return view != nullptr && view->activeSelf();
}

void CrossPromo::OnCrossPromoButtonClick()
{
    // Empty until the first PlayVideo, and then a tap does nothing.
    if (!_promoLink.empty())
        StoreLink::Open(_promoLink);
}

void CrossPromo::VisitFields(platform::FieldVisitor& aVisitor)
{
    aVisitor.Field("VideoFrame_1", VideoFrame_1);
    aVisitor.Field("VideoFrame_2", VideoFrame_2);
}
