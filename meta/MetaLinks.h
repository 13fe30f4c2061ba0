// Points the meta-game's partner links (WinScreenLinks) at the shell: the transition of the Menu scenario,
// the level manager, the boot data's switches. RegisterMetaComponents calls it; what is not found when a
// link is used (no Menu scenario, no level manager) is the partner's own missing-partner default.
#pragma once

void InstallMetaLinks();
