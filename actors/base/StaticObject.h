// StaticObject: added by StaticObjectController to the static scenery.
#pragma once

#include <platform/core/Component.h>

class StaticObject : public platform::Component
{
};
