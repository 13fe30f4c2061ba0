// Stick: a tag other parts of a level look for with a component lookup.
#pragma once

#include <platform/core/Component.h>

class Stick : public platform::Component
{
};
