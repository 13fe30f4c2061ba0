// How long the ran-out-of-ink dialog still makes the player wait.
//
// The anchor is the saved lastOutInkDate (UTC, the invariant form of SaveDates). The wait left is
// aDelaySeconds minus the time since the anchor, clamped to [0, aDelaySeconds]: a wall clock moved back
// never makes the wait longer than a fresh one, and an anchor that cannot be read counts as long past
// (the wait is over).
#pragma once

#include "shell/save/SaveDates.h"

#include <string_view>

float RefillWaitLeft(std::string_view aAnchorText, SaveDate aNow, int aDelaySeconds);
