// Plain tags that other parts of a level test for with a component lookup.
#pragma once

#include <platform/core/Component.h>

// A body carrying it kills a zombie part it touches.
class DynamicMarker : public platform::Component
{
};
// A ball that touches it leaves its car or basket.
class Ground : public platform::Component
{
};
// A body carrying it does not turn a moving platform back at its guard triggers.
class MarkerIgnorPlatformTiggered : public platform::Component
{
};
class Stick : public platform::Component
{
};
class MarkSelector : public platform::Component
{
};
// Added by StaticObjectController to the static scenery.
class StaticObject : public platform::Component
{
};
// Spawn points that tubes and generators collect from their children.
class TransformData : public platform::Component
{
};
class Mover : public platform::Component
{
};
// Ragdoll parts fail a pendulum level when they touch an object carrying it.
class FailMarker : public platform::Component
{
};
