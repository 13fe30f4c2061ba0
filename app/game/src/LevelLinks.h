// Points the level's screen links (gameplay) at the meta-game's screens, and the win screen's level
// links (meta) at the level's controllers. The two layers do not see each other; the game does.
#pragma once

namespace game
{
void InstallLevelLinks();
}
