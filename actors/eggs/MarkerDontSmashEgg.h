// MarkerDontSmashEgg: markers put on other objects: their presence on what hits an egg changes the smash rule.
#pragma once

#include <platform/core/Component.h>

class MarkerDontSmashEgg : public platform::Component
{
};
