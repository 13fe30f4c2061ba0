// What the HUD asks of the challenge button's widget (it comes with the challenge screens): showing and
// hiding it (its badge and pulse follow), its tutorial hand, and its click. The widget sits on the HUD's
// challenge button object; without it the HUD switches the object itself, shows no hand and logs one
// warning, and the button does nothing.
#pragma once

#include <platform/core/Event.h>

class IChallengeButton
{
public:
    virtual ~IChallengeButton() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ShowTutorial() = 0;
    virtual void HideTutorial() = 0;
    virtual platform::Event<>& Clicked() = 0;
};
