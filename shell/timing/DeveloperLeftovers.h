// Developer leftovers: scene components and a record that no scene or code of the game uses, kept so old
// content that names them still loads. Test logs "Test 1" on its first frame and "Test 2" one second later
// (game time); Test2 warns "Not implemented!" two seconds after its first frame; AppraterScript does
// nothing. AppRaterModel is a plain record of rating-prompt texts and counts that nothing creates.
#pragma once

#include <platform/core/Behaviour.h>

#include <string>

class Test : public platform::Behaviour
{
public:
    void Start() override;
};

class Test2 : public platform::Behaviour
{
public:
    void Start() override;
};

class AppraterScript : public platform::Behaviour
{
};

class AppRaterModel
{
public:
    enum class Show
    {
        Yes,
        No,
    };
    enum class Number
    {
        One,
        Two,
        Three,
        Four,
        Five,
        Six,
        Seven,
        Eight,
        Nine,
        Ten,
    };
    enum class Options
    {
        TwoButtons,
        ThreeButtons,
    };

    std::string appid = "00000000";
    std::string reviewTitle = "Rate ProductName";
    std::string reviewMessage = "Will you mind giving a minute to rate this app?";
    std::string rateNowTitle = "Rate Now";
    std::string rateLaterTitle = "Rate Later";
    std::string neverRemindTitle = "Never Remind Me";
    Show shouldAlwaysShow = Show::Yes;
    Show shouldAutoShow = Show::Yes;
    bool isThirdButton = false;
    Number numberOfDays = Number::One;
    Number numberOfGamePlays = Number::One;
    Options numberOfButtons = Options::TwoButtons;
};
