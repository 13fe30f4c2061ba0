// MarkerIgnorPlatformTiggered: A body carrying it does not turn a moving platform back at its guard triggers.
#pragma once

#include <platform/core/Component.h>

class MarkerIgnorPlatformTiggered : public platform::Component
{
};
