// The registry key of UIManager is the canvas screen controller interface of shell/ui; this header is kept
// so registry users need not know where it lives.
#pragma once

#include "shell/ui/IControllerUI.h"
