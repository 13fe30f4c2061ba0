// IControllerUI lives with its registry, UIManager; this header keeps the UI base's include path for the
// canvas screens that take it from here.
#pragma once

#include "shell/registry/IControllerUI.h"
