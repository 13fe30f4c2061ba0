// Ground: A ball that touches it leaves its car or basket.
#pragma once

#include <platform/core/Component.h>

class Ground : public platform::Component
{
};
