// The store's in-app review flow, and the boot scene's handle on it.
#pragma once

#include "publisher_kit/KitServices.h"

#include <platform/core/Component.h>

class AppStoreService : public IAppStoreService
{
public:
    // Asks the store for a review flow and launches it; reports nothing, stops with aHost.
    void ShowRateUsDialog(platform::Component& aHost) override;

private:
    static platform::Routine ReviewRoutine();
};

// On the boot object; the win screens call it when the player gives more than 3 stars.
class ReviewPopUp : public platform::Component
{
public:
    void ShowReviewDialog();
};
