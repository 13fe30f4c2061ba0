// BaseControllerCanvas: the common base of the canvas screen controllers (scene components). It has no
// members; each controller implements IControllerUI itself.
#pragma once

#include <platform/core/Behaviour.h>

class BaseControllerCanvas : public platform::Behaviour
{
};
