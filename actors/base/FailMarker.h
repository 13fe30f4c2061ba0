// FailMarker: ragdoll parts fail a pendulum level when they touch an object carrying it.
#pragma once

#include <platform/core/Component.h>

class FailMarker : public platform::Component
{
};
