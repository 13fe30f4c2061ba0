// Helpers shared by the UI sources.
#pragma once

#include "platform/ui/Graphic.h"

#include <platform/data/FieldVisitor.h>

namespace platform
{

// Clamped to [0, 1]; NaN reads as 0.
float ClampFill(float aAmount);

extern const EnumEntry<TextAnchor> kTextAnchorNames[9];

} // namespace platform
