// A tab button of a switch group, and the panel it opens.
#pragma once

#include <platform/core/Event.h>

#include <cstdint>
#include <string>

enum class SwitchButtonModeId : int32_t
{
    On = 0,
    Off = 1,
    Lock = 2,
};

class ISwitchButton
{
public:
    virtual ~ISwitchButton() = default;
    // Raised with the button itself by a click on a button that is off.
    virtual platform::Event<ISwitchButton*>& EventClick() = 0;
    virtual SwitchButtonModeId GetSwitchButtonMode() const = 0;
    virtual void Initialize() = 0;
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
    virtual void OnButtonClick() = 0;
    virtual void Lock() = 0;
    virtual void SetVisible(bool aVisible) = 0;
    // For logs.
    virtual std::string Describe() const = 0;
};

class ISystemUI
{
public:
    virtual ~ISystemUI() = default;
    virtual void Initialize() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual std::string Describe() const = 0;
};
