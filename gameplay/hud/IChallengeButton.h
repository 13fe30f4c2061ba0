// What the HUD asks of the challenge button's widget (it comes with the challenge screens): its tutorial
// hand. The widget sits on the HUD's challenge button object; without it the HUD logs one warning and
// shows no hand.
#pragma once

class IChallengeButton
{
public:
    virtual ~IChallengeButton() = default;
    virtual void ShowTutorial() = 0;
    virtual void HideTutorial() = 0;
};
