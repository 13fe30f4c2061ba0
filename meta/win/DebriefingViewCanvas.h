// The standard win screen's view: a plain view, shown and hidden by its controller.
#pragma once

#include "shell/ui/BaseViewCanvas.h"

class DebriefingViewCanvas : public BaseViewCanvas
{
};
