// TextCloud: marks a text cloud object of a screen; it has no fields and no behaviour.
#pragma once

#include <platform/core/Behaviour.h>

class TextCloud : public platform::Behaviour
{
};
