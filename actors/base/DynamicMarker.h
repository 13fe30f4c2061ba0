// DynamicMarker: A body carrying it kills a zombie part it touches.
#pragma once

#include <platform/core/Component.h>

class DynamicMarker : public platform::Component
{
};
