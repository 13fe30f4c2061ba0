// RateUsController: the rate-us dialog kept in the Menu scenario. A caller opens it with
//     menu->Get<RateUsController>()->OnNext([](int aStars) { ... }).Show();
// and hears, 0.25 s after the dialog closes, the star count of the last confirmed rating (0 when the
// player chose "maybe later" before ever rating). The dialog never asks the store for a review and never
// writes the save record: its callers decide. The maybe-later button appears 2.5 s after Show; a rate
// without a star lit answers with the toast "Tap on a star to rate us :)" and leaves the dialog open.
// Every timer and tween runs on the game's time scale. Without its view resource (one error when added)
// Show answers at once with the last rating, so a caller's flow goes on. Main thread only.
#pragma once

#include "shell/registry/IController.h"

#include <framework/ISystem.h>
#include <framework/ZilDelayed.h>
#include <platform/core/Event.h>
#include <platform/core/Ref.h>

#include <functional>
#include <memory>

class RateUsView;

class RateUsController : public IController, public ISystem
{
public:
    static constexpr const char* kViewPath = "UI/RateUsView/RateUsView";
    static constexpr const char* kNoStarText = "Tap on a star to rate us :)";

    RateUsController& OnNext(std::function<void(int)> aCallback);
    void Show() override;
    void Hide() override;
    void AddedToEngine() override;
    void RemovedFromEngine() override;

    RateUsView* View() const;
    int StarsSelected() const { return _startsSelected; }

private:
    void AddHandlers();
    void RemoveHandlers();
    void RateHandler(int aStars);
    void MaybeLaterHandler();
    void Close();

    platform::Ref<RateUsView> _view;
    bool _isHasHandlers = false;
    std::function<void(int)> _nextCallback;
    std::shared_ptr<DelayedCall<>> _maybeLaterCall;
    int _startsSelected = 0;
    platform::EventSubscription _rate = 0;
    platform::EventSubscription _later = 0;
};
