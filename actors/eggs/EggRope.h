// EggRope: marks the rope object of a hanging egg (hidden when the egg breaks).
#pragma once

#include <platform/core/Component.h>

class EggRope : public platform::Component
{
};
