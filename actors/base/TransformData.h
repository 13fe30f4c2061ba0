// TransformData: spawn points that tubes and generators collect from their children.
#pragma once

#include <platform/core/Component.h>

class TransformData : public platform::Component
{
};
